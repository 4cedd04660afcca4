// Start-up time: from starting the `quvan` process (sample server running) to the first painted
// frame of its root, beside a minimal Qt Widgets window doing the same, on the offscreen
// platform. Each runs 15 times; prints the medians and the ratio, and each side's split at the
// moment its main() starts ("main" on its output): before it, the process is made and its
// libraries loaded and relocated; after it, our code runs up to the first frame.
// The minimal window runs twice: in this binary, which loads kit's libraries and what they link
// as the app does (the ratio), and in a program that links Qt Widgets alone (a bare window).
#include "kit/testing/BuildPaths.h"
#include "kit/testing/ServerFixture.h"

#include "MinimalWindow.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <tuple>
#include <cstdio>
#include <vector>

namespace {

struct Run {
    double total = -1;  // ms to "first-frame"; -1 when there was none
    double toMain = -1;  // ms to "main"
};

Run runOnce(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(args);
    p.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    p.start();
    if (!p.waitForStarted(10000))
        return {};
    QByteArray out;
    Run run;
    while (!out.contains("first-frame")) {
        if (!p.waitForReadyRead(30000))
            break;
        out += p.readAllStandardOutput();
        if (run.toMain < 0 && out.contains("main\n"))
            run.toMain = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    }
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (!p.waitForFinished(5000))
        p.kill();
    if (out.contains("first-frame"))
        run.total = ms;
    return run;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv)
{
    // The reference: this same binary started with --minimal shows a plain window and leaves.
    if (argc > 1 && QByteArray(argv[1]) == "--minimal")
        return showMinimalWindow(argc, argv);

    QCoreApplication app(argc, argv);
    auto& server = kit::testing::SampleServer::shared();
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("QUVAN_API_ROOT", server.root());
    env.insert("QUVAN_HOME", home.path());
    env.insert("QUVAN_EXIT_AFTER_FIRST_FRAME", "1");

    const QString quvan = QString::fromUtf8(kit::testing::appBinary());
    const QString self = QCoreApplication::applicationFilePath();
    const QString bare = QCoreApplication::applicationDirPath() + QStringLiteral("/cold_start_bare_window");
    std::vector<double> appRuns, minimalRuns, bareRuns, appToMain, minimalToMain, bareToMain, appAfterMain,
        minimalAfterMain, bareAfterMain;
    runOnce(quvan, {}, env);  // warm the file cache
    runOnce(self, {"--minimal"}, env);
    runOnce(bare, {}, env);
    for (int i = 0; i < 15; ++i) {
        for (auto [program, args, total, toMain, afterMain] :
             {std::tuple{quvan, QStringList(), &appRuns, &appToMain, &appAfterMain},
              std::tuple{self, QStringList{"--minimal"}, &minimalRuns, &minimalToMain, &minimalAfterMain},
              std::tuple{bare, QStringList(), &bareRuns, &bareToMain, &bareAfterMain}}) {
            const Run run = runOnce(program, args, env);
            total->push_back(run.total);
            if (run.total >= 0 && run.toMain >= 0) {
                toMain->push_back(run.toMain);
                afterMain->push_back(run.total - run.toMain);
            }
        }
    }
    if (std::count(appRuns.begin(), appRuns.end(), -1.0) > 0) {
        std::fprintf(stderr, "cold_start: the app did not paint its first frame\n");
        return 1;
    }
    if (std::count(bareRuns.begin(), bareRuns.end(), -1.0) > 0) {
        std::fprintf(stderr, "cold_start: the bare window did not paint its first frame\n");
        return 1;
    }
    const double a = median(appRuns), m = median(minimalRuns), b = median(bareRuns);
    std::printf("cold_start: process start to the first painted frame (median of 15, offscreen)\n");
    std::printf("%-22s %10.1f ms   (to main %.1f, main to first frame %.1f)\n", "quvan (root, 3 tabs)", a,
                median(appToMain), median(appAfterMain));
    std::printf("%-22s %10.1f ms   (to main %.1f, main to first frame %.1f)\nratio %.2fx\n", "minimal Qt window", m,
                median(minimalToMain), median(minimalAfterMain), a / m);
    std::printf("%-22s %10.1f ms   (to main %.1f, main to first frame %.1f)\n(app against it %.2fx)\n",
                "bare Qt window", b, median(bareToMain), median(bareAfterMain), a / b);
    kit::testing::SampleServer::shutdownShared();
    return 0;
}

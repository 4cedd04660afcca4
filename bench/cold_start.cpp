// Start-up time: from starting the `quvan` process (sample server running) to its first frame,
// painted whole, of the root with the home tab, beside a reference that paints the same frame (the
// same texts in the same fonts and colours at the same places, the same pictures decoded from the
// same files, at the same size and scale) in a program that links Qt Widgets alone, on the
// offscreen platform. Each runs 15 times; prints the medians and the ratio, and each side's split
// at the moment its main() starts ("main" on its output): before it, the process is made and its
// libraries loaded and relocated; after it, our code runs up to the first frame.
// Two more peers show where the time goes: a plain window in this binary, which loads kit's shared
// libraries and what they link (as the tests do; the app's program holds kit itself), and the same
// plain window linking Qt Widgets alone.
// Then both first frames are saved as PNG and compared: more than 2% of their pixels apart fails
// the benchmark, so that the reference cannot drift from what the app shows.
// $QUVAN_BENCH_APP names another build's `quvan` to measure beside this build's reference.
#include "kit/testing/BuildPaths.h"
#include "kit/testing/ServerFixture.h"

#include "FrameCompare.h"
#include "MinimalWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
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

struct Side {
    const char* label;
    QString program;
    QStringList args;
    std::vector<double> total, toMain, afterMain;

    bool painted() const { return std::count(total.begin(), total.end(), -1.0) == 0; }
    void print() const
    {
        std::printf("%-24s %8.1f ms   (to main %.1f, main to first frame %.1f)\n", label, median(total), median(toMain),
                    median(afterMain));
    }
};

}  // namespace

int main(int argc, char** argv)
{
    // A peer: this same binary started with --minimal shows a plain window and leaves.
    if (argc > 1 && QByteArray(argv[1]) == "--minimal")
        return showMinimalWindow(argc, argv);

    QCoreApplication app(argc, argv);
    auto& server = kit::testing::SampleServer::shared();
    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The scale and the platform are the bench's own, whatever the machine's display would pick.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("QUVAN_API_ROOT", server.root());
    env.insert("QUVAN_HOME", home.path());
    env.insert("QUVAN_EXIT_AFTER_FIRST_FRAME", "1");
    env.remove("QUVAN_FIRST_FRAME_PNG");
    env.remove("QUVAN_SCREEN");

    const QString dir = QCoreApplication::applicationDirPath();
    const QString quvan = qEnvironmentVariableIsEmpty("QUVAN_BENCH_APP") ? QString::fromUtf8(kit::testing::appBinary())
                                                                         : qEnvironmentVariable("QUVAN_BENCH_APP");
    const QStringList referenceArgs{QString::fromUtf8(kit::testing::resourcesDirectory())};
    std::vector<Side> sides{
        {"quvan (root, 3 tabs)", quvan, {}, {}, {}, {}},
        {"same-frame reference", dir + QStringLiteral("/cold_start_reference"), referenceArgs, {}, {}, {}},
        {"plain window, kit libs", QCoreApplication::applicationFilePath(), {"--minimal"}, {}, {}, {}},
        {"bare Qt window", dir + QStringLiteral("/cold_start_bare_window"), {}, {}, {}, {}},
    };
    for (const Side& side : sides)
        runOnce(side.program, side.args, env);  // warm the file cache
    for (int i = 0; i < 15; ++i) {
        for (Side& side : sides) {
            const Run run = runOnce(side.program, side.args, env);
            side.total.push_back(run.total);
            if (run.total >= 0 && run.toMain >= 0) {
                side.toMain.push_back(run.toMain);
                side.afterMain.push_back(run.total - run.toMain);
            }
        }
    }
    for (const Side& side : sides) {
        if (!side.painted()) {
            std::fprintf(stderr, "cold_start: %s did not paint its first frame\n", side.label);
            return 1;
        }
    }
    std::printf("cold_start: process start to the first frame painted (median of 15, offscreen, scale 2)\n");
    std::printf("app: %s\n", qPrintable(quvan));
    sides[0].print();
    sides[1].print();
    std::printf("ratio %.2fx\n", median(sides[0].total) / median(sides[1].total));
    sides[2].print();
    sides[3].print();
    std::printf("(app against the bare window %.2fx)\n", median(sides[0].total) / median(sides[3].total));

    // The two first frames, side by side in the artifacts folder.
    const QString artifacts = QString::fromUtf8(kit::testing::artifactsFolder());
    QDir().mkpath(artifacts);
    const QString appFrame = artifacts + QStringLiteral("/cold_start_app.png");
    const QString referenceFrame = artifacts + QStringLiteral("/cold_start_reference.png");
    for (const auto& [side, picture] : {std::pair{0, appFrame}, std::pair{1, referenceFrame}}) {
        QFile::remove(picture);
        QProcessEnvironment grab = env;
        grab.insert("QUVAN_FIRST_FRAME_PNG", picture);
        runOnce(sides[side].program, sides[side].args, grab);
    }
    const FrameDifference difference = compareFrames(appFrame, referenceFrame);
    kit::testing::SampleServer::shutdownShared();
    if (!difference.error.isEmpty() || difference.fraction > kMostDifferentPixels) {
        const QString why = !difference.error.isEmpty() ? difference.error
                                                        : QStringLiteral("%1% of the pixels differ (at most %2%)")
                                                              .arg(difference.fraction * 100, 0, 'f', 2)
                                                              .arg(kMostDifferentPixels * 100, 0, 'f', 0);
        std::fprintf(stderr, "cold_start: the reference no longer paints the app's first frame: %s\n", qPrintable(why));
        std::fprintf(stderr, "  app:       %s\n  reference: %s\n", qPrintable(appFrame), qPrintable(referenceFrame));
        return 1;
    }
    std::printf("first frames: %.2f%% of the pixels differ (%s, %s)\n", difference.fraction * 100, qPrintable(appFrame),
                qPrintable(referenceFrame));
    return 0;
}

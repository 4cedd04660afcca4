// The app itself, as a person starts it: it quits cleanly (status 0, nothing from the sanitizers)
// even while its start-up requests and pictures are still loading.
#include "kit/testing/ServerFixture.h"
#include "kit/testing/BuildPaths.h"
#include "kit/testing/Pump.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <optional>

using kit::testing::SampleServer;

TEST(Quit, TheAppQuitsCleanlyWhileItsStartUpRequestsAreStillLoading)
{
    SampleServer& server = SampleServer::shared();
    server.reset();
    // Held back far longer than the app stays: they are open when it quits.
    for (const char* path : {"index/new", "app/website/list", "app/version"})
        server.injectFault(QString::fromLatin1(path), SampleServer::Fault::Delay, 0, 600.0);

    QTemporaryDir home;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("QT_SCALE_FACTOR", "2");
    env.insert("QUVAN_API_ROOT", server.root());
    env.insert("QUVAN_HOME", home.path());
    env.insert("QUVAN_LOCATION", "none");
    env.insert("QUVAN_PRINT_FIRST_FRAME", "1");
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QString::fromUtf8(kit::testing::appBinary()), {});
    ASSERT_TRUE(app.waitForStarted(kit::testing::kHangGuardMs));
    // The home tab's news is asked for, and never answered before the app goes.
    ASSERT_TRUE(kit::testing::pumpUntil([&] {
        return server.lastRequest(QStringLiteral("index/new")).isDictionary() || app.state() == QProcess::NotRunning;
    }));
    ASSERT_EQ(app.state(), QProcess::Running) << app.readAllStandardError().toStdString();
    ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
    ASSERT_TRUE(app.waitForFinished(kit::testing::kHangGuardMs));
    const QString errors = QString::fromLocal8Bit(app.readAllStandardError());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << errors.toStdString();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_FALSE(errors.contains(QLatin1String(report))) << errors.toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(app.readAllStandardOutput()).contains(QLatin1String("first-frame")));
    server.reset();
}

namespace {

// Whether the process has taken SIGTERM into its own hands (blocked or caught); nothing once it
// has ended. Before that no program can do anything about it: a signal sent while exec is still
// under way ends any process.
std::optional<bool> takesSigterm(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    quint64 taken = 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("State:") && line.contains("zombie"))
            return std::nullopt;
        if (line.startsWith("SigBlk:") || line.startsWith("SigCgt:"))
            taken |= line.mid(7).trimmed().toULongLong(nullptr, 16);
    }
    return (taken & (quint64(1) << (SIGTERM - 1))) != 0;
}

}  // namespace

// A SIGTERM at any moment of start-up quits the normal way (status 0, settings saved whole): sent
// as soon as the process has taken the signal (while its libraries load: the launcher holds it
// back) and again just after its first frame (while what the first frame did not wait for starts).
TEST(Quit, ASigtermDuringStartUpQuitsTheNormalWay)
{
    SampleServer& server = SampleServer::shared();
    server.reset();
    for (const bool afterFirstFrame : {false, true}) {
        SCOPED_TRACE(afterFirstFrame ? "after the first frame" : "as the process starts");
        QTemporaryDir home;
        // A stored setting the quit must keep: the settings file is whole after it, and still holds it.
        const QString settingsPath = home.filePath(QStringLiteral("Library/Preferences/quvan.defaults.json"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(settingsPath).path()));
        {
            QFile seed(settingsPath);
            ASSERT_TRUE(seed.open(QIODevice::WriteOnly));
            seed.write(R"({"version":1,"plain":{"quitTestMarker":"kept"},"archived":{}})");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("QT_SCALE_FACTOR", "2");
        env.insert("QUVAN_API_ROOT", server.root());
        env.insert("QUVAN_HOME", home.path());
        env.insert("QUVAN_LOCATION", "none");
        env.insert("QUVAN_PRINT_FIRST_FRAME", "1");
        QProcess app;
        app.setProcessEnvironment(env);
        app.start(QString::fromUtf8(kit::testing::appBinary()), {});
        ASSERT_TRUE(app.waitForStarted(kit::testing::kHangGuardMs));
        std::optional<bool> taken;
        ASSERT_TRUE(kit::testing::pumpUntil([&] { return (taken = takesSigterm(app.processId())) != false; }))
            << "the app never took SIGTERM";
        ASSERT_TRUE(taken) << "the app ended before it took SIGTERM";
        if (afterFirstFrame) {
            QByteArray out;
            while (!out.contains("first-frame") && app.waitForReadyRead(kit::testing::kHangGuardMs))
                out += app.readAllStandardOutput();
            ASSERT_TRUE(out.contains("first-frame"));
        }
        ::kill(static_cast<pid_t>(app.processId()), SIGTERM);
        ASSERT_TRUE(app.waitForFinished(kit::testing::kHangGuardMs));
        const QString errors = QString::fromLocal8Bit(app.readAllStandardError());
        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit) << errors.toStdString();
        EXPECT_EQ(app.exitCode(), 0) << errors.toStdString();
        for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
            EXPECT_FALSE(errors.contains(QLatin1String(report))) << errors.toStdString();
        QFile settings(settingsPath);
        ASSERT_TRUE(settings.open(QIODevice::ReadOnly)) << "the settings file is gone";
        const QJsonDocument saved = QJsonDocument::fromJson(settings.readAll());
        ASSERT_TRUE(saved.isObject());
        EXPECT_EQ(saved[QStringLiteral("plain")][QStringLiteral("quitTestMarker")].toString(), QStringLiteral("kept"));
    }
    server.reset();
}

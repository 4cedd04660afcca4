/*
 * Checks that an app told to quit by SIGTERM or SIGINT ends its loop normally, with its last
 * settings and analytics on disk. The test starts its own executable again as a child process,
 * passing a temporary home in the environment, and the disabled test runs the application there.
 * The child reports progress on standard output: WRITTEN tells the parent it may send the signal,
 * and later lines show how far the shutdown got.
 */
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/services/Analytics.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Application.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>

using kit::Value;

namespace {

constexpr int kWrites = 300;

// The app of the helper below: writes its settings and records as many analytics events once the
// loop runs, then waits to be told to quit.
struct SettingsWriter : kit::ApplicationDelegate {
    bool applicationDidFinishLaunchingWithOptions(kit::Application&, const Value&) override
    {
        kit::dispatch::main([] {
            for (int n = 1; n <= kWrites; ++n) {
                // Each pass replaces the value under one key, so n must end as 300 on disk, while
                // the events add up to 300 lines.
                kit::SettingsFile::standard().setArchivedObject(
                    Value::dictionary({{"n", n}, {"pad", QString(4000, 'x')}}), "loginData");
                kit::Analytics::event(QStringLiteral("before_quit_%1").arg(n));
            }
            std::printf("WRITTEN\n");
            // Standard output is a pipe here and gets buffered; without the flush the parent could
            // wait for WRITTEN until its time runs out.
            std::fflush(stdout);
        });
        return true;
    }
    void applicationWillTerminate(kit::Application&) override
    {
        std::printf("TERMINATING\n");
        std::fflush(stdout);
    }
};

}  // namespace

TEST(QuitOnSignal, SettingsAndAnalyticsWrittenJustBeforeAreOnDiskAndTheExitIsClean)
{
    for (const int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(signal);
        QTemporaryDir home;
        QProcess helper;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QUVAN_QUIT_HELPER_HOME"), home.path());
        helper.setProcessEnvironment(environment);
        // gtest leaves out DISABLED_ tests unless told otherwise, so the helper needs the flag as
        // well as the filter.
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--gtest_filter=QuitOnSignal.DISABLED_RunsUntilTold"),
                      QStringLiteral("--gtest_also_run_disabled_tests")});
        ASSERT_TRUE(helper.waitForStarted(kit::testing::kHangGuardMs));
        QByteArray output;
        // Output is gathered because WRITTEN may arrive in pieces. The loop also ends if the child
        // exits or stays silent too long.
        while (!output.contains("WRITTEN") && helper.state() == QProcess::Running) {
            if (!helper.waitForReadyRead(kit::testing::kHangGuardMs))
                break;
            output += helper.readAllStandardOutput();
        }
        ASSERT_TRUE(output.contains("WRITTEN")) << output.toStdString();
        ASSERT_EQ(::kill(static_cast<pid_t>(helper.processId()), signal), 0);
        ASSERT_TRUE(helper.waitForFinished(kit::testing::kHangGuardMs));
        output += helper.readAllStandardOutput();
        // Qt reports a process that the signal itself killed as CrashExit.
        EXPECT_EQ(helper.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(helper.exitCode(), 0) << helper.readAllStandardError().toStdString();
        EXPECT_TRUE(output.contains("TERMINATING"));
        EXPECT_TRUE(output.contains("LOOP ENDED 0"));
        auto defaults = kit::SettingsFile::open(home.filePath("Library/Preferences/quvan.defaults.json"));
        EXPECT_EQ(defaults->archivedObjectForKey("loginData")["n"].intValue(), kWrites);
        // The analytics lines queued just before the signal were written, in order.
        QFile analytics(home.filePath("Library/Caches/analytics.jsonl"));
        ASSERT_TRUE(analytics.open(QIODevice::ReadOnly));
        QStringList events;
        for (const QByteArray& line : analytics.readAll().split('\n')) {
            if (const Value record = Value::fromJson(line); record["kind"].toString() == "event")
                events << record["name"].toString();
        }
        ASSERT_EQ(events.size(), kWrites);
        EXPECT_EQ(events.front(), "before_quit_1");
        EXPECT_EQ(events.back(), QStringLiteral("before_quit_%1").arg(kWrites));
    }
}

// Not a test: the app that the test above starts in a process of its own and signals.
TEST(QuitOnSignal, DISABLED_RunsUntilTold)
{
    const QString home = qEnvironmentVariable("QUVAN_QUIT_HELPER_HOME");
    if (home.isEmpty())
        GTEST_SKIP() << "started by the quit test only";
    // The home is set first, so that settings and analytics land where the parent looks for them.
    kit::Paths::setHome(home);
    kit::SettingsFile::resetStandard();
    const int code = kit::Application::shared().run(std::make_shared<SettingsWriter>());
    kit::Application::shared().releaseDelegate();
    // Printed once run() has returned and the delegate is released, so the parent can tell an
    // orderly end from a process that merely stopped.
    std::printf("LOOP ENDED %d\n", code);
    std::fflush(stdout);
}

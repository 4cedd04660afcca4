// The app itself, as a person starts it: it quits cleanly (status 0, nothing from the sanitizers)
// even while its start-up requests and pictures are still loading.
#include "kit/testing/ServerFixture.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    env.insert("QUVAN_EXIT_AFTER_FIRST_FRAME", "1");
    QProcess app;
    app.setProcessEnvironment(env);
    app.start(QStringLiteral(QUVAN_APP_BINARY), {});
    ASSERT_TRUE(app.waitForFinished(180000));
    const QString errors = QString::fromLocal8Bit(app.readAllStandardError());
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0) << errors.toStdString();
    for (const char* report : {"AddressSanitizer", "LeakSanitizer", "runtime error:"})
        EXPECT_FALSE(errors.contains(QLatin1String(report))) << errors.toStdString();
    EXPECT_TRUE(QString::fromLocal8Bit(app.readAllStandardOutput()).contains(QLatin1String("first-frame")));
    // The home tab's news was asked for and never answered before the app went.
    EXPECT_TRUE(server.lastRequest(QStringLiteral("index/new")).isDictionary());
    server.reset();
}

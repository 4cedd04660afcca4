// The main of every test binary: a QApplication on the offscreen platform in a phone-sized
// screen, the device set to Asia/Shanghai and zh_CN, and the app's Documents and caches in a
// temporary folder that is removed at the end.
#include "kit/foundation/Clock.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Application.h"
#include "kit/ui/Font.h"
#include "kit/ui/WebView.h"
#include "kit/testing/BuildPaths.h"
#include "kit/testing/ClientTimeouts.h"
#include "kit/net/HttpTransport.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"

#include <QApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

// Allocations that libraries under Qt make once per process and never free; the same list as
// scripts/lsan.supp, so a test binary run by hand reports what the test command reports.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libglib-2.0.so\n"
           "leak:libQt6WebEngineCore.so\n";
}

int main(int argc, char** argv)
{
    // A phone-sized screen drawn at 2x on the offscreen platform.
    static QTemporaryDir config;
    const QString configFile = config.filePath(QStringLiteral("screens.json"));
    {
        QFile f(configFile);
        if (f.open(QIODevice::WriteOnly))
            f.write(R"({"screens": [{"name": "phone", "x": 0, "y": 0, "width": 1280, "height": 2272,
                       "logicalDpi": 96, "logicalBaseDpi": 96}]})");
    }
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=").append(configFile.toUtf8()));
    qputenv("QT_SCALE_FACTOR", "2");
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    qputenv("LANG", "zh_CN.UTF-8");
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    if (qEnvironmentVariableIsEmpty("QUVAN_SCREEN"))
        qputenv("QUVAN_SCREEN", "320x568");
    // Fixes come from the tests, never from the machine's own location service.
    qputenv("QUVAN_LOCATION", "none");
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China));

    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    if (qEnvironmentVariableIsEmpty("QUVAN_RESOURCES"))
        kit::Paths::setResources(QString::fromUtf8(kit::testing::resourcesDirectory()));

    kit::WebView::registerSchemes();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quvan"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    QApplication::setFont(kit::Font::system(14));
    // Motions end at once, as on a test device with animations off: a test waits for what a
    // transition or a fade leads to, never for the motion itself.
    kit::setMotionsOff(true);
    // Requests and pictures wait on the server as long as a test's wait may last.
    kit::testing::useTestTimeouts();

    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Whatever the last test left loading (a list's requests or a map's tiles, say) ends, or is
    // aborted, while the screens its callbacks hold can still go the normal way.
    kit::testing::settleRequests(10000);
    kit::HttpTransport::shutDownShared();
    kit::testing::settle(2000);
    kit::testing::SampleServer::shutdownShared();
    kit::Application::shared().releaseDelegate();
    kit::Clock::useReal();
    return result;
}

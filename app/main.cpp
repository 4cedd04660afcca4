#include "Start/AppDelegate.h"
#include "IMChat/QVXMPPManager.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/ui/Application.h"
#include "kit/ui/Font.h"
#include "kit/ui/WebView.h"

#include <QApplication>

// <build>/resources, from a source the build generates (app/CMakeLists.txt).
const char* quvanBuildResources();

int main(int argc, char** argv)
{
    // For start-up measurements (bench/cold_start): the libraries are loaded and our code runs.
    kit::Application::markStartup("main");
    // First of all the quit path: a SIGTERM or SIGINT from here on (or held back by the `quvan`
    // launcher until now) quits the normal way, saving the settings, once the loop runs.
    kit::Application::armQuitSignals();
    // fontconfig's set-up, beside the start-up rather than before the first text.
    kit::Font::prepare();
    // Qt's own messages keep the console's level too ($QUVAN_LOG).
    kit::installQtMessageHandler();
    kit::Application::prepareEnvironment();
    kit::WebView::registerSchemes();
    QApplication qt(argc, argv);
    // The build's own version: the home tab offers an update only when the server has a newer one.
    QApplication::setApplicationVersion(QStringLiteral(QUVAN_VERSION));
    if (kit::Paths::resources().isEmpty())
        kit::Paths::setResources(QString::fromUtf8(quvanBuildResources()));
    const int code = kit::Application::shared().run(std::make_shared<AppDelegate>());

    // The loop has ended (the window closed, or SIGTERM or SIGINT). Sign the chat off and give
    // its last bytes a few turns of the loop to leave; then close its stores, let go of the
    // screens (and what they hold open) while Qt still runs, and put the settings on disk.
    if (QVXMPPManager::hasSharedInstance()) {
        QVXMPPManager::sharedInstance().logout();
        for (int turn = 0; turn < 10; ++turn)
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
        QVXMPPManager::teardownSharedInstance();
    }
    kit::Application::shared().releaseDelegate();
    kit::SettingsFile::synchronizeStandard();
    return code;
}

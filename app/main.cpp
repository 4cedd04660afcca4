#include "AppShell/AppDelegate.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/ui/Application.h"
#include "kit/ui/WebView.h"

#include <QApplication>

int main(int argc, char** argv)
{
    // Qt's own messages keep the console's level too ($QUVAN_LOG).
    kit::installQtMessageHandler();
    kit::Application::prepareEnvironment();
    kit::WebView::registerSchemes();
    QApplication qt(argc, argv);
    // The build's own version: the home tab offers an update only when the server has a newer one.
    QApplication::setApplicationVersion(QStringLiteral(QUVAN_VERSION));
    if (kit::Paths::resources().isEmpty())
        kit::Paths::setResources(QStringLiteral(QUVAN_RESOURCES_DIR));
    return kit::Application::shared().run(std::make_shared<AppDelegate>());
}

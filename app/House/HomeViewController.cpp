#include "HomeViewController.h"

#include "AppShell/AppDelegate.h"
#include "AppShell/CustomTool.h"
#include "AppShell/UserDefaults.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Push.h"
#include "kit/ui/Font.h"
#include "kit/ui/TabBarController.h"

HomeViewController::HomeViewController()
{
    kit::TabBarItem item;
    item.title = QStringLiteral("Quvan");
    item.image = kit::Image::named(QStringLiteral("home_normal"));
    item.selectedImage = kit::Image::named(QStringLiteral("home_press"));
    item.tag = 1;
    setTabBarItem(item);

    // The shared look of the tab titles.
    kit::TabBar::Appearance& look = kit::TabBar::appearance();
    look.titleFont = kit::Font::system(11);
    look.titleColor = QColor(Qt::darkGray);
    look.selectedTitleColor = QColor(Qt::red);

    kit::NotificationCenter& center = kit::NotificationCenter::defaultCenter();
    for (const QString& name : {kit::Push::kNetworkDidSetup, kit::Push::kNetworkDidClose, kit::Push::kNetworkDidRegister,
                                kit::Push::kNetworkDidReceiveMessage, kit::Push::kServiceError}) {
        center.addObserver(this, name, [name](const kit::Notification&) { kit::log(QStringLiteral("Push: ") + name); });
    }
    center.addObserver(this, kit::Push::kNetworkDidLogin, [this](const kit::Notification&) { networkDidLogin(); });
}

void HomeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (AppDelegate* app = AppDelegate::shareAppDelegate())
        app->IMxmppConnect();
    CustomTool::analyticsEvent(QStringLiteral("quvanapp_xinfang"));
}

void HomeViewController::networkDidLogin()
{
    const QString id = kit::Push::registrationID();
    if (!id.isEmpty())
        UserDefaults::writeUserDefaultObjectValue(id, UserDefaultKey::PUSH_REGISTRATIONID);
}

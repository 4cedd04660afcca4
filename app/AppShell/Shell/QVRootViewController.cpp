#include "QVRootViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CustomTool.h"
#include "QVNotifications.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Application.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"

void QVRootViewController::viewDidLoad()
{
    kit::TabBarController::viewDidLoad();
    auto* dot = new kit::ImageView(QRectF(kit::Window::screenSize().width() / 2.0 + 15, 5, 8, 8));
    dot->setBackgroundColor(AppStyle::Colour::orange);
    dot->setClipsToBounds(true);
    dot->setCornerRadius(4);
    dot->setTag(kDotTag);
    dot->setHidden(true);
    tabBar()->addSubview(dot);
    kit::NotificationCenter::defaultCenter().addObserver(this, QVNotification::BOTTOM_DOTIMAGE_NOTIFICATION,
                                                         [this](const kit::Notification&) { updateDotImage(); });
}

void QVRootViewController::tabBarDidSelectItem(kit::TabBar*, kit::TabBarItem& item)
{
    // The event names the tab that was tapped (the selection has not moved to it yet); the
    // my-pages tab has no event.
    int tapped = -1;
    for (size_t i = 0; i < viewControllers().size(); ++i) {
        if (&viewControllers()[i]->tabBarItem() == &item)
            tapped = static_cast<int>(i);
    }
    if (tapped == 0)
        CustomTool::analyticsEvent(QStringLiteral("my_quvan_index"));
    else if (tapped == 1)
        CustomTool::analyticsEvent(QStringLiteral("housemanagent"));
    if (item.tag == 1)
        kit::log(QStringLiteral("首页"));
    else if (item.tag == 2)
        kit::log(QStringLiteral("微聊"));
}

void QVRootViewController::updateDotImage()
{
    const qint64 sum = UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY) +
        UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY) +
        UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
    kit::Application& app = kit::Application::shared();
    app.setApplicationIconBadgeNumber(static_cast<int>(std::clamp<qint64>(sum, 0, 1'000'000)));
    if (kit::View* dot = tabBar()->viewWithTag(kDotTag))
        dot->setHidden(app.applicationIconBadgeNumber() == 0);
}

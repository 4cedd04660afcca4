/*
 * Runs the launch sequence and afterwards links the app to its chat, sharing, map and location
 * services. Launch publishes this object as the current delegate before anything else, so code
 * started by the later steps can already reach it through shareAppDelegate. The object must be
 * owned by a std::shared_ptr before launch, since shared_from_this is used to register it with the
 * location manager and, for a stored user, with chat. Services are set up first, the window and
 * its tabs last.
 */
#include "AppDelegate.h"

#include "AppConfig.h"
#include "QVNavigationController.h"
#include "QVRootViewController.h"
#include "UserDefaults.h"
#include "Assistant/BuyHouseKeeperVC.h"
#include "House/HomeViewController.h"
#include "User/MyViewController.h"
#include "kit/foundation/Log.h"
#include "kit/services/Analytics.h"
#include "kit/services/CrashReporter.h"
#include "kit/services/MapManager.h"
#include "kit/services/Push.h"
#include "kit/services/Share.h"
#include "kit/ui/Font.h"

namespace {

// One slot behind a reference, so that the same function serves for reading and assigning. The
// pointer owns nothing: launch sets it and the destructor clears it.
AppDelegate*& current()
{
    static AppDelegate* delegate = nullptr;
    return delegate;
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    // Cleared only while it still points here, so destroying one delegate does not wipe out
    // another that has launched since.
    if (current() == this)
        current() = nullptr;
}

AppDelegate* AppDelegate::shareAppDelegate()
{
    return current();
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(kit::Application&, const kit::Value& options)
{
    current() = this;

    // 1. Push: badge, sound and alert.
    kit::Push::registerForRemoteNotificationTypes(1 | 2 | 4);
    kit::Push::setupWithOption(options);

    // 2. Crash reports.
    kit::CrashReporter::installWithAppId(AppConfig::kCrashReportAppId);
    kit::CrashReporter::enableLog(true);

    // 3. Navigation bar titles in dark grey.
    const QColor titleGrey = kit::rgbF(20.0 / 255.0, 20.0 / 255.0, 20.0 / 255.0, 1.0);
    // Set on the shared appearance before the tabs' navigation controllers are made below. The
    // home tab gives its own bar the same grey again, together with a font.
    kit::NavigationBar::appearance().titleColor = titleGrey;

    // 4. Chat: a stored user name makes us the chat engine's message delegate.
    if (!UserDefaults::readText(UserDefaultKey::username).isEmpty())
        QVXMPPManager::sharedInstance().setChatDelegate(shared_from_this());

    // 5. Sharing.
    initializePlat();

    // 6. Map.
    kit::MapManager::shared().start(AppConfig::kMapKey, [this](int code) { onGetNetworkState(code); });

    // 7. Location: updates start before the delegate is set; the first fix waits for it.
    locationManager_ = kit::LocationManager::make();
    locationManager_->startUpdatingLocation();
    // A weak pointer, because this object holds the manager: a strong one stored there would make
    // a cycle that keeps both alive.
    locationManager_->setDelegate(std::weak_ptr<kit::LocationManagerDelegate>(shared_from_this()));

    // 8.
    kit::log(QStringLiteral("launch options: %1").arg(options.description()));

    // 9. Analytics.
    kit::Analytics::startWithAppkey(AppConfig::kAnalyticsAppKey, 1, QStringLiteral("offline"));
    kit::Analytics::updateOnlineConfig();
    kit::Analytics::setLogEnabled(true);

    // 10. Window.
    window_ = std::make_unique<kit::Window>();
    window_->makeKeyAndVisible();
    window_->setFrame(QRectF(QPointF(0, 0), kit::Window::screenSize() + QSizeF(0.000001, 0.000001)));
    window_->setBackgroundColor(Qt::white);

    // 11. Tabs.
    auto homeNav = std::make_shared<QVNavigationController>(std::make_shared<HomeViewController>());
    homeNav->navigationBar()->setTitleTextAttributes(kit::Font::boldSystem(15), titleGrey);
    auto keeperNav = std::make_shared<QVNavigationController>(std::make_shared<BuyHouseKeeperVC>());
    keeperNav->setNavigationBarHidden(true);
    auto myNav = std::make_shared<QVNavigationController>(std::make_shared<MyViewController>());

    // 12. Root.
    qvRootViewCtrl_ = std::make_shared<QVRootViewController>();
    qvRootViewCtrl_->setViewControllers({homeNav, keeperNav, myNav});
    // Selects by position in the list above: 0 is homeNav, 1 keeperNav and 2 myNav. Reordering
    // that list changes which tab opens at launch.
    qvRootViewCtrl_->setSelectedIndex(0);
    // Attached once the tabs are filled and one is selected, so the window receives a complete
    // root.
    window_->setRootViewController(qvRootViewCtrl_);
    return true;
}

bool AppDelegate::applicationHandleOpenURL(kit::Application&, const QUrl& url)
{
    // The URL is reported as handled whatever the share kit answers, whereas applicationOpenURL
    // returns that answer to its caller.
    kit::Share::handleOpenURL(url);
    return true;
}

bool AppDelegate::applicationOpenURL(kit::Application&, const QUrl& url, const QString&, const kit::Value&)
{
    return kit::Share::handleOpenURL(url);
}

void AppDelegate::IMxmppConnect()
{
    QVXMPPManager::sharedInstance().login();
}

void AppDelegate::IMxmppDisConnect()
{
    QVXMPPManager::sharedInstance().logout();
}

// Called from the launch sequence before the window exists. The two Weibo services also take the
// website address, QZone and WeChat only their id and key or secret.
void AppDelegate::initializePlat()
{
    kit::Share::connectSinaWeibo(AppConfig::kSinaWeiboAppKey, AppConfig::kSinaWeiboAppSecret, AppConfig::kWebsite);
    kit::Share::connectTencentWeibo(AppConfig::kTencentWeiboAppKey, AppConfig::kTencentWeiboAppSecret,
                                    AppConfig::kWebsite);
    kit::Share::connectQZone(AppConfig::kQZoneAppId, AppConfig::kQZoneAppKey);
    kit::Share::connectWeChat(AppConfig::kWeChatAppId, AppConfig::kWeChatAppSecret);
}

void AppDelegate::onGetNetworkState(int errorCode)
{
    // Code 0 is logged as a successful connection, any other with its number; no state changes
    // either way.
    if (errorCode == 0)
        kit::log(QStringLiteral("联网成功"));
    else
        kit::log(QStringLiteral("onGetNetworkState %1").arg(errorCode));
}

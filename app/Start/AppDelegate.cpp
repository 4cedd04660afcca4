#include "AppDelegate.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/AppConfig.h"
#include "AppShell/Stores/ChosenCity.h"
#include "AppShell/Stores/CityDatabase.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Shell/QVNavigationController.h"
#include "HUDReplyPresenter.h"
#include "ScreenOpeners.h"
#include "AppShell/Shell/QVRootViewController.h"
#include "AppShell/Stores/UserDefaults.h"
#include "User/Account/AccountSession.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Assistant/Keeper/BuyHouseKeeperVCModel.h"
#include "Assistant/Keeper/KeeperScreens.h"
#include "House/HomeViewController.h"
#include "User/MyPages/MyViewController.h"
#include "Network/QVHttpClient.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Shell/ApiConfig.h"
#include "IMChat/IMmessageDao.h"
#include "kit/foundation/Dates.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/services/Geocoder.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/services/Analytics.h"
#include "kit/services/CrashReporter.h"
#include "kit/services/MapManager.h"
#include "kit/services/Push.h"
#include "kit/ui/NotificationBanner.h"
#include "kit/services/Share.h"
#include "kit/ui/MapView.h"

#include <optional>

namespace {

using Callback = QVHttpClientDlegate::Callback;

AppDelegate*& current()
{
    static AppDelegate* delegate = nullptr;
    return delegate;
}

// The centre of 成都, the operator's home city and the sample server's default one.
kit::Location homeCityCentre()
{
    kit::Location centre;
    centre.latitude = 30.6570;
    centre.longitude = 104.0660;
    centre.horizontalAccuracy = 1000;
    return centre;
}

}  // namespace

AppDelegate::AppDelegate() = default;

AppDelegate::~AppDelegate()
{
    if (current() == this)
        current() = nullptr;
}

AppDelegate* AppDelegate::shareAppDelegate()
{
    return current();
}

void AppDelegate::makeCurrent()
{
    current() = this;
    ScreenOpeners::install();
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(kit::Application& application, const kit::Value& options)
{
    // The delegate the app's parts reach, and the real screens behind the openers.
    makeCurrent();

    // The first frame waits only for what it shows: the window with the three tabs (and what
    // costs next to nothing). The outside services start once it is on screen.
    application.afterFirstFrame(kit::guarded(this, [this, options] { startServices(options); }));

    // A reply's failure is told in the status overlay.
    HUDReplyPresenter::install();

    // Crash reports from the start.
    kit::CrashReporter::installWithAppId(AppConfig::kCrashReportAppId);
    kit::CrashReporter::enableLog(true);

    // Navigation bar titles in dark grey.
    const QColor titleGrey = AppStyle::Colour::title;
    kit::NavigationBar::appearance().titleColor = titleGrey;

    // A later sign-in or sign-out (FROM 5, posted before the account is stored) moves the chat
    // along with it.
    kit::NotificationCenter::defaultCenter().addObserver(
        std::weak_ptr<void>(shared_from_this()), QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION,
        [this](const kit::Notification& note) {
            if (note.userInfo[QVNotification::FROM].intValue() != QVNotification::FromSignInOrOut)
                return;
            kit::dispatch::main(kit::guarded(this, [this] { chatDidSignIn(); }));
        });

    // Sharing and the map's tiles (settings in memory).
    initializePlat();
    kit::MapView::setDefaultTileUrlTemplate(ApiServerRoot() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));

    kit::log(QStringLiteral("launch options: %1").arg(options.description()));

    // Analytics, before the first page view.
    kit::Analytics::startWithAppkey(AppConfig::kAnalyticsAppKey, 1, QStringLiteral("offline"));
    kit::Analytics::updateOnlineConfig();
    kit::Analytics::setLogEnabled(true);

    // The window.
    window_ = std::make_unique<kit::Window>();
    window_->makeKeyAndVisible();
    window_->setFrame(QRectF(QPointF(0, 0), kit::Window::screenSize() + QSizeF(0.000001, 0.000001)));
    window_->setBackgroundColor(AppStyle::Colour::white);

    // The tabs.
    auto homeNav = std::make_shared<QVNavigationController>(std::make_shared<HomeViewController>());
    homeNav->navigationBar()->setTitleTextAttributes(AppStyle::Font::heading(), titleGrey);
    auto keeperNav = std::make_shared<QVNavigationController>(std::make_shared<BuyHouseKeeperVC>());
    keeperNav->setNavigationBarHidden(true);
    auto myNav = std::make_shared<QVNavigationController>(std::make_shared<MyViewController>());

    // The root.
    qvRootViewCtrl_ = std::make_shared<QVRootViewController>();
    qvRootViewCtrl_->setViewControllers({homeNav, keeperNav, myNav});
    qvRootViewCtrl_->setSelectedIndex(0);
    window_->setRootViewController(qvRootViewCtrl_);
    return true;
}

void AppDelegate::startServices(const kit::Value& options)
{
    // Push: badge, sound and alert.
    kit::Push::registerForRemoteNotificationTypes(1 | 2 | 4);
    kit::Push::setupWithOption(options, ApiServerRoot());

    // Chat: a stored user name makes us the chat engine's message delegate.
    if (!UserDefaults::readText(UserDefaultKey::username).isEmpty())
        QVXMPPManager::sharedInstance().setChatDelegate(shared_from_this());

    // Map.
    kit::MapManager::shared().start(AppConfig::kMapKey, [this](int code) { onGetNetworkState(code); });

    // Location: updates start before the delegate is set; the first fix waits for it. A machine
    // without a position source is taken to be in the middle of the operator's home city.
    if (!kit::PositionSource::defaultLocation())
        kit::PositionSource::setDefaultLocation(homeCityCentre());
    locationManager_ = kit::PositionSource::make();
    locationManager_->startUpdatingLocation();
    locationManager_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(shared_from_this()));
}

bool AppDelegate::applicationHandleOpenURL(kit::Application&, const QUrl& url)
{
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

void AppDelegate::chatDidSignIn()
{
    // A sign-out ends the stream; it does not make an engine only to find nobody signed in. (The
    // user name outlives the sign-out, to fill the sign-in screen.)
    if (AccountSession::signedInUserName().isEmpty()) {
        if (QVXMPPManager::hasSharedInstance())
            IMxmppDisConnect();
        return;
    }
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    engine.setChatDelegate(shared_from_this());
    engine.login();
}

void AppDelegate::getNewMessage(QVXMPPManager&, const kit::xmpp::Element& message)
{
    if (QVXMPPManager::isDroppedMessage(message))
        return;
    const QString now = kit::dates::format(kit::Date::now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const IMmessage record = QVXMPPManager::incomingRecord(message, now);
    // The history keeps the message on its own queue, in arrival order; the open chat shows it at
    // once. A message the history cannot keep still reaches the open chat: dropping it too would
    // lose it for good. The store says once what it could not keep.
    IMmessageDao::queueIncoming(record);
    if (auto screen = imMessageDelegate.lock())
        screen->reciveIMmessage(record);
}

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
    if (errorCode == 0)
        kit::log(QStringLiteral("联网成功"));
    else
        kit::log(QStringLiteral("onGetNetworkState %1").arg(errorCode));
}

// Activation, background and push.

void AppDelegate::postKeeperNotice(int from, const kit::Value& payload)
{
    kit::Value info = kit::Value::dictionary({{QVNotification::FROM, from}});
    if (from == QVNotification::FromPushOpened)
        info.set(QVNotification::USERINFO, payload);
    kit::NotificationCenter::defaultCenter().post(QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, kit::Value(),
                                                  info);
}

void AppDelegate::applicationDidEnterBackground(kit::Application& application)
{
    UserDefaults::writeUserDefaultObjectValue(kit::Date::now().description(), UserDefaultKey::ENTER_BACKGROUND_TIME);
    auto end = kit::guarded(this, [this] {
        if (backgroundTask_ == kit::Application::kInvalidBackgroundTask)
            return;
        kit::Application::shared().endBackgroundTask(backgroundTask_);
        backgroundTask_ = kit::Application::kInvalidBackgroundTask;
    });
    backgroundTask_ = application.beginBackgroundTaskWithExpirationHandler([end] { kit::dispatch::main(end); });
    kit::dispatch::background([end] { kit::dispatch::main(end); });
}

void AppDelegate::applicationDidBecomeActive(kit::Application& application)
{
    if (application.applicationIconBadgeNumber() != 0) {
        auto client = QVHttpClient::make();
        const auto delegate =
            QVReplyBlock::make(Callback::getMyUnreadMessageResult, this, [this](bool status, const kit::Value& result) {
                getMyUnreadMessageResult(status, result);
            });
        client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
        client->postMyUnreadMessageWithBeginTime(UserDefaults::readText(UserDefaultKey::ENTER_BACKGROUND_TIME));
    }
    auto client = QVHttpClient::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getMyFirstOpenAppResult, this,
                           [this](bool status, const kit::Value& result) { getMyFirstOpenAppResult(status, result); });
    client->setDelegate(delegate);
    client->postMyFirstOpenApp();
}

void AppDelegate::getMyFirstOpenAppResult(bool, const kit::Value&)
{
    // Nothing to do: the client has stored the reply's session code.
}

void AppDelegate::getMyUnreadMessageResult(bool status, const kit::Value& result)
{
    // The poll puts no overlay up, so it takes none down.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
    if (!reply)
        return;
    for (const kit::Value& row : reply.data().elements()) {
        const QString key = counterForMessageType(row[QStringLiteral("type")].intValue());
        if (key.isEmpty())
            continue;
        raiseCounter(key, row[QStringLiteral("count")].integerValue());
    }
    postKeeperNotice(QVNotification::FromCountersChanged);
}

QString AppDelegate::counterForMessageType(int messageType)
{
    switch (messageType) {
    case 2: return UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY;
    case 1: return UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY;
    case 5: return UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY;
    default: return QString();
    }
}

void AppDelegate::raiseCounter(const QString& key, qint64 by)
{
    if (key.isEmpty() || !AccountSession::isSignedIn())
        return;
    UserDefaults::writeUserDefaultObjectValue(UserDefaults::readInteger(key) + by, key);
}

QString AppDelegate::pushAlertText(const kit::Value& payload)
{
    // The alert is a text, or (the push service allows it) a dictionary with a body.
    const kit::Value alert = payload[QStringLiteral("aps")][QStringLiteral("alert")];
    const QString text = alert.isString() ? alert.toString()
        : alert.isDictionary()            ? alert[QStringLiteral("body")].toString()
                                          : QString();
    // Thirty characters as a reader counts them: a flag or a family emoji is never cut apart.
    const QString cut = CellText::cutToCharacters(text, kPushAlertCharacters);
    return cut == text ? text : kit::stringWithFormat(QStringLiteral("%@..."), {cut});
}

bool AppDelegate::concernsSignedInAccount(const kit::Value& payload)
{
    const kit::Value named = payload[QStringLiteral("userid")];
    if (named.isNothing())
        return true;
    if (!AccountSession::isSignedIn())
        return false;
    const kit::Value signedIn = AccountSession::signedInUserId();
    return !signedIn.isNothing() && named.description() == signedIn.description();
}

void AppDelegate::applicationDidReceiveRemoteNotification(kit::Application& application, const kit::Value& userInfo)
{
    kit::log(QStringLiteral("remote notification: %1").arg(QString::fromUtf8(userInfo.toJson())));
    kit::Push::handleRemoteNotification(userInfo);
    if (!concernsSignedInAccount(userInfo)) {
        kit::log(QStringLiteral("remote notification for an account not signed in here: dropped"));
        return;
    }
    if (application.applicationState() != kit::Application::State::Active) {
        if (qvRootViewCtrl_)
            qvRootViewCtrl_->setSelectedIndex(1);
        postKeeperNotice(QVNotification::FromPushOpened, userInfo);
        return;
    }
    // A message about the very thread on screen needs no question: the thread shows it.
    if (kit::ViewController* shown = shownScreen(); shown &&
        KeeperPushPlan::shownBy(userInfo[QStringLiteral("MessageType")].intValue(),
                                KeeperScreens::classNameOf(shown))) {
        KeeperScreens::refresh(shown);
        return;
    }
    showPushAlert(userInfo);
}

QString AppDelegate::pushThread(const kit::Value& payload)
{
    const int type = payload[QStringLiteral("MessageType")].intValue();
    QString target = KeeperPushPlan::targetOf(type);
    if (target.isEmpty())
        return QStringLiteral("MessageType %1").arg(type);
    // Each news item is a page of its own.
    if (type == 7)
        return target + u' ' + payload[QStringLiteral("id")].description();
    return target;
}

void AppDelegate::showPushAlert(const kit::Value& payload)
{
    ThreadAlert& standing = threadAlerts_[pushThread(payload)];
    int pushes = 1;
    if (kit::Alert* older = standing.alert.data(); older && older->isVisible()) {
        pushes += standing.pushes;
        older->dismissWithClickedButtonIndex(older->cancelButtonIndex(), false);
    }
    auto* alert =
        new kit::Alert(QString(), pushAlertText(payload), this, QStringLiteral("忽略"), {QStringLiteral("查看")});
    alert->userInfo = payload;
    standing = {alert, pushes};
    alert->show();
}

int AppDelegate::takePushes(const kit::Alert& alert)
{
    for (auto it = threadAlerts_.begin(); it != threadAlerts_.end(); ++it) {
        if (it->second.alert.data() == &alert) {
            const int pushes = it->second.pushes;
            threadAlerts_.erase(it);
            return pushes;
        }
    }
    return 1;
}

kit::ViewController* AppDelegate::shownScreen() const
{
    auto* stack =
        qvRootViewCtrl_ ? dynamic_cast<kit::NavigationController*>(qvRootViewCtrl_->selectedViewController()) : nullptr;
    return stack ? stack->topViewController() : nullptr;
}

void AppDelegate::clickedButtonAtIndex(kit::Alert& alertView, int buttonIndex)
{
    const kit::Value payload = alertView.userInfo;
    const int pushes = takePushes(alertView);
    // The account it was about may have signed out while the alert stood.
    if (!concernsSignedInAccount(payload))
        return;
    if (buttonIndex == 1) {
        // After the alert has gone.
        kit::dispatch::main(kit::guarded(this, [this, payload] {
            if (qvRootViewCtrl_)
                qvRootViewCtrl_->setSelectedIndex(1);
            postKeeperNotice(QVNotification::FromPushOpened, payload);
        }));
        return;
    }
    raiseCounter(counterForMessageType(payload[QStringLiteral("MessageType")].intValue()), pushes);
    postKeeperNotice(QVNotification::FromCountersChanged);
}

void AppDelegate::applicationDidReceiveLocalNotification(kit::Application&, const kit::LocalNotification& notification)
{
    kit::NotificationBanner::showLocalNotification(notification);
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(kit::Application&,
                                                                              const QByteArray& deviceToken)
{
    kit::Push::registerDeviceToken(deviceToken);
}

// The city-data chain.

void AppDelegate::locationManagerDidUpdateToLocation(kit::PositionSource&, const kit::Location& newLocation,
                                                     const kit::Location&)
{
    if (newLocation.latitude == 0 || newLocation.longitude == 0) {
        kit::log(QStringLiteral("定位失败"));
        return;
    }
    UserDefaults::writeUserDefaultObjectValue(newLocation.toValue(), UserDefaultKey::CURR_LOCATION);
    stopUpdateLocation();

    auto geocoder = kit::Geocoder::make(ApiServerRoot());
    geocoding_ = geocoder;
    kit::Location fix;
    fix.latitude = newLocation.latitude;
    fix.longitude = newLocation.longitude;
    geocoder->reverseGeocodeLocation(
        fix,
        kit::guarded(this,
                     [this](const std::vector<kit::Placemark>& placemarks, const std::optional<kit::Error>& error) {
                         geocoding_.reset();
                         if (!placemarks.empty())
                             kit::log(placemarks.front().addressDictionary.description());
                         if (error || placemarks.empty()) {
                             kit::log(QStringLiteral("地理编码失败"));
                             return;
                         }
                         // A city the user chose on the city page stays the current one across
                         // starts; the fix then only refreshes that city's data.
                         if (UserDefaults::readText(UserDefaultKey::region).isEmpty()) {
                             UserDefaults::writeUserDefaultObjectValue(placemarks.front().addressDictionary,
                                                                       UserDefaultKey::CURR_ADDRESSDIC);
                             showLocatedCity();
                         }
                         kit::dispatch::main(kit::guarded(this, [this] { loadWebsitemanagementBaseData(); }));
                     }));
}

void AppDelegate::showLocatedCity()
{
    // The home tab drew its bar before the first fix; on a first start it would say "城市" until the
    // next launch.
    if (!qvRootViewCtrl_ || qvRootViewCtrl_->viewControllers().empty())
        return;
    auto* nav = dynamic_cast<kit::NavigationController*>(qvRootViewCtrl_->viewControllers().front().get());
    auto* home = nav && !nav->viewControllers().empty()
        ? dynamic_cast<HomeViewController*>(nav->viewControllers().front().get())
        : nullptr;
    if (home && home->isViewLoaded())
        home->initCustomNavgationBar();
}

void AppDelegate::stopUpdateLocation()
{
    if (!locationManager_)
        return;
    locationManager_->stopUpdatingLocation();
}

void AppDelegate::loadWebsitemanagementBaseData()
{
    auto client = QVHttpClient::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getCityListWithStatus, this,
                           [this](bool status, const kit::Value& result) { getCityListWithStatus(status, result); });
    client->setDelegate(delegate);
    // No credentials, but the session the app holds: a request with a blank code is answered in a
    // new session, whose code would then replace the app's and sign a signed-in buyer out of the
    // session a payment needs ("请先登录").
    client->postCityListWithUsername(QStringLiteral(""), QStringLiteral(""), QStringLiteral(""),
                                     UserDefaults::readText(UserDefaultKey::usercod));
}

void AppDelegate::getCityListWithStatus(bool status, const kit::Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::array());
    if (!reply || reply.data().count() == 0) {
        kit::log(QStringLiteral("city list: nothing to write; the city data stays as it was"));
        return;
    }
    saveCityToSqlite(reply.data());
}

void AppDelegate::saveCityToSqlite(const kit::Value& rows)
{
    std::vector<Websitemanagement> cities;
    for (const kit::Value& row : rows.elements()) {
        cities.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
            kit::stringWithFormat(QStringLiteral("%i"), {row[QStringLiteral("areaid")].intValue()}),
            kit::stringWithFormat(QStringLiteral("%i"), {row[QStringLiteral("pid")].intValue()}),
            row[QStringLiteral("cityname")].toString(), row[QStringLiteral("citysort")].description()));
    }
    // Written and read on the city database's queue; the main thread hears what was found.
    CityDatabase::queue().read(
        [cities = std::move(cities)]() -> std::optional<LocatedCity> {
            // The whole list replaces the old one in one transaction: a failure keeps the old list.
            if (!WebsitemanagementDao().replaceWebsitemanagementAll(cities))
                return std::nullopt;
            return locateCity();
        },
        kit::guarded(this, [this](const std::optional<LocatedCity>& found) {
            if (!found) {
                kit::log(QStringLiteral("city list: could not be written; the city data stays as it was"));
                return;
            }
            bindRegionID(*found);
        }));
}

AppDelegate::LocatedCity AppDelegate::locateCity()
{
    QString city =
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::CURR_ADDRESSDIC)[QStringLiteral("City")]
            .toString();
    city.remove(QStringLiteral("市"));
    city.remove(QStringLiteral("自治区"));
    city.remove(QStringLiteral("区"));
    LocatedCity found;
    found.cities = WebsitemanagementDao().selectSitysWithSite();
    // The last matching row wins; an empty name matches nothing (no prefix is "").
    for (const Websitemanagement& row : found.cities) {
        if (!city.isEmpty() && row.cityname.startsWith(city))
            found.areaid = row.areaid;
    }
    if (found.areaid)
        found.site = ChosenCity::siteOf(*found.areaid);
    return found;
}

void AppDelegate::bindRegionID(const LocatedCity& found)
{
    {
        QMutexLocker lock(&cityMutex_);
        cityArr_ = found.cities;
    }
    if (found.areaid)
        ChosenCity::bind(*found.areaid, found.site);
    initReionData();
}

std::vector<Websitemanagement> AppDelegate::cityArr() const
{
    QMutexLocker lock(&cityMutex_);
    return cityArr_;
}

void AppDelegate::initReionData()
{
    auto client = QVHttpClient::make();
    const auto delegate = QVReplyBlock::make(
        Callback::getGetRegion, this, [this](bool status, const kit::Value& result) { getGetRegion(status, result); });
    client->setDelegate(delegate);
    client->postGetRegion(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_id));
}

void AppDelegate::getGetRegion(bool status, const kit::Value& result)
{
    // Only a list replaces the districts: anything else would leave the city without any.
    const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::array());
    if (!reply) {
        kit::log(QStringLiteral("districts: no answer; the districts stay as they were"));
        return;
    }
    insertSqlRegion(reply.data());
}

void AppDelegate::insertSqlRegion(const kit::Value& rows)
{
    std::vector<Websitemanagement> districts;
    for (const kit::Value& row : rows.elements()) {
        districts.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
            row[QStringLiteral("areaid")].description(), row[QStringLiteral("cityid")].description(),
            row[QStringLiteral("aname")].toString(), QString()));
    }
    WebsitemanagementDao::replaceRegionInBackground(
        std::move(districts), kit::guarded(this, [this](bool ok) {
            if (!ok) {
                kit::log(QStringLiteral("districts: could not be written; they stay as they were"));
                return;
            }
            initBusinessCircleData();
        }));
}

void AppDelegate::initBusinessCircleData()
{
    const kit::Value region = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_id);
    auto client = QVHttpClient::make();
    const auto delegate =
        QVReplyBlock::make(Callback::getBusinessListWithStatus, this, [this](bool status, const kit::Value& result) {
            getBusinessListWithStatus(status, result);
        });
    client->setDelegate(delegate);
    client->postBusinessListWithUsername(QStringLiteral(""), QStringLiteral(""),
                                         region.isNothing() ? kit::Value(QStringLiteral("")) : region,
                                         QStringLiteral(""));
}

void AppDelegate::getBusinessListWithStatus(bool status, const kit::Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::judge(status, result, QVReplyShape::array());
    if (!reply) {
        kit::log(QStringLiteral("business circles: no answer; they stay as they were"));
        return;
    }
    kit::dispatch::main(kit::guarded(this, [this, rows = reply.data()] { insertSqlBusiness(rows); }));
}

void AppDelegate::insertSqlBusiness(const kit::Value& rows)
{
    std::vector<Websitemanagement> circles;
    for (const kit::Value& row : rows.elements()) {
        circles.push_back(Websitemanagement::initWebsitemanagementWithAreaid(
            row[QStringLiteral("areaid")].description(), row[QStringLiteral("id")].description(),
            row[QStringLiteral("name")].toString(), QString()));
    }
    WebsitemanagementDao::replaceBusinessCircleInBackground(
        std::move(circles), kit::guarded(this, [this](bool ok) {
            if (ok)
                isLoadFinish = true;
            else
                kit::log(QStringLiteral("business circles: could not be written; they stay as they were"));
        }));
}

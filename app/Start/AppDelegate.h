#pragma once

#include "IMChat/IMreciveMessage.h"
#include "IMChat/QVXMPPManager.h"
#include "AppShell/Stores/Website.h"
#include "AppShell/Stores/Websitemanagement.h"
#include "kit/ui/Alert.h"
#include "kit/services/PositionSource.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"

#include <QMutex>
#include <QPointer>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class QVRootViewController;

// The application's delegate: sets up the outside services and the window with the three-tab
// root at launch, and owns what lives as long as the app.
class AppDelegate : public kit::ApplicationDelegate,
                    public kit::PositionSourceDelegate,
                    public QVChatMesDelegate,
                    public kit::AlertDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    AppDelegate();
    ~AppDelegate() override;

    // The running application's delegate (nothing before launch).
    static AppDelegate* shareAppDelegate();
    // Makes this the running application's delegate without a launch: for a run that builds no
    // window of its own (tests and benchmarks of single screens).
    void makeCurrent();

    // Builds the window with the three tabs; the services start after the first frame.
    bool applicationDidFinishLaunchingWithOptions(kit::Application& application, const kit::Value& options) override;
    // Push, the chat delegate, the map and location: what the first frame does not show.
    void startServices(const kit::Value& options);
    bool applicationHandleOpenURL(kit::Application& application, const QUrl& url) override;
    bool applicationOpenURL(kit::Application& application, const QUrl& url, const QString& sourceApplication,
                            const kit::Value& annotation) override;

    // Activation, background and push.
    void applicationDidEnterBackground(kit::Application& application) override;
    void applicationDidBecomeActive(kit::Application& application) override;
    void applicationDidReceiveRemoteNotification(kit::Application& application, const kit::Value& userInfo) override;
    void applicationDidReceiveLocalNotification(kit::Application& application,
                                                const kit::LocalNotification& notification) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(kit::Application& application,
                                                                     const QByteArray& deviceToken) override;
    void clickedButtonAtIndex(kit::Alert& alertView, int buttonIndex) override;
    // The replies to the activation reports (each request has its own client and reply block).
    void getMyFirstOpenAppResult(bool status, const kit::Value& result);
    void getMyUnreadMessageResult(bool status, const kit::Value& result);

    // The location fix and the city-data chain, in the order they run.
    void locationManagerDidUpdateToLocation(kit::PositionSource& manager, const kit::Location& newLocation,
                                            const kit::Location& oldLocation) override;
    void stopUpdateLocation();
    // Redraws the home tab's bar with the city just located.
    void showLocatedCity();
    void loadWebsitemanagementBaseData();
    void getCityListWithStatus(bool status, const kit::Value& result);
    // What the chain finds in the city database once the city list is written: the cities with a
    // site, and the located city among them (the last whose name starts with the located one's),
    // with its site.
    struct LocatedCity {
        std::vector<Websitemanagement> cities;
        std::optional<QString> areaid;
        std::optional<Website> site;
    };
    // Writes the list and finds the located city on the city database's queue; binds it on the
    // main thread.
    void saveCityToSqlite(const kit::Value& rows);
    // Reads the city database: a job on its queue.
    static LocatedCity locateCity();
    void bindRegionID(const LocatedCity& found);
    void initReionData();
    void getGetRegion(bool status, const kit::Value& result);
    void insertSqlRegion(const kit::Value& rows);
    void initBusinessCircleData();
    void getBusinessListWithStatus(bool status, const kit::Value& result);
    void insertSqlBusiness(const kit::Value& rows);
    std::vector<Websitemanagement> cityArr() const;

    // The unread counter of a push or poll message type (2, 1, 5), or no key.
    static QString counterForMessageType(int messageType);
    // A push's alert text, cut to kPushAlertCharacters characters with "..." after.
    static constexpr int kPushAlertCharacters = 30;
    static QString pushAlertText(const kit::Value& payload);
    // Whether a push is for whoever is signed in here: one that names an account (`userid`) is
    // acted on only while that account is signed in on the device (it may have been pushed, or
    // kept for the device, before the account signed out); one that names none is for anyone.
    static bool concernsSignedInAccount(const kit::Value& payload);
    // The thread a push belongs to: the screen it opens (the news page: with the news item's id),
    // or its message type when it opens none. Its newest alert stands for all its pushes.
    static QString pushThread(const kit::Value& payload);
    // The screen on top of the selected tab's stack.
    kit::ViewController* shownScreen() const;

    void IMxmppConnect();
    void IMxmppDisConnect();
    // A sign-in: the chat follows the new account and tells us of its messages.
    void chatDidSignIn();
    void getNewMessage(QVXMPPManager& sender, const kit::xmpp::Element& message) override;
    void initializePlat();
    void onGetNetworkState(int errorCode);

    kit::Window* window() const { return window_.get(); }
    std::shared_ptr<QVRootViewController> qvRootViewCtrl() const { return qvRootViewCtrl_; }
    std::shared_ptr<kit::PositionSource> locationManager() const { return locationManager_; }
    // The chat screen that is open, if any (the chat screens set and clear it).
    std::weak_ptr<IMreciveMessage>& imMessageDelegate = IMreciveMessage::shown();
    bool isLoadFinish = false;

private:
    void postKeeperNotice(int from, const kit::Value& payload = kit::Value());
    // Asks "忽略" or "查看" about a push; a newer push of a thread replaces the alert standing for
    // it, so that dismissing the newest never brings back an older one.
    void showPushAlert(const kit::Value& payload);
    // The pushes an answered alert stood for (its thread's alert no longer stands).
    int takePushes(const kit::Alert& alert);
    // Raises an unread counter of the signed-in account; signed out there is none to raise.
    static void raiseCounter(const QString& key, qint64 by);

    struct ThreadAlert {
        QPointer<kit::Alert> alert;
        int pushes = 0;
    };
    std::map<QString, ThreadAlert> threadAlerts_;

    std::unique_ptr<kit::Window> window_;
    std::shared_ptr<void> geocoding_;  // the reverse geocoding of the first fix, while it runs
    int backgroundTask_ = kit::Application::kInvalidBackgroundTask;
    mutable QMutex cityMutex_;
    std::vector<Websitemanagement> cityArr_;
    std::shared_ptr<QVRootViewController> qvRootViewCtrl_;
    std::shared_ptr<kit::PositionSource> locationManager_;
};

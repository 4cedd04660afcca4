#pragma once

#include "IMChat/QVXMPPManager.h"
#include "kit/services/LocationManager.h"
#include "kit/ui/Application.h"
#include "kit/ui/Window.h"

#include <memory>

class QVRootViewController;
class QVHttpClient;

// The application's delegate: sets up the outside services and the window with the three-tab
// root at launch, and owns what lives as long as the app.
class AppDelegate : public kit::ApplicationDelegate,
                    public kit::LocationManagerDelegate,
                    public QVChatMesDelegate,
                    public std::enable_shared_from_this<AppDelegate> {
public:
    AppDelegate();
    ~AppDelegate() override;

    // The running application's delegate (nothing before launch).
    static AppDelegate* shareAppDelegate();

    bool applicationDidFinishLaunchingWithOptions(kit::Application& application, const kit::Value& options) override;
    bool applicationHandleOpenURL(kit::Application& application, const QUrl& url) override;
    bool applicationOpenURL(kit::Application& application, const QUrl& url, const QString& sourceApplication,
                            const kit::Value& annotation) override;

    void IMxmppConnect();
    void IMxmppDisConnect();
    void initializePlat();
    void onGetNetworkState(int errorCode);

    kit::Window* window() const { return window_.get(); }
    std::shared_ptr<QVRootViewController> qvRootViewCtrl() const { return qvRootViewCtrl_; }
    std::shared_ptr<kit::LocationManager> locationManager() const { return locationManager_; }
    // The chat screen that is open, if any (the chat screens set and clear it).
    std::weak_ptr<void> imMessageDelegate;
    bool isLoadFinish = false;

private:
    std::unique_ptr<kit::Window> window_;
    std::shared_ptr<QVRootViewController> qvRootViewCtrl_;
    std::shared_ptr<kit::LocationManager> locationManager_;
};

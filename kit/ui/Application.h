#pragma once

#include "Responder.h"
#include "ViewController.h"
#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QUrl>

#include <functional>
#include <memory>
#include <vector>

namespace kit {

class Application;
class Window;

struct LocalNotification {
    QString alertBody;
    QString alertAction;
    QString soundName;
    int applicationIconBadgeNumber = 0;
    Value userInfo;
    double fireDate = 0;  // seconds since 1970 on the process clock; 0: now
};

// What the application tells its delegate. The delegate ends the responder chain.
class ApplicationDelegate : public Responder {
public:
    virtual bool applicationDidFinishLaunchingWithOptions(Application&, const Value&) { return true; }
    virtual void applicationWillResignActive(Application&) {}
    virtual void applicationDidEnterBackground(Application&) {}
    virtual void applicationWillEnterForeground(Application&) {}
    virtual void applicationDidBecomeActive(Application&) {}
    virtual void applicationWillTerminate(Application&) {}
    virtual void applicationDidReceiveRemoteNotification(Application&, const Value&) {}
    virtual void applicationDidReceiveLocalNotification(Application&, const LocalNotification&) {}
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, const QByteArray&) {}
    virtual bool applicationHandleOpenURL(Application&, const QUrl&) { return false; }
    virtual bool applicationOpenURL(Application&, const QUrl&, const QString&, const Value&) { return false; }
    Responder* nextResponder() const override { return nullptr; }
};

// The running application: its delegate, its state (active, inactive, background), the icon
// badge, its windows, local notifications and background tasks. On the desktop the window's
// state drives the application state (minimised: background); tests drive it directly.
class Application : public Responder {
public:
    enum class State { Active, Inactive, Background };
    static constexpr int kInvalidBackgroundTask = 0;

    static Application& shared();
    // Arms the quit path before anything else runs (the first thing `main` does, before Qt
    // starts): from here on SIGTERM and SIGINT are written to a self-pipe that `run` watches, so
    // a signal at any moment of start-up quits the normal way once the loop runs. Also lets
    // through the signals the `quvan` launcher held back while the libraries loaded.
    static void armQuitSignals();
    // For start-up measurements and tests ($QUVAN_EXIT_AFTER_FIRST_FRAME or $QUVAN_PRINT_FIRST_FRAME
    // set): writes `mark` as a line on standard output at once. Otherwise nothing.
    static void markStartup(const char* mark);
    // Sets the process up for the phone window before Qt starts: 2x drawing, the offscreen or
    // VNC platform when there is no display, the app's name and font.
    static void prepareEnvironment();

    ApplicationDelegate* delegate() const { return delegate_.get(); }
    // Launches with `delegate`: didFinishLaunching, then didBecomeActive.
    void launch(const std::shared_ptr<ApplicationDelegate>& delegate, const Value& launchOptions = Value());
    // Launches and runs the event loop until the last window closes, or SIGTERM or SIGINT asks
    // the app to quit (the same way: willTerminate, then the loop ends; a second signal while
    // quitting ends the process at once); then puts the settings on disk. Returns the exit code.
    int run(const std::shared_ptr<ApplicationDelegate>& delegate, const Value& launchOptions = Value());
    // Lets go of the delegate (and what it owns: the window, the screens) while Qt still runs.
    void releaseDelegate() { delegate_.reset(); }

    // Runs `work` on the main loop once the launch's first frame is on screen (a window has drawn
    // its root), so that the first frame waits only for what it shows. With no launch waiting
    // for its first frame, `work` runs on the loop's next turn. A window that is not on screen
    // (minimised, say) draws nothing: then the work starts a second after the launch.
    void afterFirstFrame(std::function<void()> work);
    // A window has drawn its root for the first time (kit::Window says so).
    void firstFrameShown();

    State applicationState() const { return state_; }
    void resignActive();
    void enterBackground();
    void enterForeground();
    void becomeActive();
    void terminate();

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number);

    Window* keyWindow() const;

    // Hands a URL to the app as if another app had opened it.
    bool handleOpenURL(const QUrl& url, const QString& sourceApplication = QString());

    void presentLocalNotificationNow(const LocalNotification& notification);
    std::vector<LocalNotification> presentedLocalNotifications() const { return presented_; }

    int beginBackgroundTaskWithExpirationHandler(std::function<void()> handler);
    void endBackgroundTask(int identifier);

    Responder* nextResponder() const override { return delegate_.get(); }

private:
    // Takes the notifications pushed to the app (kit::Push).
    Application();
    std::shared_ptr<ApplicationDelegate> delegate_;
    State state_ = State::Inactive;
    int badge_ = 0;
    std::vector<LocalNotification> presented_;
    int nextTask_ = 1;
    std::vector<int> tasks_;
    bool awaitingFirstFrame_ = false;
    int launches_ = 0;
    std::vector<std::function<void()>> afterFirstFrame_;
};

}  // namespace kit

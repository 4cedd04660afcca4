#include "Application.h"

#include "kit/foundation/Log.h"

#include "Font.h"
#include "Image.h"
#include "Window.h"
#include "WindowScale.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Timer.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/net/CacheFiles.h"
#include "kit/net/HttpTransport.h"
#include "kit/net/HttpWarmUp.h"
#include "kit/services/Analytics.h"
#include "kit/services/Push.h"
#include "kit/services/UrlOpener.h"

#include <QApplication>
#include <QFont>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>
#include <utility>

namespace kit {

namespace {

// How long what waits for the launch's first frame waits at most.
constexpr int kFirstFrameWaitMs = 1000;

// The pictures (resources/images names) the last launch's first frame asked for, one a line: this
// launch decodes them on the shared pool while it builds its screens, which then find them
// decoded. A list longer than this is not a first frame's, and is not read.
constexpr int kLaunchPicturesMost = 128;
constexpr qint64 kLaunchPicturesMostBytes = 16 * 1024;

QString launchPicturesPath()
{
    return Paths::caches() + QStringLiteral("/launch-pictures");
}

QStringList readLaunchPictures()
{
    const std::optional<QByteArray> kept = cachefiles::read(launchPicturesPath(), kLaunchPicturesMostBytes);
    if (!kept)
        return {};
    const QStringList names = QString::fromUtf8(*kept).split(u'\n', Qt::SkipEmptyParts);
    // Only picture names, as the screens give them: never a path out of the pictures' folder.
    static const QRegularExpression pictureName(QStringLiteral("^[A-Za-z0-9_@-][A-Za-z0-9_@.-]*$"));
    const bool plain = std::all_of(names.begin(), names.end(), [](const QString& name) {
        return pictureName.match(name).hasMatch() && !name.contains(QStringLiteral(".."));
    });
    return plain && names.size() <= kLaunchPicturesMost ? names : QStringList();
}

void prefetchLaunchPictures()
{
    dispatch::background([] { Image::prefetch(readLaunchPictures()); });
}

// Keeps the names this first frame asked for, for the next launch, when they differ from the list
// kept. Off the main thread.
void keepLaunchPictures(const QStringList& shown)
{
    if (shown.isEmpty() || shown.size() > kLaunchPicturesMost)
        return;
    dispatch::background([shown] {
        if (readLaunchPictures() == shown)
            return;
        if (!cachefiles::write(launchPicturesPath(), shown.join(u'\n').toUtf8(), Clock::now()))
            logInfo(QStringLiteral("Application: the first frame's pictures could not be kept"));
    });
}

// The self-pipe: a signal handler may do next to nothing, so it writes the signal's number into
// the pipe and the main loop, woken by the read end, does the quitting.
int signalPipe[2] = {-1, -1};

void onQuitSignal(int number)
{
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    [[maybe_unused]] const ssize_t n = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

void setQuitHandler(void (*handler)(int))
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// Creates the self-pipe and points SIGTERM and SIGINT at it; then lets through the signals a
// launcher held back (one that came meanwhile is delivered now and waits in the pipe).
void armSignalPipe()
{
    if (signalPipe[0] >= 0)
        return;
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        signalPipe[0] = signalPipe[1] = -1;
        logWarning(QStringLiteral("Application: cannot watch for SIGTERM and SIGINT: %1")
                       .arg(QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    setQuitHandler(onQuitSignal);
    sigset_t quit;
    sigemptyset(&quit);
    sigaddset(&quit, SIGTERM);
    sigaddset(&quit, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &quit, nullptr);
}

// Makes SIGTERM and SIGINT quit the event loop the normal way (a second one while quitting ends
// the process at once). A signal that came before the loop waits in the pipe and quits it as soon
// as it runs.
void quitOnSignals()
{
    static bool watching = false;
    auto* app = QCoreApplication::instance();
    if (!app || watching)
        return;
    armSignalPipe();
    if (signalPipe[0] < 0)
        return;
    watching = true;
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, app);
    QObject::connect(notifier, &QSocketNotifier::activated, app, [] {
        unsigned char byte = 0;
        if (::read(signalPipe[0], &byte, 1) != 1)
            return;
        // A second signal while quitting (a shutdown stuck on something) ends the process.
        setQuitHandler(SIG_DFL);
        logInfo(QStringLiteral("Application: %1 received; quitting")
                    .arg(byte == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM")));
        QCoreApplication::quit();
    });
}

// The scale the window is drawn at: twice its points, or less where an X server's primary
// monitor cannot show that whole (WindowScale.h). Wayland, and no display at all, keep twice.
double windowScale()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const bool x11 = platform.isEmpty()
        ? !qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        : platform.startsWith("xcb");
    if (!x11)
        return WindowScale::kPreferred;
    const std::optional<QSize> area = WindowScale::primaryMonitorArea();
    return area ? WindowScale::fitting(*area, Window::screenSize()) : WindowScale::kPreferred;
}

}  // namespace

Application::Application()
{
    // A notification pushed to the app: out of front the system badges the icon itself; the
    // delegate gets the payload as it is.
    Push::setNotificationTaker([](const Value& payload, std::optional<int> badge) {
        Application& app = shared();
        if (app.applicationState() != State::Active && badge)
            app.setApplicationIconBadgeNumber(*badge);
        if (ApplicationDelegate* delegate = app.delegate())
            delegate->applicationDidReceiveRemoteNotification(app, payload);
        else
            logWarning(QStringLiteral("Push: a notification arrived with no application delegate to take it"));
    });
}

Application& Application::shared()
{
    static Application app;
    return app;
}

void Application::markStartup(const char* mark)
{
    if (!qEnvironmentVariableIsSet("QUVAN_EXIT_AFTER_FIRST_FRAME") &&
        !qEnvironmentVariableIsSet("QUVAN_PRINT_FIRST_FRAME"))
        return;
    std::fprintf(stdout, "%s\n", mark);
    std::fflush(stdout);
}

void Application::armQuitSignals()
{
    armSignalPipe();
}

void Application::prepareEnvironment()
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", QByteArray::number(windowScale()));
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        // Not Qt's VNC server: it listens on every interface without a password. scripts/run gives
        // a machine without a display a virtual one, served on loopback only.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        logWarning(QStringLiteral("no display ($DISPLAY, $WAYLAND_DISPLAY): nothing will show; "
                                  "scripts/run serves the app over VNC on 127.0.0.1"));
    }
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QApplication::setApplicationName(QStringLiteral("Quvan"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
}

void Application::launch(const std::shared_ptr<ApplicationDelegate>& delegate, const Value& launchOptions)
{
    prefetchLaunchPictures();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr)
        QApplication::setFont(Font::system(14));
    delegate_ = delegate;
    state_ = State::Inactive;
    awaitingFirstFrame_ = true;
    // The HTTP library loads once the first frame is drawn: the requests the launch starts wait
    // for it, as they would wait for the loop anyway, and loading libraries beside the launch
    // would hold up its thread (each thread-local the launch touches first waits for the loader).
    // A request the launch starts waits for it without loading it sooner.
    holdHttpUntilWarmUp();
    afterFirstFrame(warmUpHttp);
    // Should no window draw (none on screen), what waits for the first frame starts anyway.
    if (auto* app = QCoreApplication::instance()) {
        const int launch = ++launches_;
        QTimer::singleShot(kFirstFrameWaitMs, app, [this, launch] {
            if (launch == launches_)
                firstFrameShown();
        });
    }
    if (delegate_)
        delegate_->applicationDidFinishLaunchingWithOptions(*this, launchOptions);
    becomeActive();
}

int Application::run(const std::shared_ptr<ApplicationDelegate>& delegate, const Value& launchOptions)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (!app)
        return 1;
    // Before the launch: a signal during it quits as soon as the loop runs.
    quitOnSignals();
    launch(delegate, launchOptions);
    QObject::connect(app, &QGuiApplication::applicationStateChanged, app, [this](Qt::ApplicationState s) {
        if (s == Qt::ApplicationSuspended || s == Qt::ApplicationHidden) {
            resignActive();
            enterBackground();
        } else if (s == Qt::ApplicationActive && state_ == State::Background) {
            enterForeground();
            becomeActive();
        }
    });
    QObject::connect(app, &QCoreApplication::aboutToQuit, app, [this] { terminate(); });
    const int code = QApplication::exec();
    // Requests still open are aborted while the screens their callbacks hold can go the normal way.
    HttpTransport::shutDownShared();
    SettingsFile::synchronizeStandard();
    Analytics::flush();
    return code;
}

void Application::afterFirstFrame(std::function<void()> work)
{
    if (!work)
        return;
    if (awaitingFirstFrame_)
        afterFirstFrame_.push_back(std::move(work));
    else
        dispatch::main(std::move(work));
}

void Application::firstFrameShown()
{
    if (!awaitingFirstFrame_)
        return;
    awaitingFirstFrame_ = false;
    keepLaunchPictures(Image::namedSoFar());
    // Posted: the frame being drawn reaches the screen first.
    for (auto& work : std::exchange(afterFirstFrame_, {}))
        dispatch::main(std::move(work));
}

void Application::resignActive()
{
    if (state_ != State::Active)
        return;
    state_ = State::Inactive;
    if (delegate_)
        delegate_->applicationWillResignActive(*this);
}

void Application::enterBackground()
{
    if (state_ == State::Background)
        return;
    if (state_ == State::Active)
        resignActive();
    state_ = State::Background;
    if (delegate_)
        delegate_->applicationDidEnterBackground(*this);
}

void Application::enterForeground()
{
    if (state_ != State::Background)
        return;
    state_ = State::Inactive;
    if (delegate_)
        delegate_->applicationWillEnterForeground(*this);
}

void Application::becomeActive()
{
    if (state_ == State::Active)
        return;
    if (state_ == State::Background)
        enterForeground();
    state_ = State::Active;
    if (delegate_)
        delegate_->applicationDidBecomeActive(*this);
}

void Application::terminate()
{
    if (delegate_)
        delegate_->applicationWillTerminate(*this);
}

void Application::setApplicationIconBadgeNumber(int number)
{
    badge_ = std::max(0, number);
}

Window* Application::keyWindow() const
{
    return Window::keyWindow();
}

bool Application::handleOpenURL(const QUrl& url, const QString& sourceApplication)
{
    if (!delegate_)
        return false;
    delegate_->applicationHandleOpenURL(*this, url);
    return delegate_->applicationOpenURL(*this, url, sourceApplication, Value());
}

void Application::presentLocalNotificationNow(const LocalNotification& notification)
{
    presented_.push_back(notification);
    if (notification.applicationIconBadgeNumber > 0)
        setApplicationIconBadgeNumber(notification.applicationIconBadgeNumber);
    // While the app is in front, the delegate gets the notification itself.
    if (delegate_ && state_ == State::Active)
        delegate_->applicationDidReceiveLocalNotification(*this, notification);
}

int Application::beginBackgroundTaskWithExpirationHandler(std::function<void()> handler)
{
    const int id = nextTask_++;
    tasks_.push_back(id);
    // The platform ends a background task after ten minutes.
    Timer::scheduled(600, false, [this, id, handler = std::move(handler)](Timer&) {
        if (std::find(tasks_.begin(), tasks_.end(), id) != tasks_.end() && handler)
            handler();
    });
    return id;
}

void Application::endBackgroundTask(int identifier)
{
    tasks_.erase(std::remove(tasks_.begin(), tasks_.end(), identifier), tasks_.end());
}

}  // namespace kit

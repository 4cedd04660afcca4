/*
 * Keeps one process-wide push state behind static functions and joins a PushChannel to the rest of
 * the app. Set-up records the server root under the mutex, then opens the channel on the main
 * thread. Channel events become notifications on the default NotificationCenter, while an incoming
 * payload is routed either there or to the installed taker. Badge changes travel the other way, as
 * HTTP posts to the same root. Shutdown clears the set-up before it closes the channel, after
 * which set-up can run again.
 */
#include "Push.h"

#include "PushChannel.h"
#include "PushMessage.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/net/HttpClient.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPointer>
#include <QUuid>

namespace kit {

namespace {

// The mutex guards the fields not marked as main thread only. It is not recursive, so code holding
// it must not call serverRoot() or registrationID(), which lock it themselves.
struct PushState {
    QMutex mutex;
    int types = 0;
    bool setUp = false;
    int badge = 0;
    QString serverRoot;
    QByteArray deviceToken;
    QPointer<PushChannel> channel;  // main thread only
    Push::NotificationTaker taker;  // main thread only
};

PushState& pushState()
{
    static PushState s;
    return s;
}

// Changing this key would give existing installs a new id, since the stored one would no longer be
// found.
const QString kRegistrationKey = QStringLiteral("kit.push.registrationID");

QString serverRoot()
{
    QMutexLocker lock(&pushState().mutex);
    return pushState().serverRoot;
}

// A payload that came on the channel, on the main thread.
void arrived(const Value& payload)
{
    const pushmessage::Route route = pushmessage::route(payload);
    switch (route.kind) {
    case pushmessage::Route::Kind::Custom:
        NotificationCenter::defaultCenter().post(Push::kNetworkDidReceiveMessage, Value(), payload);
        return;
    case pushmessage::Route::Kind::Dropped:
        logWarning(QStringLiteral("Push: dropped a notification: %1: %2")
                       .arg(route.problem, QString::fromUtf8(payload.toJson()).left(120)));
        return;
    case pushmessage::Route::Kind::Notification: break;
    }
    // An empty std::function tests false, so a payload that arrives before a taker is installed
    // ends in the log.
    if (const Push::NotificationTaker& taker = pushState().taker)
        taker(payload, route.badge);
    else
        logWarning(QStringLiteral("Push: a notification arrived with no application to take it"));
}

void openChannel()
{
    PushState& s = pushState();
    // The QPointer turns null once its channel is destroyed, so a live channel is kept and a
    // destroyed one can be replaced.
    if (s.channel || !QCoreApplication::instance())
        return;
    const QString id = Push::registrationID();
    // Parented to the application, so the channel goes with it at the end of the run; closed
    // while the application still stands, since closing its socket wakes the network's TLS
    // setup, which needs the application.
    auto* channel = new PushChannel(PushChannel::channelUrl(serverRoot(), id), QCoreApplication::instance());
    // The static initializer runs once per process, so reopening after a shutdown adds no second
    // routine. The routine looks up the channel when it runs, and deleting null does nothing.
    static const bool closedAtExit = [] {
        qAddPostRoutine([] { delete pushState().channel.data(); });
        return true;
    }();
    Q_UNUSED(closedAtExit);
    channel->onOpen = [id] {
        NotificationCenter& center = NotificationCenter::defaultCenter();
        center.post(Push::kNetworkDidSetup);
        center.post(Push::kNetworkDidRegister);
        center.post(Push::kNetworkDidLogin, Value(), Value::dictionary({{QStringLiteral("RegistrationID"), id}}));
    };
    channel->onClose = [](const QString&) { NotificationCenter::defaultCenter().post(Push::kNetworkDidClose); };
    channel->onError = [](const QString& error) {
        NotificationCenter::defaultCenter().post(Push::kServiceError, Value(),
                                                 Value::dictionary({{QStringLiteral("error"), error}}));
    };
    channel->onMessage = arrived;
    s.channel = channel;
    channel->open();
}

void tellServerBadge(int badge)
{
    const QString root = serverRoot();
    // The root is empty if shutdown() ran between setBadge()'s check and this read.
    if (root.isEmpty())
        return;
    HttpClient::make(root)->post(
        QStringLiteral("push/badge"),
        Value::dictionary({{QStringLiteral("rid"), Push::registrationID()}, {QStringLiteral("badge"), badge}}),
        [](const HttpResponse&) {},
        [badge](const Error& error) {
            logWarning(QStringLiteral("Push: the server did not take the badge %1: %2")
                           .arg(badge)
                           .arg(error.localizedDescription));
        });
}

}  // namespace

void Push::registerForRemoteNotificationTypes(int types, const Value&)
{
    QMutexLocker lock(&pushState().mutex);
    pushState().types = types;
}

void Push::setupWithOption(const Value& launchOptions, const QString& serverRoot)
{
    {
        QMutexLocker lock(&pushState().mutex);
        // Test and set share one lock, so of two simultaneous calls just one goes on to open the
        // channel.
        if (pushState().setUp)
            return;
        pushState().setUp = true;
        QString root = serverRoot;
        if (root.isEmpty())
            root = qEnvironmentVariable("QUVAN_API_ROOT");
        if (root.isEmpty())
            root = QString::fromLatin1(kDefaultServerRoot);
        pushState().serverRoot = root;
    }
    Q_UNUSED(launchOptions);
    // The lock is released by now, because openChannel() takes it again. From another thread the
    // opening is queued, so isSetUp() can be true before a channel exists.
    if (dispatch::isMainThread())
        openChannel();
    else
        dispatch::main(openChannel);
}

bool Push::isSetUp()
{
    QMutexLocker lock(&pushState().mutex);
    return pushState().setUp;
}

bool Push::isConnected()
{
    // The channel belongs to the main thread; elsewhere there is no safe look at it.
    if (!dispatch::isMainThread())
        return false;
    const PushChannel* channel = pushState().channel;
    return channel && channel->isOpen();
}

int Push::registeredTypes()
{
    QMutexLocker lock(&pushState().mutex);
    return pushState().types;
}

QString Push::registrationID()
{
    QMutexLocker lock(&pushState().mutex);
    SettingsFile& defaults = SettingsFile::standard();
    QString id = defaults.objectForKey(kRegistrationKey).toString();
    if (id.isEmpty()) {
        // Id128 gives 32 hex digits without braces or hyphens, of which the first 20 are kept.
        // Holding the lock from lookup to store gives two first callers the same id.
        id = QUuid::createUuid().toString(QUuid::Id128).left(20);
        defaults.setObject(Value(id), kRegistrationKey);
    }
    return id;
}

void Push::registerDeviceToken(const QByteArray& deviceToken)
{
    QMutexLocker lock(&pushState().mutex);
    pushState().deviceToken = deviceToken;
}

QByteArray Push::deviceToken()
{
    QMutexLocker lock(&pushState().mutex);
    return pushState().deviceToken;
}

void Push::setBadge(int badge)
{
    {
        QMutexLocker lock(&pushState().mutex);
        pushState().badge = badge;
        // Before set-up the badge is just stored, and setting up later does not send it.
        if (!pushState().setUp)
            return;
    }
    tellServerBadge(badge);
}

int Push::badge()
{
    QMutexLocker lock(&pushState().mutex);
    return pushState().badge;
}

// Writes the payload to the log and nothing more: neither the taker nor the badge is involved.
void Push::handleRemoteNotification(const Value& userInfo)
{
    log(QStringLiteral("Push: received %1").arg(QString::fromUtf8(userInfo.toJson())));
}

void Push::setNotificationTaker(NotificationTaker taker)
{
    pushState().taker = std::move(taker);
}

void Push::shutdown()
{
    auto close = [] {
        if (PushChannel* channel = pushState().channel) {
            channel->close();
            // Deletion is deferred because shutdown() may be called from one of the channel's own
            // handlers.
            channel->deleteLater();
        }
        // Cleared by hand, since the QPointer would still point at the channel until the deferred
        // deletion, and openChannel() would take it for a live one.
        pushState().channel = nullptr;
    };
    {
        QMutexLocker lock(&pushState().mutex);
        pushState().setUp = false;
        pushState().serverRoot.clear();
    }
    // The mutex must be free here: mainSync waits for the main thread, which may itself be waiting
    // for that mutex.
    if (dispatch::isMainThread())
        close();
    else
        dispatch::mainSync(close);
}

}  // namespace kit

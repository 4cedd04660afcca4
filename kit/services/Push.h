#pragma once

#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace kit {

// The push component: registration for remote notifications, set-up with the launch options,
// a registration id kept across runs, the badge it reports to the server, and the six
// notifications it posts on the app's NotificationCenter.
//
// Set-up opens the push channel of the registration id on the server (see PushChannel) and keeps
// it open. What arrives on it is handed over on the main thread: a payload with "aps" to the
// notification taker with its "badge" (kit::Application, which puts the badge on the icon when
// the app is not in front, as the system does, and hands the payload to its delegate's
// applicationDidReceiveRemoteNotification), any other JSON object as a custom message in
// kNetworkDidReceiveMessage's user info; anything else is logged and dropped. A notification
// shown while the app is in front is the UI's (NotificationBanner::showLocalNotification).
//
// Notifications: kNetworkDidSetup, kNetworkDidRegister and kNetworkDidLogin (user info
// {"RegistrationID": id}) each time the channel opens, in that order; kNetworkDidClose when it
// drops; kServiceError (user info {"error": text}) when it cannot be opened.
class Push {
public:
    // Notification names of the component's own events.
    static inline const QString kNetworkDidSetup = QStringLiteral("kJPFNetworkDidSetupNotification");
    static inline const QString kNetworkDidClose = QStringLiteral("kJPFNetworkDidCloseNotification");
    static inline const QString kNetworkDidRegister = QStringLiteral("kJPFNetworkDidRegisterNotification");
    static inline const QString kNetworkDidLogin = QStringLiteral("kJPFNetworkDidLoginNotification");
    static inline const QString kNetworkDidReceiveMessage = QStringLiteral("kJPFNetworkDidReceiveMessageNotification");
    static inline const QString kServiceError = QStringLiteral("kJPFServiceErrorNotification");

    static constexpr const char* kDefaultServerRoot = "http://127.0.0.1:8711/";

    // Types: badge 1, sound 2, alert 4.
    static void registerForRemoteNotificationTypes(int types, const Value& categories = Value());
    // Sets the component up once per run and opens the channel to the server at `serverRoot`
    // (the app's ApiServerRoot(); when empty, $QUVAN_API_ROOT, else kDefaultServerRoot).
    static void setupWithOption(const Value& launchOptions, const QString& serverRoot = QString());
    static bool isSetUp();
    // Whether the channel is open now (asked on the main thread; false elsewhere).
    static bool isConnected();
    static int registeredTypes();
    // The id the server sends pushes to; made on first use and kept for the install.
    static QString registrationID();
    static void registerDeviceToken(const QByteArray& deviceToken);
    static QByteArray deviceToken();
    // Keeps the badge and, once set up, tells the server (POST push/badge).
    static void setBadge(int badge);
    static int badge();
    static void handleRemoteNotification(const Value& userInfo);

    // Who takes a notification that came on the channel, on the main thread: the application
    // installs itself when it is first asked for. Without a taker a notification is logged and
    // dropped.
    using NotificationTaker = std::function<void(const Value& payload, std::optional<int> badge)>;
    static void setNotificationTaker(NotificationTaker taker);

    // Closes the channel and forgets the set-up (the registration id and badge stay), so that
    // the component can be set up again: at the end of the run, and between tests.
    static void shutdown();
};

}  // namespace kit

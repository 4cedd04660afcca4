#pragma once

#include "kit/foundation/Value.h"

#include <QString>

namespace kit {

// The push component: registration for remote notifications, set-up with the launch options,
// a registration id kept across runs, the badge it reports to the server, and the six
// notifications it posts on the app's NotificationCenter.
class Push {
public:
    // Notification names of the component's own events.
    static inline const QString kNetworkDidSetup = QStringLiteral("kJPFNetworkDidSetupNotification");
    static inline const QString kNetworkDidClose = QStringLiteral("kJPFNetworkDidCloseNotification");
    static inline const QString kNetworkDidRegister = QStringLiteral("kJPFNetworkDidRegisterNotification");
    static inline const QString kNetworkDidLogin = QStringLiteral("kJPFNetworkDidLoginNotification");
    static inline const QString kNetworkDidReceiveMessage = QStringLiteral("kJPFNetworkDidReceiveMessageNotification");
    static inline const QString kServiceError = QStringLiteral("kJPFServiceErrorNotification");

    // Types: badge 1, sound 2, alert 4.
    static void registerForRemoteNotificationTypes(int types, const Value& categories = Value());
    static void setupWithOption(const Value& launchOptions);
    static bool isSetUp();
    static int registeredTypes();
    // The id the server sends pushes to; made on first use and kept for the install.
    static QString registrationID();
    static void setBadge(int badge);
    static int badge();
    static void handleRemoteNotification(const Value& userInfo);
};

}  // namespace kit

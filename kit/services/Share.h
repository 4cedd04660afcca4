#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QUrl>

#include <vector>

namespace kit {

// The social sharing component: the platforms connected at start-up (WeChat, QQ/QZone, Sina
// Weibo, Tencent Weibo) and the URLs those apps hand back.
class Share {
public:
    enum class Platform { SinaWeibo, TencentWeibo, QZone, WeChat };
    struct Connection {
        Platform platform;
        QString appKey;
        QString appSecret;
        QString redirectUri;
    };

    static void connectSinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri);
    static void connectTencentWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri);
    static void connectQZone(const QString& appId, const QString& appKey);
    static void connectWeChat(const QString& appId, const QString& appSecret);
    static std::vector<Connection> connections();

    // A URL another app opened us with: the component's answer is whether it was one of its own.
    static bool handleOpenURL(const QUrl& url);
};

}  // namespace kit

#include "Share.h"

#include <QMutex>

namespace kit {

namespace {

struct State {
    QMutex mutex;
    std::vector<Share::Connection> connections;
};

State& state()
{
    static State s;
    return s;
}

void add(Share::Connection c)
{
    QMutexLocker lock(&state().mutex);
    for (auto& existing : state().connections) {
        if (existing.platform == c.platform) {
            existing = c;
            return;
        }
    }
    state().connections.push_back(std::move(c));
}

}  // namespace

void Share::connectSinaWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri)
{
    add({Platform::SinaWeibo, appKey, appSecret, redirectUri});
}

void Share::connectTencentWeibo(const QString& appKey, const QString& appSecret, const QString& redirectUri)
{
    add({Platform::TencentWeibo, appKey, appSecret, redirectUri});
}

void Share::connectQZone(const QString& appId, const QString& appKey)
{
    add({Platform::QZone, appId, appKey, QString()});
}

void Share::connectWeChat(const QString& appId, const QString& appSecret)
{
    add({Platform::WeChat, appId, appSecret, QString()});
}

std::vector<Share::Connection> Share::connections()
{
    QMutexLocker lock(&state().mutex);
    return state().connections;
}

bool Share::handleOpenURL(const QUrl& url)
{
    // The platforms' apps come back with their application ids as schemes.
    const QString scheme = url.scheme().toLower();
    QMutexLocker lock(&state().mutex);
    for (const auto& c : state().connections) {
        if (c.appKey.isEmpty())
            continue;
        if (scheme == c.appKey.toLower() || scheme.endsWith(c.appKey.toLower()))
            return true;
    }
    return false;
}

}  // namespace kit

/*
 * Keeps one process-wide list of connected platforms, with one entry for each, and tells whether
 * an incoming URL belongs to one of them. The connect calls fill the list through add and
 * handleOpenURL searches it, so a platform must be connected before its URLs arrive. One mutex
 * guards every access, and callers of connections get a copy.
 */
#include "Share.h"

#include <QMutex>

namespace kit {

namespace {

struct ShareState {
    QMutex mutex;
    std::vector<Share::Connection> connections;
};

ShareState& shareState()
{
    static ShareState s;
    return s;
}

void add(Share::Connection c)
{
    QMutexLocker lock(&shareState().mutex);
    for (auto& existing : shareState().connections) {
        if (existing.platform == c.platform) {
            existing = c;
            return;
        }
    }
    shareState().connections.push_back(std::move(c));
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
    // The id goes into appKey, the field handleOpenURL compares with the scheme.
    add({Platform::QZone, appId, appKey, QString()});
}

void Share::connectWeChat(const QString& appId, const QString& appSecret)
{
    add({Platform::WeChat, appId, appSecret, QString()});
}

std::vector<Share::Connection> Share::connections()
{
    QMutexLocker lock(&shareState().mutex);
    return shareState().connections;
}

bool Share::handleOpenURL(const QUrl& url)
{
    // The platforms' apps come back with their application ids as schemes.
    const QString scheme = url.scheme().toLower();
    QMutexLocker lock(&shareState().mutex);
    for (const auto& c : shareState().connections) {
        // Every string ends with an empty one, so an entry without a key would claim every URL.
        if (c.appKey.isEmpty())
            continue;
        // With the key Ab12, the schemes ab12 and xab12 both match.
        if (scheme == c.appKey.toLower() || scheme.endsWith(c.appKey.toLower()))
            return true;
    }
    return false;
}

}  // namespace kit

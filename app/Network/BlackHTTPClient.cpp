/*
 * Sets up the block layer's client with a JSON content type and a reply limit, and builds its
 * cookie from the `usercod` stored at the time of the call.
 */
#include "BlackHTTPClient.h"

#include "AppShell/Shell/ApiConfig.h"
#include "AppShell/Stores/UserDefaults.h"
#include "QVEndpoint.h"
#include "QVHttpClient.h"

BlackHTTPClient::BlackHTTPClient(const QString& baseAddress) : kit::HttpClient(baseAddress)
{
    setDefaultHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    // The block layer asks for pages and records only.
    setMaximumBodyBytes(QVEndpoint::kOrdinaryReplyBytes);
}

std::shared_ptr<BlackHTTPClient> BlackHTTPClient::sharedClient()
{
    // Initialised once, even if two threads come first together, so ApiServerRoot() is read only
    // then.
    static const std::shared_ptr<BlackHTTPClient> shared = std::make_shared<BlackHTTPClient>(ApiServerRoot());
    return shared;
}

QString BlackHTTPClient::currentSessionCookie()
{
    return QVHttpClient::sessionCookie(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::usercod));
}

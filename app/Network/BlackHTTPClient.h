#pragma once

#include "kit/net/HttpClient.h"

#include <memory>

// The one HTTP client of the block-based request layer, made on first use and kept for the
// life of the process. Its requests carry the session code stored at the moment each
// request is sent (not the one stored when the client was made, which a sign-in or any
// reply would make stale).
class BlackHTTPClient : public kit::HttpClient {
public:
    static std::shared_ptr<BlackHTTPClient> sharedClient();
    // "ASP.NET_SessionId=<the stored usercod>" (an empty code when none is stored).
    static QString currentSessionCookie();

    explicit BlackHTTPClient(const QString& baseAddress);
};

#pragma once

#include "ApiOutcome.h"
#include "ApiRequest.h"
#include "SessionStore.h"

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

// Everything an endpoint handler works with: the request, the caller's session and the data.
struct ApiCall {
    const ApiRequest& request;
    Session& session;
    SQLite::Database& db;
    SessionStore& sessions;

    enum class UserSource {
        Parameter,  // the request must name the user in `userid`
        ParameterOrSession,  // `userid`, or else the user the session is signed in as
    };
    // The user the request acts for, or nothing with the refusal to answer in `refusal`.
    std::optional<qint64> user(UserSource source, ApiOutcome* refusal) const;
};

}  // namespace quvan::server

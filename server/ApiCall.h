#pragma once

#include "ApiOutcome.h"
#include "ApiRequest.h"
#include "SessionStore.h"

#include "kit/foundation/TypedText.h"

#include <optional>
#include <utility>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace quvan::server {

class Analyst;

// A refusal raised by a route's checks (ApiCall::refuse and everything built on it). The server
// answers it as the route's outcome, so a route states what it needs in one line each and never
// hands a refusal on by hand. Anything the route wrote before stays, as with a returned refusal.
struct ApiRefusal {
    ApiOutcome outcome;
};

// Everything an endpoint handler works with: the request, the caller's session and the data.
struct ApiCall {
    const ApiRequest& request;
    Session& session;
    SQLite::Database& db;
    SessionStore& sessions;
    // The housekeeper's analyst, which answers delegations and questions later (none in a bare call).
    Analyst* analyst = nullptr;

    // Ends the route with a refusal carrying `message`.
    [[noreturn]] static void refuse(const QString& message);
    // The value, or the end of the route with a refusal carrying `message` when there is none.
    template <typename T>
    static T need(std::optional<T> value, const QString& message)
    {
        if (!value)
            refuse(message);
        return std::move(*value);
    }

    // A text the route keeps, as ApiRequest::text reads it. The route ends with "<what>含有无效字符"
    // when it holds a control character (kit::TypedText): line breaks pass only in free text.
    // Every endpoint that stores what people type reads it through here.
    QString storedText(const QString& key, const QString& what,
                       kit::TypedText::Lines lines = kit::TypedText::Lines::One) const;
    // Ends the route with kit::TypedText::notAPersonName() when `name` is not a person's name
    // (kit::TypedText::isPersonName). A buyer's name goes on what the sales office must honour, so
    // every route that keeps one judges it here, after its own checks of an empty or long name.
    static void needPersonName(const QString& name);

    // An id parameter: a positive decimal integer; nothing when missing or malformed.
    std::optional<qint64> id(const QString& key) const;
    // Loads what a statement selects by the id under `key`, bound as its first value (the other
    // values bound before), and answers the id, with the statement on its row. The route ends with
    // `missing` when the id is malformed or selects nothing.
    qint64 load(SQLite::Statement& statement, const QString& key, const QString& missing) const;

    // The user the request comes from, as the request itself proves it: the account its
    // credentials name (`username`, or the phone number, and the app's `password` hash), else the
    // user its session is signed in as (any of the session's recent codes, SessionStore). The
    // route ends with "登录已失效，请重新登录" for credentials that do not match (never falling back
    // to the session) and with "请先登录" for a request that proves nobody. A `userid` sent along
    // only selects among what the caller may see: naming anyone else ends the route with
    // `otherUser`.
    qint64 caller(const QString& otherUser = QStringLiteral("用户信息不符，请重新登录"));
    // The caller of a request that names one at all (a user name with its password, a signed-in
    // session or a `userid`), with caller()'s refusals; nothing for a request that names nobody
    // (a user name alone included), which sees what everybody may see.
    std::optional<qint64> callerIfNamed();
    // The user the request proves, without refusing: for what anybody may do and a signed-in
    // user's copy is kept with the account (feedback, bookings).
    std::optional<qint64> provenCaller();
    // "http://<the host the client asked for>", so that full addresses work from wherever the
    // server is reached. A Host header that is not a plain host and port is not echoed.
    QString siteRoot() const;
    // The user the session is signed in as, for the marks a page shows its viewer (`iscollect`).
    std::optional<qint64> viewer() const { return session.userId; }
};

}  // namespace quvan::server

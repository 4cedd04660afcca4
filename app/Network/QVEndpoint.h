#pragma once

#include "QVHttpClientDlegate.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// One endpoint operation of QVHttpClient as data: where it posts, which keys it sends and
// where each value comes from, where its session cookie comes from, how its reply is judged
// and which callback hears of it. The typed operations hand their arguments to
// QVHttpClient::send together with their row.
struct QVEndpoint {
    using Args = std::vector<kit::Value>;
    // Gives a parameter's value from the operation's arguments; nothing means the value is
    // missing, and the request cannot be built.
    using Source = std::function<kit::Value(const Args&)>;

    struct Key {
        QString name;
        Source value;
        // When set and false, the key is not sent at all.
        std::function<bool()> when = {};
    };

    enum Variant : unsigned {
        Usual = 0,
        NoRandomCode = 1u << 0,         // sends neither `i` nor `k`
        NoEchoCheck = 1u << 1,          // success reports (true, reply) whatever `i` holds
        ReplyOnMismatch = 1u << 2,      // success reports (echo matched, reply)
        NetworkErrorReply = 1u << 3,    // mismatch and failure report (false, {message: "请求超时"})
        MessageOnFailure = 1u << 4,     // failure reports (false, {message: "请求超时"})
        OtherFailureMessage = 1u << 5,  // failure reports (false, {message: "网络不佳"})
        MessageOnException = 1u << 6,   // a request that cannot be built reports (false, {message: "请求超时"})
        CommonParameters = 1u << 7,     // starts from generatePublicParameters()
        ReportEveryReply = 1u << 8,     // success reports (true, reply as parsed or nothing)
    };

    // Where a matching reply's text is kept for the screens to show before (or instead of) a
    // fresh answer, under the signed-in user's id and the full request address.
    enum class Cache {
        None,
        Always,                 // every matching reply (entity ComUrlDicModel)
        WhenImplemented,        // only when the delegate implements the callback
        FirstPageWhenImplemented,  // page 1 only, the delegation list's entity FundHouseDeleModel
    };

    QString operation;  // the operation's full name, as in "postLoginWithUserName:Password:WebSiteCode:Usercode:"
    QString path;       // joined to ApiBaseUrl as text, so a leading "/" gives "//" on the wire
    QVHttpClientDlegate::Callback callback;
    std::optional<Source> cookie;  // no value: no Cookie header at all
    unsigned variants = Usual;
    std::vector<Key> keys;
    std::optional<int> mergeArgument = {};     // a dictionary argument whose entries are all sent
    std::optional<int> callbackTypeArgument = {};  // the argument handed to a callback's `type`
    Cache cache = Cache::None;
    std::optional<int> pageArgument = {};  // for FirstPageWhenImplemented
};

// The sources the endpoint rows are written with.
namespace QVSource {

QVEndpoint::Source arg(int index);
QVEndpoint::Source literal(const kit::Value& value);
// A user default, nothing when absent (so its absence stops the request).
QVEndpoint::Source stored(const QString& key);
// A user default, the empty text when absent.
QVEndpoint::Source storedOrEmpty(const QString& key);
// A user default while "islogin" is true, the empty text otherwise (and when absent).
QVEndpoint::Source storedWhileLoggedIn(const QString& key);
// The `userid` of the stored sign-in data, nothing when there is none.
QVEndpoint::Source loginUserId();
// The same, but the empty text for a missing, null or empty id or the text "<nil>" / "nil".
QVEndpoint::Source loginUserIdOrEmpty();

bool isLoggedIn();

}  // namespace QVSource

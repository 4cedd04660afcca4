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
        NoRandomCode = 1u << 0,  // sends neither `i` nor `k`
        NoEchoCheck = 1u << 1,  // success reports (true, reply) whatever `i` holds
        ReplyOnMismatch = 1u << 2,  // success reports (echo matched, reply)
        NetworkErrorReply = 1u << 3,  // mismatch and failure report (false, {message: "请求超时"})
        MessageOnFailure = 1u << 4,  // failure reports (false, {message: "请求超时"})
        OtherFailureMessage = 1u << 5,  // failure reports (false, {message: "网络不佳"})
        MessageOnException = 1u << 6,  // a request that cannot be built reports (false, {message: "请求超时"})
        CommonParameters = 1u << 7,  // starts from generatePublicParameters()
        ReportEveryReply = 1u << 8,  // success reports (true, reply as parsed or nothing)
    };

    // Where a matching reply's text is kept for the screens to show before (or instead of) a
    // fresh answer, under the signed-in user's id and the full request address.
    enum class Cache {
        None,
        Always,  // every matching reply (entity ComUrlDicModel)
        WhenImplemented,  // only when the delegate implements the callback
        FirstPageWhenImplemented,  // page 1 only, the delegation list's entity FundHouseDeleModel
    };

    // The most bytes a reply's body may have. The transport refuses a longer one before it holds
    // it whole, and the callback hears of it as of no answer: a reply is as large as what it is
    // for (a page of rows, a record), never what a server happens to send.
    static constexpr qint64 kOrdinaryReplyBytes = 4 * 1024 * 1024;
    // The city data the start-up chain stores whole (cities, sites, districts, business circles).
    static constexpr qint64 kCityDataReplyBytes = 24 * 1024 * 1024;

    QString operation;  // the operation's full name, as in "postLoginWithUserName:Password:WebSiteCode:Usercode:"
    QString path;  // joined to ApiBaseUrl as text, so a leading "/" gives "//" on the wire
    QVHttpClientDlegate::Callback callback;
    std::optional<Source> cookie;  // no value: no Cookie header at all
    unsigned variants = Usual;
    std::vector<Key> keys;
    std::optional<int> mergeArgument = {};  // a dictionary argument whose entries are all sent
    std::optional<int> callbackTypeArgument = {};  // the argument handed to a callback's `type`
    Cache cache = Cache::None;
    std::optional<int> pageArgument = {};  // for FirstPageWhenImplemented
    qint64 replyBytes = kOrdinaryReplyBytes;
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

// An argument the server reads as a number: integers go out as their decimal text.
QVEndpoint::Source number(int index);
// An argument that may be missing: the empty text stands in for it.
QVEndpoint::Source argOrEmpty(int index);
// The stored session code, the empty text when none is stored.
QVEndpoint::Source storedCode();
// A user default while "islogin" is true, as stored (so a missing one stops the request); the
// empty text while signed out, without looking. Unlike storedWhileLoggedIn, which sends the
// empty text for a missing one.
QVEndpoint::Source requiredWhileLoggedIn(const QString& key);
// loginUserId() while "islogin" is true, the empty text while signed out.
QVEndpoint::Source loginUserIdWhileLoggedIn();
// loginUserIdOrEmpty() while "islogin" is true, the empty text while signed out.
QVEndpoint::Source loginUserIdOrEmptyWhileLoggedIn();

bool isLoggedIn();

}  // namespace QVSource

// The pieces the endpoint families build their rows from.
namespace QVRow {

using Keys = std::vector<QVEndpoint::Key>;

QString key(const char* name);

QVEndpoint row(const QString& operation, const QString& path, QVHttpClientDlegate::Callback callback,
               std::optional<QVEndpoint::Source> cookie, unsigned variants, Keys keys);
QVEndpoint row(const char* operation, const char* path, QVHttpClientDlegate::Callback callback,
               std::optional<QVEndpoint::Source> cookie, unsigned variants, Keys keys);
// The older operations that take the session code as their argument at `cookieArg` and report
// in the usual way.
QVEndpoint row(const char* operation, const char* path, QVHttpClientDlegate::Callback callback, int cookieArg,
               Keys keys);

// A detail looked up by id: user name, password, id and site code from the arguments, the
// session code from the fifth.
QVEndpoint callerIdRow(const char* operation, const char* path, QVHttpClientDlegate::Callback callback);

Keys joined(Keys first, const Keys& then);
// The stored user name, session code and password, the empty text for any that is missing.
Keys storedCredentials();

// The standard parameters (`apptype` "2", the stored credentials, `websitecode` "") and then the
// operation's own keys, with the stored session code as the cookie. With no code stored the
// cookie carries an empty one: the server reads any other text as a code it does not know.
QVEndpoint standardRow(const char* operation, const char* path, QVHttpClientDlegate::Callback callback, const Keys& own,
                       unsigned variants = QVEndpoint::MessageOnException);
// A standard row whose caller hands a dictionary (its one argument) whose entries may replace
// the standard ones.
QVEndpoint mergingRow(const char* operation, const char* path, QVHttpClientDlegate::Callback callback,
                      unsigned variants = QVEndpoint::MessageOnException);
// The caller's entries without `websitecode`, for a merging row whose empty site code must stand.
kit::Value withoutSiteCode(const kit::Value& dictionary);

}  // namespace QVRow

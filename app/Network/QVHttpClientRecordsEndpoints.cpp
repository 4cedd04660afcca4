/*
 * Each operation pairs a row, which names the operation, path, reply callback, cookie source and
 * request keys, with a method that hands the row and its arguments to sendRow. Arguments are
 * matched purely by position: S::arg(n) reads entry n, counted from 0, of the braced list in the
 * method, so list and row must change together. Rows with a fixed path are function-local statics,
 * built on the first call and then reused. They hold sources rather than values, so stored
 * credentials and arguments are not frozen into them.
 */
#include "QVHttpClientRecordsEndpoints.h"

#include "QVHttpClientCore.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
namespace S = QVSource;
using kit::Value;

using QVRow::key;

// Every row here reports in the usual way.
QVEndpoint row(const QString& operation, const QString& path, Callback callback, QVEndpoint::Source cookie,
               std::vector<Key> keys)
{
    return QVRow::row(operation, path, callback, std::move(cookie), QVEndpoint::Usual, std::move(keys));
}

// A source shared by several rows, not a user id read once. It is set up during static
// initialisation, while the rows copying it are built on first use; an operation called from
// another file's static initialiser could run before it is ready.
const QVEndpoint::Source signedInUserId = S::loginUserIdWhileLoggedIn();

// The session cookie of the signed-in operations: the stored code while signed in, else empty.
Value signedInCode(const QVEndpoint::Args& args)
{
    // Has the shape of a source itself, so rows name this function as their cookie without calling
    // it, and the sign-in state is looked up when the row's sources are evaluated.
    return S::storedWhileLoggedIn(UserDefaultKey::usercod)(args);
}

// The credentials the signed-in operations send around their own keys. Signed in, the stored
// values (a missing one stops the request); signed out, the empty text without looking.
std::vector<Key> signedInKeys(const std::vector<Key>& own)
{
    // The caller's own keys follow the user id. For the bill list the result is username,
    // password, userid, currentpage, pagesize, websitecode.
    std::vector<Key> keys = QVRow::joined({{key("username"), S::requiredWhileLoggedIn(UserDefaultKey::username)},
                                           {key("password"), S::requiredWhileLoggedIn(UserDefaultKey::password)},
                                           {key("userid"), signedInUserId}},
                                          own);
    // Added after the join so that it comes behind the operation's own keys. The methods using
    // this list take no site code, so a literal fills the key.
    keys.push_back({key("websitecode"), S::literal(QStringLiteral(""))});
    return keys;
}

// Builds rows whose credentials all come from the caller. The session code is used only as the
// cookie and gets no key. `paged` must agree with the method's argument list, because it decides
// where the site code and session code are looked for.
QVEndpoint callerCredentialsRow(const char* operation, const char* path, Callback callback, bool paged)
{
    std::vector<Key> keys = {{key("username"), S::arg(0)}, {key("password"), S::arg(1)}, {key("userid"), S::arg(2)}};
    // Paging takes positions 3 and 4 and pushes the rest back by two: the site code is then
    // argument 5 and the session code argument 6.
    if (paged) {
        keys.push_back({key("currentpage"), S::arg(3)});
        keys.push_back({key("pagesize"), S::arg(4)});
        keys.push_back({key("websitecode"), S::arg(5)});
        return row(operation, path, callback, S::arg(6), std::move(keys));
    }
    // Without paging the site code follows the user id directly as argument 3, and the session
    // code is argument 4, the last of five.
    keys.push_back({key("websitecode"), S::arg(3)});
    return row(operation, path, callback, S::arg(4), std::move(keys));
}

// The stored session code is used twice, as the cookie and as the `usercode` key. Only the page,
// page size and site code come from the method, as arguments 0 to 2.
const QVEndpoint& markHouseRow()
{
    static const QVEndpoint r =
        row("postMyMarkHouseWithCurrentpage:Pagesize:WebSiteCode:", "user/mycollection/newhouse",
            Callback::getMyMarkHouseWithStatus, S::stored(UserDefaultKey::usercod),
            {{key("username"), S::stored(UserDefaultKey::username)},
             {key("password"), S::stored(UserDefaultKey::password)},
             {key("usercode"), S::stored(UserDefaultKey::usercod)},
             {key("userid"), S::loginUserId()},
             {key("currentpage"), S::arg(0)},
             {key("pagesize"), S::arg(1)},
             {key("websitecode"), S::arg(2)}});
    return r;
}

// Draws on the same sources as the project collection, but `usercode` leads the key list here
// instead of following the password.
const QVEndpoint& markHousetypeRow()
{
    static const QVEndpoint r =
        row("postMyMarkHousetypeWithCurrentpage:Pagesize:WebSiteCode:", "user/mycollection/typehouse",
            Callback::getMyMarkHousetypeWithStatus, S::stored(UserDefaultKey::usercod),
            {{key("usercode"), S::stored(UserDefaultKey::usercod)},
             {key("username"), S::stored(UserDefaultKey::username)},
             {key("password"), S::stored(UserDefaultKey::password)},
             {key("userid"), S::loginUserId()},
             {key("currentpage"), S::arg(0)},
             {key("pagesize"), S::arg(1)},
             {key("websitecode"), S::arg(2)}});
    return r;
}

// Unlike the project and unit-type collections, this one has no `usercode` key; the stored session
// code travels only as the cookie.
const QVEndpoint& markRoomRow()
{
    static const QVEndpoint r = row("postMyMarkRoomWithCurrentpage:Pagesize:WebSiteCode:", "user/mycollection/room",
                                    Callback::getMyMarkRoomWithStatus, S::stored(UserDefaultKey::usercod),
                                    {{key("username"), S::stored(UserDefaultKey::username)},
                                     {key("password"), S::stored(UserDefaultKey::password)},
                                     {key("userid"), S::loginUserId()},
                                     {key("currentpage"), S::arg(0)},
                                     {key("pagesize"), S::arg(1)},
                                     {key("websitecode"), S::arg(2)}});
    return r;
}

// The `true` selects the paged layout, which needs all seven values that
// postMyMarkNewsWithUserName passes.
const QVEndpoint& markNewsRow()
{
    static const QVEndpoint r =
        callerCredentialsRow("postMyMarkNewsWithUserName:Password:Userid:Currentpage:Pagesize:WebSiteCode:Usercode:",
                             "user/mycollection/new", Callback::getMyMarkNewsWithStatus, true);
    return r;
}

const QVEndpoint& markActivityRow()
{
    static const QVEndpoint r = callerCredentialsRow(
        "postMyMarkActivityWithUserName:Password:Userid:Currentpage:Pagesize:WebSiteCode:Usercode:",
        "user/mycollection/activity", Callback::getMyMarkActivityWithStatus, true);
    return r;
}

// Shares the paged layout with news and activities, so a change to callerCredentialsRow's
// positions affects all three collections together.
const QVEndpoint& markFavorableRow()
{
    static const QVEndpoint r = callerCredentialsRow(
        "postMyMarkFavorableWithUserName:Password:Userid:Currentpage:Pagesize:WebSiteCode:Usercode:",
        "user/mycollection/favorable", Callback::getMyMarkFavorableWithStatus, true);
    return r;
}

// The `false` selects the five-argument layout. With `true`, the row would look for arguments 5
// and 6, which the wallet method does not pass.
const QVEndpoint& walletRow()
{
    static const QVEndpoint r =
        callerCredentialsRow("postMyWalletWithUserName:Password:Userid:WebSiteCode:Usercode:", "user/mywallet",
                             Callback::getMyWalletWithStatus, false);
    return r;
}

const QVEndpoint& inandoutRow()
{
    static const QVEndpoint r =
        callerCredentialsRow("postMyInandoutWithUserName:Password:Userid:WebSiteCode:Usercode:", "user/inandout",
                             Callback::getMyInandoutWithStatus, false);
    return r;
}

// The order list's tab to the server's state filter.
Value orderFilter(const QVEndpoint::Args& args)
{
    // Position 7 is the eighth value passed by postMyOdersWithUserName, which ties this function
    // to that one list. Only text is compared: "0" gives the empty text, "1" gives "2", and "2"
    // gives "1". A value that is not text, such as the number 0, also ends at "1".
    const Value type = S::arg(7)(args);
    const QString text = type.isString() ? type.toString() : QString();
    if (type.isString() && text == u"0")
        return QStringLiteral("");
    if (type.isString() && text == u"1")
        return QStringLiteral("2");
    return QStringLiteral("1");
}

// The `type` key names orderFilter itself as its source, so the tab is translated from each
// request's arguments although the row is built once. Argument 2, the caller's user id, is skipped
// in favour of the stored one, but still holds its place so that the later positions stay right.
const QVEndpoint& ordersRow()
{
    static const QVEndpoint r = row(
        "postMyOdersWithUserName:Password:Userid:Currentpage:Pagesize:WebSiteCode:Usercode:type:", "user/order/list",
        Callback::getMyOdersWithStatus, S::arg(6),
        {{key("username"), S::arg(0)},
         {key("password"), S::arg(1)},
         {key("userid"), S::loginUserId()},
         {key("type"), orderFilter},
         {key("currentpage"), S::arg(3)},
         {key("pagesize"), S::arg(4)},
         {key("websitecode"), S::arg(5)}});
    return r;
}

// The one path whose row is kept for reuse. The method compares the caller's path with this
// constant, and housebusRow builds from it, so the two cannot drift apart.
const QString kBusBookingsPath = QStringLiteral("user/housebus/list");

// The path is part of the row, so each different path needs a row of its own; a single static
// would keep the first path it was given for all later calls.
QVEndpoint housebusRowFor(const QString& path)
{
    // Without a path there is nowhere to post: the page key needs it, so the request cannot be built.
    const auto pageWithPath = [](const QVEndpoint::Args& args) {
        // Argument 2, the caller's path, is looked at only for this check and is not sent as a
        // key. When it is present, the page number from argument 0 passes through unchanged.
        return S::arg(2)(args).isAbsent() ? Value() : S::arg(0)(args);
    };
    return row(QStringLiteral("postMyHousebusWithCurrentpage:Pagesize:Url:"), path, Callback::getMyHousebusWithStatus,
               signedInCode, signedInKeys({{key("currentpage"), pageWithPath}, {key("pagesize"), S::arg(1)}}));
}

// Holds the row for kBusBookingsPath only; other paths go straight to housebusRowFor.
const QVEndpoint& housebusRow()
{
    static const QVEndpoint r = housebusRowFor(kBusBookingsPath);
    return r;
}

// Written out in full because signedInKeys would place `castid` after the user id. A change to the
// shared signed-in credentials therefore has to be repeated here.
const QVEndpoint& housebusShowRow()
{
    // The trip goes between the password and the user id.
    static const QVEndpoint r = row("postMyHousebusShowWithCastid:", "newhouse/housebus/show",
                                    Callback::getMyHousebusShowWithStatus, signedInCode,
                                    {{key("username"), S::requiredWhileLoggedIn(UserDefaultKey::username)},
                                     {key("password"), S::requiredWhileLoggedIn(UserDefaultKey::password)},
                                     {key("castid"), S::arg(0)},
                                     {key("userid"), signedInUserId},
                                     {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// The comment kind is argument 0, so the page and page size move to positions 1 and 2, unlike in
// the bill rows.
const QVEndpoint& comentsRow()
{
    static const QVEndpoint r =
        row("postMyComentsWithType:Currentpage:Pagesize:", "user/coment/list", Callback::getMyComentsWithStatus,
            signedInCode,
            signedInKeys({{key("type"), S::arg(0)}, {key("currentpage"), S::arg(1)}, {key("pagesize"), S::arg(2)}}));
    return r;
}

const QVEndpoint& billListRow()
{
    static const QVEndpoint r =
        row("postMyBillListWithCurrentpage:Pagesize:", "user/bill/list", Callback::getBillListWithStatus, signedInCode,
            signedInKeys({{key("currentpage"), S::arg(0)}, {key("pagesize"), S::arg(1)}}));
    return r;
}

// Takes the same keys and cookie as the bill list; the path and the callback set the two apart.
const QVEndpoint& billRecordRow()
{
    static const QVEndpoint r =
        row("postBillRecordWithCurrentpage:Pagesize:", "user/bill/record", Callback::getBillRecordWithStatus,
            signedInCode, signedInKeys({{key("currentpage"), S::arg(0)}, {key("pagesize"), S::arg(1)}}));
    return r;
}

// Builds both variants of one operation. They share the operation name, path and callback and
// differ only in whether `cashtype` is present.
QVEndpoint billApplyRowFor(bool cashOnly)
{
    QVEndpoint r =
        row("postBillApplyWithCurrentpage:Pagesize:carshType:", "user/bill/list", Callback::getBillApplyWithStatus,
            signedInCode, signedInKeys({{key("currentpage"), S::arg(0)}, {key("pagesize"), S::arg(1)}}));
    // Appended after signedInKeys has finished, so `cashtype` comes last, behind `websitecode`.
    // The row is still a local copy here, which is why its keys can be changed.
    if (cashOnly)
        r.keys.push_back({key("cashtype"), S::literal(1)});
    return r;
}

// Each variant has its own static because a row is fixed once built; one static shared by both
// would keep whichever flag came first.
const QVEndpoint& billApplyRow()
{
    static const QVEndpoint r = billApplyRowFor(true);
    return r;
}

const QVEndpoint& billApplyAllRow()
{
    static const QVEndpoint r = billApplyRowFor(false);
    return r;
}

// Uses QVRow::mergingRow instead of a key list, since the entries come from a dictionary that the
// caller supplies as argument 0.
const QVEndpoint& applyForAsingleRow()
{
    static const QVEndpoint r =
        QVRow::mergingRow("postApplyForAsingle:", "user/bill/apply", Callback::getApplyForAsingle);
    return r;
}

}  // namespace

void QVHttpClientRecordsEndpoints::postMyMarkHouseWithCurrentpage(int currentpage, int pagesize,
                                                                  const Value& webSiteCode)
{
    // The order must stay page, page size, site code, because the three stored-credential
    // collection rows read them as arguments 0, 1 and 2.
    sendRow(markHouseRow(), {currentpage, pagesize, webSiteCode});
}

void QVHttpClientRecordsEndpoints::postMyMarkHousetypeWithCurrentpage(int currentpage, int pagesize,
                                                                      const Value& webSiteCode)
{
    sendRow(markHousetypeRow(), {currentpage, pagesize, webSiteCode});
}

void QVHttpClientRecordsEndpoints::postMyMarkRoomWithCurrentpage(int currentpage, int pagesize,
                                                                 const Value& webSiteCode)
{
    sendRow(markRoomRow(), {currentpage, pagesize, webSiteCode});
}

void QVHttpClientRecordsEndpoints::postMyMarkNewsWithUserName(const Value& userName, const Value& password,
                                                              const Value& userid, int currentpage, int pagesize,
                                                              const Value& webSiteCode, const Value& usercode)
{
    // These seven values follow the paged layout of callerCredentialsRow; the session code at
    // position 6 becomes the cookie.
    sendRow(markNewsRow(), {userName, password, userid, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientRecordsEndpoints::postMyMarkActivityWithUserName(const Value& userName, const Value& password,
                                                                  const Value& userid, int currentpage, int pagesize,
                                                                  const Value& webSiteCode, const Value& usercode)
{
    sendRow(markActivityRow(), {userName, password, userid, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientRecordsEndpoints::postMyMarkFavorableWithUserName(const Value& userName, const Value& password,
                                                                   const Value& userid, int currentpage, int pagesize,
                                                                   const Value& webSiteCode, const Value& usercode)
{
    sendRow(markFavorableRow(), {userName, password, userid, currentpage, pagesize, webSiteCode, usercode});
}

void QVHttpClientRecordsEndpoints::postMyWalletWithUserName(const Value& userName, const Value& password,
                                                            const Value& userid, const Value& webSiteCode,
                                                            const Value& usercode)
{
    // Five values and no paging, so the site code sits at position 3 and the session code at 4.
    sendRow(walletRow(), {userName, password, userid, webSiteCode, usercode});
}

void QVHttpClientRecordsEndpoints::postMyInandoutWithUserName(const Value& userName, const Value& password,
                                                              const Value& userid, const Value& webSiteCode,
                                                              const Value& usercode)
{
    sendRow(inandoutRow(), {userName, password, userid, webSiteCode, usercode});
}

void QVHttpClientRecordsEndpoints::postMyOdersWithUserName(const Value& userName, const Value& password,
                                                           const Value& userid, int currentpage, int pagesize,
                                                           const Value& webSiteCode, const Value& usercode,
                                                           const Value& type)
{
    // `type` has to stay eighth, where orderFilter reads it, and `userid` must remain in the list
    // even though the row does not send it.
    sendRow(ordersRow(), {userName, password, userid, currentpage, pagesize, webSiteCode, usercode, type});
}

void QVHttpClientRecordsEndpoints::postMyHousebusWithCurrentpage(int currentpage, int pagesize, const Value& url)
{
    // A value that is not text is turned into its description to give the row a path. The original
    // `url` is still passed as an argument, so pageWithPath can tell an absent one from a real
    // path.
    const QString path = url.isString() ? url.toString() : url.description();
    // The usual path reuses the static row. Another one, such as "newhouse/housebus/list", gets a
    // row built for this call alone.
    if (path == kBusBookingsPath)
        sendRow(housebusRow(), {currentpage, pagesize, url});
    else
        sendRow(housebusRowFor(path), {currentpage, pagesize, url});
}

void QVHttpClientRecordsEndpoints::postMyHousebusShowWithCastid(const Value& castid)
{
    sendRow(housebusShowRow(), {castid});
}

void QVHttpClientRecordsEndpoints::postMyComentsWithType(int type, int currentpage, int pagesize)
{
    sendRow(comentsRow(), {type, currentpage, pagesize});
}

void QVHttpClientRecordsEndpoints::postMyBillListWithCurrentpage(int currentpage, int pagesize)
{
    sendRow(billListRow(), {currentpage, pagesize});
}

void QVHttpClientRecordsEndpoints::postBillRecordWithCurrentpage(int currentpage, int pagesize)
{
    sendRow(billRecordRow(), {currentpage, pagesize});
}

void QVHttpClientRecordsEndpoints::postBillApplyWithCurrentpage(int currentpage, int pagesize, qint64 carshType)
{
    // Any nonzero value, negative ones included, picks the row with `cashtype`. The value itself
    // is not sent: a `carshType` of 5 still goes out as `cashtype` 1.
    sendRow(carshType != 0 ? billApplyRow() : billApplyAllRow(), {currentpage, pagesize});
}

void QVHttpClientRecordsEndpoints::postApplyForAsingle(const Value& dictionary)
{
    // The caller's site code is taken out before the merge, because the caller's entries otherwise
    // override the standard ones.
    sendRow(applyForAsingleRow(), {QVRow::withoutSiteCode(dictionary)});
}

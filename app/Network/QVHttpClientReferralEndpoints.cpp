/*
 * Describes the referral, sharing and subscription requests as rows and sends them with each
 * method's arguments, matched by position through S::arg. Unlike the records operations, each row
 * picks its own failure-reporting flags. Several methods accept a user name and password that
 * their rows do not read, because those rows send the stored credentials while still using the
 * caller's session code as the cookie. The subscription list can also answer its delegate
 * directly, without sending a request.
 */
#include "QVHttpClientReferralEndpoints.h"

#include "QVHttpClientCore.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
namespace S = QVSource;
using kit::Value;

using QVRow::joined;
using QVRow::key;
using QVRow::row;
// The stored user name, session code and password of the newer operations.
using QVRow::storedCredentials;

// Arguments 0 and 1, the caller's name and password, are not read: storedCredentials supplies
// those keys. The cookie is the caller's session code, argument 5, whereas the credentials among
// the keys come from the store. The area, argument 7, is sent under the name `areakey`.
const QVEndpoint& custrecommendRow()
{
    static const QVEndpoint r =
        row("postCustrecommend:Password:PageIndex:PageSize:WebSiteCode:Usercode:Type:Areaid:htype:",
            "user/marketing/houses/list", Callback::getCustrecommendkWithStatus, S::arg(5),
            QVEndpoint::MessageOnFailure | QVEndpoint::MessageOnException,
            joined(joined({{key("apptype"), S::literal(QStringLiteral("2"))},
                           {key("type"), S::arg(6)},
                           {key("htype"), S::arg(8)},
                           {key("areakey"), S::arg(7)},
                           {key("pagesize"), S::arg(3)},
                           {key("currentpage"), S::arg(2)}},
                          storedCredentials()),
                   {{key("websitecode"), S::arg(4)}}));
    return r;
}

// The share list and the prize-share list: the credentials as given.
QVEndpoint shareListRow(const char* operation, const char* path, Callback callback)
{
    // Here the caller's name and password are sent, unlike in the recommendation rows. Argument 5,
    // the session code, serves both as the cookie and as the `usercode` key. Both lists rely on
    // the same six-value order.
    return row(operation, path, callback, S::arg(5), QVEndpoint::MessageOnException,
               {{key("apptype"), S::literal(QStringLiteral("2"))},
                {key("pagesize"), S::arg(3)},
                {key("currentpage"), S::arg(2)},
                {key("username"), S::arg(0)},
                {key("usercode"), S::arg(5)},
                {key("password"), S::arg(1)},
                {key("websitecode"), S::arg(4)}});
}

const QVEndpoint& myshareRow()
{
    static const QVEndpoint r = shareListRow(
        "postMyshare:Password:PageIndex:PageSize:WebSiteCode:Usercode:", "user/myshare/list", Callback::getMyshare);
    return r;
}

// Differs from the share list only in operation name, path and callback, so a change to the keys
// in shareListRow reaches both.
const QVEndpoint& prizeshareRow()
{
    static const QVEndpoint r =
        shareListRow("postprizeshare:Password:PageIndex:PageSize:WebSiteCode:Usercode:", "user/websiteshare/list",
                     Callback::getprizeshare);
    return r;
}

// The credentials come from the store, so the three arguments are just the page, page size and
// type. Unlike the other list rows here, it sends no `apptype` but does send a `userid`.
const QVEndpoint& billPrizeShareRow()
{
    // The session code has no stand-in of its own here; an empty cookie does when none is stored.
    static const QVEndpoint r = row("postBillPrizeShareWithPageIndex:PageSize:Type:", "user/myshare/bill",
                                    Callback::getBillPrizeShareWithStatus, S::storedOrEmpty(UserDefaultKey::usercod),
                                    QVEndpoint::MessageOnException,
                                    {{key("type"), S::arg(2)},
                                     {key("pagesize"), S::arg(1)},
                                     {key("currentpage"), S::arg(0)},
                                     {key("username"), S::stored(UserDefaultKey::username)},
                                     {key("usercode"), S::stored(UserDefaultKey::usercod)},
                                     {key("userid"), S::loginUserId()},
                                     {key("password"), S::stored(UserDefaultKey::password)},
                                     {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// Reads only arguments 2 to 5. The name and password at positions 0 and 1 give way to the stored
// ones, but they must stay in the list to keep the later positions right.
const QVEndpoint& myrecommendedRow()
{
    static const QVEndpoint r =
        row("postpMyrecommended:Password:PageIndex:PageSize:WebSiteCode:Usercode:", "user/myrecommend/list",
            Callback::getMyrecommended, S::arg(5), QVEndpoint::MessageOnException,
            joined(joined({{key("apptype"), S::literal(QStringLiteral("2"))},
                           {key("pagesize"), S::arg(3)},
                           {key("currentpage"), S::arg(2)}},
                          storedCredentials()),
                   {{key("websitecode"), S::arg(4)}}));
    return r;
}

// With no paging the positions close up: the site code is argument 2, the session code 3 and the
// record's id 4, sent under the key `id`.
const QVEndpoint& myrecommendedDetailRow()
{
    static const QVEndpoint r =
        row("postpMyrecommendedD:Password:WebSiteCode:Usercode:Cid:", "user/myrecommend/show",
            Callback::getMyrecommendedD, S::arg(3), QVEndpoint::MessageOnException,
            joined(joined({{key("apptype"), S::literal(QStringLiteral("2"))}}, storedCredentials()),
                   {{key("websitecode"), S::arg(2)}, {key("id"), S::arg(4)}}));
    return r;
}

// `htype` is fixed at "1", since the method offers no choice of kind. Of the four arguments only
// the site code and the session code are read.
const QVEndpoint& subscriptionRow()
{
    static const QVEndpoint r = row(
        "postSubscribereCommended:Password:WebSiteCode:Usercode:", "subhouse/list", Callback::getSubscribereCommended,
        S::arg(3), QVEndpoint::OtherFailureMessage | QVEndpoint::MessageOnException,
        joined(joined({{key("apptype"), S::literal(QStringLiteral("2"))}}, storedCredentials()),
               {{key("htype"), S::literal(QStringLiteral("1"))}, {key("websitecode"), S::arg(2)}}));
    return r;
}

const QVEndpoint& addRecommendationsRow()
{
    // The lambda lets the row be adjusted before it becomes const. It runs once, on the first
    // call.
    static const QVEndpoint r = [] {
        QVEndpoint merging = QVRow::mergingRow("postAddRecommendations:", "user/myrecommend/add",
                                               Callback::getAddRecommendations, QVEndpoint::ReplyOnMismatch);
        // Replaces the cookie source that mergingRow set. With this one, a missing session code
        // gives an empty cookie, as in the prize-share bill.
        merging.cookie = S::storedOrEmpty(UserDefaultKey::usercod);
        return merging;
    }();
    return r;
}

}  // namespace

void QVHttpClientReferralEndpoints::postCustrecommend(const Value& userName, const Value& password, int pageIndex,
                                                      int pageSize, const Value& webSiteCode, const Value& usercode,
                                                      const Value& type, const Value& areaid, const Value& htype)
{
    // Nine values in the order custrecommendRow expects; `type`, `areaid` and `htype` are
    // arguments 6, 7 and 8.
    sendRow(custrecommendRow(), {userName, password, pageIndex, pageSize, webSiteCode, usercode, type, areaid, htype});
}

void QVHttpClientReferralEndpoints::postMyshare(const Value& userName, const Value& password, int pageIndex,
                                                int pageSize, const Value& webSiteCode, const Value& usercode)
{
    sendRow(myshareRow(), {userName, password, pageIndex, pageSize, webSiteCode, usercode});
}

void QVHttpClientReferralEndpoints::postprizeshare(const Value& userName, const Value& password, int pageIndex,
                                                   int pageSize, const Value& webSiteCode, const Value& usercode)
{
    sendRow(prizeshareRow(), {userName, password, pageIndex, pageSize, webSiteCode, usercode});
}

void QVHttpClientReferralEndpoints::postBillPrizeShareWithPageIndex(int pageIndex, int pageSize, int type)
{
    // `type` comes last in this list although it is the first key in the row; the positions follow
    // the method's parameters, not the key order.
    sendRow(billPrizeShareRow(), {pageIndex, pageSize, type});
}

void QVHttpClientReferralEndpoints::postpMyrecommended(const Value& userName, const Value& password, int pageIndex,
                                                       int pageSize, const Value& webSiteCode, const Value& usercode)
{
    sendRow(myrecommendedRow(), {userName, password, pageIndex, pageSize, webSiteCode, usercode});
}

void QVHttpClientReferralEndpoints::postpMyrecommendedD(const Value& userName, const Value& password,
                                                        const Value& webSiteCode, const Value& usercode,
                                                        const Value& cid)
{
    // There are no page values between the password and the site code, so these positions do not
    // match those of postpMyrecommended.
    sendRow(myrecommendedDetailRow(), {userName, password, webSiteCode, usercode, cid});
}

void QVHttpClientReferralEndpoints::postSubscribereCommended(const Value& userName, const Value& password,
                                                             const Value& webSiteCode, const Value& usercode)
{
    // Looked up here as well as through the row's stored credentials, because the choice between
    // sending and answering locally has to be made before sendRow.
    const Value storedName = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username);
    // Both conditions must hold. A caller that passes a site code goes on to sendRow even when no
    // user name is stored, and so does one without a site code when a name is stored.
    if (webSiteCode.isAbsent() && storedName.isNothing()) {
        // Nobody has signed in on this device: say so rather than blame the network.
        auto* client = dynamic_cast<QVHttpClientCore*>(this);
        // The cast finds the client that this endpoint group is part of. If there is none, the
        // delegate is null and nothing is reported.
        const auto delegate = client ? client->delegate() : nullptr;
        // The callback is optional for a delegate, so it is checked first. The `false` and a
        // dictionary holding `message` stand in for a server's reply.
        if (delegate && delegate->implements(Callback::getSubscribereCommended))
            delegate->dispatch(Callback::getSubscribereCommended, false,
                               Value::dictionary({{QStringLiteral("message"), QStringLiteral("请登录...")}}));
        // Returns whether or not a delegate was told, so no request goes out in this case.
        return;
    }
    sendRow(subscriptionRow(), {userName, password, webSiteCode, usercode});
}

void QVHttpClientReferralEndpoints::postAddRecommendations(const Value& dictionary)
{
    // The dictionary is handed over whole. Unlike the withdrawal application, a `websitecode`
    // entry from the caller is not removed before the merge.
    sendRow(addRecommendationsRow(), {dictionary});
}

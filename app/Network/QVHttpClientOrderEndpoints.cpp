/*
 * Sends the coupon, order and payment requests by pairing a constant row with the arguments of one
 * call. A row holds the operation, path, callback, source of the session code, mode and
 * parameters; it is a function-local static, built at the first call and reused afterwards.
 * S::arg(n) counts from 0 and means an entry of the list that a public method hands to sendRow, so
 * a row and its method have to keep the same order. The coupon purchase and the two house payment
 * requests take credentials and session code from the caller; the others rely on the stored ones.
 */
#include "QVHttpClientOrderEndpoints.h"

#include "AppShell/Shell/ApiConfig.h"
#include "QVHttpClientCore.h"
#include "QVSiteSource.h"

#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Log.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
namespace S = QVSource;
using kit::Value;

using QVRow::key;
using QVRow::row;
using QVRow::standardRow;
// The stored session code as the cookie; with none stored, an empty code.
using QVSource::storedCode;

// The thirteen arguments are numbered 0 to 12. The first twelve become parameters in the order
// they come; the last, the caller's session code, stands in the row's session place and not among
// the parameters. For example `number` is the ninth argument, so it is S::arg(8).
const QVEndpoint& couponBuyRow()
{
    static const QVEndpoint r =
        row("postCouponBuyWithUserName:Password:Userid:Name:Tel:Ctype:Certificate:Fid:Number:Price:Cprive:WebSiteCode:"
            "Usercode:",
            "user/coupon/add", Callback::getCouponBuyWithStatus, S::arg(12), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("userid"), S::arg(2)},
             {key("name"), S::arg(3)},
             {key("tel"), S::arg(4)},
             {key("ctype"), S::arg(5)},
             {key("certificate"), S::arg(6)},
             {key("fid"), S::arg(7)},
             {key("number"), S::arg(8)},
             {key("price"), S::arg(9)},
             {key("cprive"), S::arg(10)},
             {key("websitecode"), S::arg(11)}});
    return r;
}

// Split like the coupon purchase: arguments 0 to 4 are parameters and argument 5, `usercode`, is
// the session code.
const QVEndpoint& housePayInfoRow()
{
    static const QVEndpoint r =
        row("postHousePayInfoWithUserName:Password:Userid:Rid:WebSiteCode:Usercode:", "user/payhouse/payadd",
            Callback::getHousePayInfoWithStatus, S::arg(5), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("userid"), S::arg(2)},
             {key("rid"), S::arg(3)},
             {key("websitecode"), S::arg(4)}});
    return r;
}

// Arguments 0 (`userName`) and 12 (`favorable`) have no key but still hold their places in the
// list, so `subratio` is 11 and `paytype` is 13. Taking `favorable` out of the call would shift
// the later numbers: `totalprice`, S::arg(15), would then pick up the site code.
const QVEndpoint& housePayRow()
{
    static const QVEndpoint r =
        row("postHousePayWithUserName:Password:Userid:Username:Rid:Sex:Ctype:Certificate:Tel:Address:Subtype:Subratio:"
            "Favorable:Paytype:Actives:Totalprice:WebSiteCode:Usercode:",
            "user/payhouse/add", Callback::getHousePayWithStatus, S::arg(17), QVEndpoint::Usual,
            {{key("username"), S::arg(3)},
             {key("password"), S::arg(1)},
             {key("userid"), S::arg(2)},
             {key("rid"), S::arg(4)},
             {key("sex"), S::arg(5)},
             {key("ctype"), S::arg(6)},
             {key("certificate"), S::arg(7)},
             {key("tel"), S::arg(8)},
             {key("address"), S::arg(9)},
             {key("subtype"), S::arg(10)},
             {key("subratio"), S::arg(11)},
             {key("paytype"), S::arg(13)},
             {key("actives"), S::arg(14)},
             {key("totalprice"), S::arg(15)},
             {key("websitecode"), S::arg(16)}});
    return r;
}

// The lambda lets the row be completed before it becomes const: the merge is set on a local object
// after row() returns, and the static takes the finished result. The initializer runs once, so
// later calls get the same row.
const QVEndpoint& bayNumRow()
{
    static const QVEndpoint r = [] {
        QVEndpoint merging = row("postBayNumOrderWithBayId:", "user/mycoupon/number",
                                 Callback::getBayNumOrderWithStatus, storedCode(), QVEndpoint::ReplyOnMismatch,
                                 {{key("apptype"), S::literal(QStringLiteral("2"))},
                                  {key("username"), S::storedOrEmpty(UserDefaultKey::username)},
                                  {key("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)},
                                  {key("password"), S::storedOrEmpty(UserDefaultKey::password)}});
        // Index 0 is the `form` that postBayNumOrderWithBayId passes as its single argument. None
        // of the keys above reads it through S::arg; its entries reach the request through this
        // merge.
        merging.mergeArgument = 0;
        return merging;
    }();
    return r;
}

// The offer is argument 0 and goes as `id`; the site is argument 1 and goes as `wid`, though `wid`
// is listed first. Argument 6, `sex`, is accepted but not read, because its key has a fixed text.
// It must stay in the list so that `address` remains S::arg(7) and `equipment` S::arg(8).
const QVEndpoint& favoriteOrderRow()
{
    static const QVEndpoint r =
        row("postFavoriteOrderWithBayId:wid:name:tel:ctype:idnumber:sex:address:equipment:", "user/mycoupon/favour",
            Callback::getFavoriteOrderWithStatus, storedCode(), QVEndpoint::ReplyOnMismatch,
            {{key("wid"), S::arg(1)},
             {key("id"), S::arg(0)},
             {key("name"), S::arg(2)},
             {key("tel"), S::arg(3)},
             {key("ctype"), S::arg(4)},
             {key("idnumber"), S::arg(5)},
             {key("sex"), S::literal(QStringLiteral(""))},
             {key("address"), S::arg(7)},
             {key("equipment"), S::arg(8)},
             {key("username"), S::stored(UserDefaultKey::username)},
             {key("password"), S::stored(UserDefaultKey::password)},
             {key("websitecode"), S::literal(QStringLiteral(""))},
             {key("userid"), S::loginUserId()}});
    return r;
}

// Numbered like the coupon order up to argument 8, but here `sex` is sent from argument 6 and
// `paytype` follows as argument 9. There is no `websitecode` key, so neither row can stand in for
// the other.
const QVEndpoint& secondKillOrderRow()
{
    static const QVEndpoint r =
        row("postSecondKillOrderWithBayId:wid:name:tel:ctype:idnumber:sex:address:equipment:paytype:",
            "user/mycoupon/skill", Callback::getSecondKillOrderWithStatus, storedCode(), QVEndpoint::ReplyOnMismatch,
            {{key("wid"), S::arg(1)},
             {key("id"), S::arg(0)},
             {key("name"), S::arg(2)},
             {key("tel"), S::arg(3)},
             {key("ctype"), S::arg(4)},
             {key("idnumber"), S::arg(5)},
             {key("sex"), S::arg(6)},
             {key("address"), S::arg(7)},
             {key("equipment"), S::arg(8)},
             {key("paytype"), S::arg(9)},
             {key("username"), S::stored(UserDefaultKey::username)},
             {key("password"), S::stored(UserDefaultKey::password)},
             {key("userid"), S::loginUserId()}});
    return r;
}

// The order id is the single argument; user name, password, user id and session code are sources
// that look up the stored login.
const QVEndpoint& orderDetailRow()
{
    static const QVEndpoint r = row("postOrderDetaileWithData:", "user/order/show", Callback::getOrderDetailWithStatus,
                                    storedCode(), QVEndpoint::ReplyOnMismatch,
                                    {{key("orderid"), S::arg(0)},
                                     {key("username"), S::stored(UserDefaultKey::username)},
                                     {key("password"), S::stored(UserDefaultKey::password)},
                                     {key("userid"), S::loginUserId()}});
    return r;
}

const QVEndpoint& alipayOrderRow()
{
    static const QVEndpoint r = row("postAlipayOrderWithData:", "alipay/pay", Callback::getAlipayOrderInfoWithStatus,
                                    storedCode(), QVEndpoint::ReplyOnMismatch, {{key("orderid"), S::arg(0)}});
    return r;
}

// Returns by value and keeps no static of its own, because its two callers differ in the path: a
// static here would be built with the path of whichever call came first and keep it for both. Each
// caller holds its own row instead.
QVEndpoint availableFavsRowFor(const char* path)
{
    QVEndpoint r = standardRow("postAvailablefavs:hid:type:", path, Callback::getAvailablefavs,
                               {{key("htype"), S::arg(0)}, {key("hid"), S::arg(1)}});
    // Argument 2 is `type`. It picks the path in postAvailablefavs and is handed on to the
    // callback, but it is not one of the two keys added above.
    r.callbackTypeArgument = 2;
    return r;
}

const QVEndpoint& availableFavsRow()
{
    static const QVEndpoint r = availableFavsRowFor("/user/mycoupon/availablefavs");
    return r;
}

const QVEndpoint& groupFavsRow()
{
    static const QVEndpoint r = availableFavsRowFor("/user/mycoupon/group");
    return r;
}

// The single argument is the whole dictionary, so there are no S::arg numbers to keep in step
// here, and a new form field needs no change to the row.
const QVEndpoint& submitOrdersRow()
{
    static const QVEndpoint r =
        QVRow::mergingRow("postSubmitOrders:", "/user/mycoupon/house", Callback::getSubmitOrders);
    return r;
}

// Written out as a QVEndpoint and not through standardRow, so that just these two parameters are
// listed. The braces fill operation, path, callback, session code, mode and keys by position. With
// no code stored, the `usercod` parameter still goes, as the empty text.
const QVEndpoint& updateOrderStateRow()
{
    static const QVEndpoint r{
        QStringLiteral("postUpdateOrderState:"),
        QStringLiteral("alipay/update"),
        Callback::getUpdateOrderState,
        S::stored(UserDefaultKey::usercod),
        QVEndpoint::MessageOnException,
        {{key("usercod"), S::storedOrEmpty(UserDefaultKey::usercod)}, {key("keyword"), S::arg(0)}}};
    return r;
}

}  // namespace

// The list repeats the parameter order exactly, as couponBuyRow() finds `ctype` at 5 and
// `usercode` at 12 by counting in it. A parameter added in the middle means renumbering the later
// S::arg entries of the row.
void QVHttpClientOrderEndpoints::postCouponBuyWithUserName(const Value& userName, const Value& password,
                                                           const Value& userid, const Value& name, const Value& tel,
                                                           int ctype, const Value& certificate, const Value& fid,
                                                           int number, int price, int cprive, const Value& webSiteCode,
                                                           const Value& usercode)
{
    sendRow(
        couponBuyRow(),
        {userName, password, userid, name, tel, ctype, certificate, fid, number, price, cprive, webSiteCode, usercode});
}

void QVHttpClientOrderEndpoints::postHousePayInfoWithUserName(const Value& userName, const Value& password,
                                                              const Value& userid, const Value& rid,
                                                              const Value& webSiteCode, const Value& usercode)
{
    sendRow(housePayInfoRow(), {userName, password, userid, rid, webSiteCode, usercode});
}

// `userName` and `username` differ only in case but are two arguments: the row does not read the
// first, at 0, and sends the second, at 3.
void QVHttpClientOrderEndpoints::postHousePayWithUserName(const Value& userName, const Value& password,
                                                          const Value& userid, const Value& username, const Value& rid,
                                                          int sex, int ctype, const Value& certificate,
                                                          const Value& tel, const Value& address, int subtype,
                                                          int subratio, const Value& favorable, int paytype,
                                                          const Value& actives, int totalprice,
                                                          const Value& webSiteCode, const Value& usercode)
{
    sendRow(housePayRow(),
            {userName, password, userid, username, rid, sex, ctype, certificate, tel, address, subtype, subratio,
             favorable, paytype, actives, totalprice, webSiteCode, usercode});
}

void QVHttpClientOrderEndpoints::postBayNumOrderWithBayId(const Value& form)
{
    sendRow(bayNumRow(), {form});
}

void QVHttpClientOrderEndpoints::postFavoriteOrderWithBayId(const Value& bayId, const Value& wid, const Value& name,
                                                            const Value& tel, int ctype, const Value& idnumber,
                                                            const Value& sex, const Value& address,
                                                            const Value& equipment)
{
    sendRow(favoriteOrderRow(), {bayId, wid, name, tel, ctype, idnumber, sex, address, equipment});
}

// `sex` is an int here where the coupon order takes a Value, and `paytype` has to stay last to be
// S::arg(9).
void QVHttpClientOrderEndpoints::postSecondKillOrderWithBayId(const Value& bayId, const Value& wid, const Value& name,
                                                              const Value& tel, int ctype, const Value& idnumber,
                                                              int sex, const Value& address, const Value& equipment,
                                                              int paytype)
{
    sendRow(secondKillOrderRow(), {bayId, wid, name, tel, ctype, idnumber, sex, address, equipment, paytype});
}

void QVHttpClientOrderEndpoints::postOrderDetaileWithData(const Value& orderid)
{
    // The path is taken from the row, so the logged address follows a change of the endpoint. The
    // order id is not part of the line.
    kit::log(QStringLiteral("order detail: %1").arg(ApiBaseUrl() + orderDetailRow().path));
    sendRow(orderDetailRow(), {orderid});
}

void QVHttpClientOrderEndpoints::postAlipayOrderWithData(const Value& orderid)
{
    sendRow(alipayOrderRow(), {orderid});
}

void QVHttpClientOrderEndpoints::postAvailablefavs(const Value& htype, const Value& hid, const Value& type)
{
    // The test is for the text "1". A number 1 is not a string, so it fails isString() and takes
    // the group path, as does other text such as "2".
    const bool availableFavs = type.isString() && type.toString() == u"1";
    // Both rows number the arguments alike, so one list serves either choice; `type` has to stay
    // third for the callback.
    sendRow(availableFavs ? availableFavsRow() : groupFavsRow(), {htype, hid, type});
}

void QVHttpClientOrderEndpoints::postSubmitOrders(const Value& dictionary)
{
    sendRow(submitOrdersRow(), {dictionary});
}

void QVHttpClientOrderEndpoints::postUpdateOrderState(const Value& keyword)
{
    sendRow(updateOrderStateRow(), {keyword});
}

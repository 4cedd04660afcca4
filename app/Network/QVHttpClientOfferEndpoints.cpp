/*
 * Describes the coupon, seckill, group-purchase, sharing, subhouse and sign-up requests as rows
 * and sends them through sendRow. The offer lists choose between two rows at call time, depending
 * on whether a project id was given; the other operations have one fixed row. Rows refer to the
 * caller's arguments by position, so a method's argument list and its row have to be changed
 * together. They are built at the first call and reused, since they hold no values of a single
 * call.
 */
#include "QVHttpClientOfferEndpoints.h"

#include "QVHttpClientCore.h"

#include "AppShell/Stores/UserDefaults.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
using Key = QVEndpoint::Key;
namespace S = QVSource;
using kit::Value;

using QVRow::key;
using QVRow::row;
using QVSource::argOrEmpty;

// The three offer lists share their keys; only the path and the way failures report differ.
QVEndpoint listRow(const char* operation, const char* path, Callback callback, unsigned variants)
{
    // The arguments arrive as user name, password, page, page size, site code, session code,
    // `hid`, `htype`, at positions 0 to 7. The session code at 5 becomes the cookie and is not
    // among the keys. For page 2 of 10 entries, position 2 gives `currentpage` 2 and position 3
    // gives `pagesize` 10.
    return row(operation, path, callback, S::arg(5), variants,
               {{key("username"), S::arg(0)},
                {key("password"), S::arg(1)},
                {key("hid"), argOrEmpty(6)},
                {key("htype"), argOrEmpty(7)},
                {key("currentpage"), S::arg(2)},
                {key("pagesize"), S::arg(3)},
                {key("websitecode"), S::arg(4)}});
}

// The three detail requests differ in name, path and callback only, so the shared builder supplies
// their keys and cookie. It relies on one argument order: user name, password, id, site code,
// session code.
const auto detailRow = QVRow::callerIdRow;

// The operation name is shared by the general and the project row of a list, so both count as the
// same operation whichever path is used.
const char* const kCouponList =
    "postCouponListWithUserName:Password:Currentpage:Pagesize:WebSiteCode:Usercode:hid:htype:";
const char* const kSeckillList =
    "postSeckillListWithUserName:Password:Currentpage:Pagesize:WebSiteCode:Usercode:hid:htype:";
const char* const kGrouppurchaseList =
    "postGrouppurchaseListWithUserName:Password:Currentpage:Pagesize:WebSiteCode:Usercode:hid:htype:";

// Used when no project id is given. The keys `hid` and `htype` still belong to the row; argOrEmpty
// stands in the empty text for an absent one.
const QVEndpoint& couponListRow()
{
    static const QVEndpoint r =
        listRow(kCouponList, "coupon/list", Callback::getCouponListWithStatus, QVEndpoint::MessageOnFailure);
    return r;
}

// Reports to the same callback as the general coupon list, so a delegate cannot tell from the
// callback which of the two lists answered.
const QVEndpoint& projectCouponListRow()
{
    static const QVEndpoint r =
        listRow(kCouponList, "/newhouse/coupon/list", Callback::getCouponListWithStatus, QVEndpoint::MessageOnFailure);
    return r;
}

const QVEndpoint& seckillListRow()
{
    static const QVEndpoint r =
        listRow(kSeckillList, "seckill/list", Callback::getSeckillListWithStatus, QVEndpoint::MessageOnFailure);
    return r;
}

// Differs from the general seckill list in its path alone; the keys, callback and failure variant
// are the same.
const QVEndpoint& projectSeckillListRow()
{
    static const QVEndpoint r = listRow(kSeckillList, "newhouse/seckill/list", Callback::getSeckillListWithStatus,
                                        QVEndpoint::MessageOnFailure);
    return r;
}

// The group-purchase lists use MessageOnException where the coupon and seckill lists use
// MessageOnFailure, so their delegates are not told of failures in the same way.
const QVEndpoint& grouppurchaseListRow()
{
    static const QVEndpoint r = listRow(kGrouppurchaseList, "grouppurchase/list",
                                        Callback::getGrouppurchaseListWithStatus, QVEndpoint::MessageOnException);
    return r;
}

// Must keep the same variant as the general list, because both report to one callback and a
// delegate would otherwise meet two kinds of failure report there.
const QVEndpoint& projectGrouppurchaseListRow()
{
    static const QVEndpoint r = listRow(kGrouppurchaseList, "newhouse/grouppurchase/list",
                                        Callback::getGrouppurchaseListWithStatus, QVEndpoint::MessageOnException);
    return r;
}

// The id is the caller's `cId`, third in the argument list as the shared detail builder expects.
const QVEndpoint& couponDetailRow()
{
    static const QVEndpoint r =
        detailRow("postCouponDetailWithUserName:Password:CId:WebSiteCode:Usercode:", "coupon/show",
                  Callback::getCouponDetailWithStatus);
    return r;
}

const QVEndpoint& seckillDetailRow()
{
    static const QVEndpoint r =
        detailRow("postSeckillDetailWithUserName:Password:SId:WebSiteCode:Usercode:", "seckill/show",
                  Callback::getSeckillDetailWithStatus);
    return r;
}

// Takes the same variants as the other two details, since the builder is given none; the
// group-purchase lists' different failure variant does not carry over to it.
const QVEndpoint& grouppurchaseDetailRow()
{
    static const QVEndpoint r =
        detailRow("postGrouppurchaseDetailWithUserName:Password:GId:WebSiteCode:Usercode:", "grouppurchase/show",
                  Callback::getGrouppurchaseDetailWithStatus);
    return r;
}

// The stored session code is used twice, as the cookie and as the key `usercode`, with the empty
// text when none is stored. The user name at position 0 is read by no key, so `sid` is argument 1
// and `userid` argument 2.
const QVEndpoint& shareSuccessRow()
{
    static const QVEndpoint r =
        row("postShareSuccessWithUserName:sid:userid:", "user/myshare/sharerecord", Callback::getShareSuccessWithStatus,
            S::storedOrEmpty(UserDefaultKey::usercod), QVEndpoint::MessageOnFailure,
            {{key("usercode"), S::storedOrEmpty(UserDefaultKey::usercod)},
             {key("sid"), S::arg(1)},
             {key("userid"), S::arg(2)}});
    return r;
}

// The session code is argument 3 here and serves as the cookie only.
const QVEndpoint& subhouseListRow()
{
    static const QVEndpoint r =
        row("postSubhouseListWithUserName:Password:Websitecode:Usercode:", "subhouse/list",
            Callback::getSubhouseListWithStatus, S::arg(3), QVEndpoint::Usual,
            {{key("username"), S::arg(0)}, {key("password"), S::arg(1)}, {key("websitecode"), S::arg(2)}});
    return r;
}

// The search key takes position 2, which moves the site code to 3 and the session code to 4, one
// further than in the plain subhouse list. Copying a key between the two rows means adjusting its
// index.
const QVEndpoint& subhouseSearchRow()
{
    static const QVEndpoint r =
        row("postSubhouseSearchWithUserName:Password:Searchkey:Websitecode:Usercode:", "subhouse/seach",
            Callback::getSubhouseSearchWithStatus, S::arg(4), QVEndpoint::Usual,
            {{key("username"), S::arg(0)},
             {key("password"), S::arg(1)},
             {key("searchkey"), S::arg(2)},
             {key("websitecode"), S::arg(3)}});
    return r;
}

// No keys are listed: the request's own parameters come from the dictionary that postToSignUp
// passes as the single argument.
const QVEndpoint& toSignUpRow()
{
    static const QVEndpoint r =
        QVRow::mergingRow("postToSignUp:", "newhouse/grouppurchase/enroll", Callback::getToSignUp);
    return r;
}

}  // namespace

// The path follows `hid` alone: present (even as the empty text) lists one project's offers.
void QVHttpClientOfferEndpoints::postCouponListWithUserName(const Value& userName, const Value& password,
                                                            int currentpage, int pagesize, const Value& webSiteCode,
                                                            const Value& usercode, const Value& hid, const Value& htype)
{
    // The same eight values go to either row, because both are built by listRow and read the same
    // positions.
    sendRow(hid.isAbsent() ? couponListRow() : projectCouponListRow(),
            {userName, password, currentpage, pagesize, webSiteCode, usercode, hid, htype});
}

void QVHttpClientOfferEndpoints::postSeckillListWithUserName(const Value& userName, const Value& password,
                                                             int currentpage, int pagesize, const Value& webSiteCode,
                                                             const Value& usercode, const Value& hid,
                                                             const Value& htype)
{
    // With `hid` "12" this asks "newhouse/seckill/list", and with `hid` absent "seckill/list". An
    // empty text is not absent, so it also selects the project path.
    sendRow(hid.isAbsent() ? seckillListRow() : projectSeckillListRow(),
            {userName, password, currentpage, pagesize, webSiteCode, usercode, hid, htype});
}

void QVHttpClientOfferEndpoints::postGrouppurchaseListWithUserName(const Value& userName, const Value& password,
                                                                   int currentpage, int pagesize,
                                                                   const Value& webSiteCode, const Value& usercode,
                                                                   const Value& hid, const Value& htype)
{
    // A caller that wants the general list has to pass an absent value for `hid`, not an empty
    // text.
    sendRow(hid.isAbsent() ? grouppurchaseListRow() : projectGrouppurchaseListRow(),
            {userName, password, currentpage, pagesize, webSiteCode, usercode, hid, htype});
}

void QVHttpClientOfferEndpoints::postCouponDetailWithUserName(const Value& userName, const Value& password,
                                                              const Value& cId, const Value& webSiteCode,
                                                              const Value& usercode)
{
    // The order is fixed by the shared detail builder, not by a row in this file, so it cannot be
    // changed for one detail alone.
    sendRow(couponDetailRow(), {userName, password, cId, webSiteCode, usercode});
}

void QVHttpClientOfferEndpoints::postSeckillDetailWithUserName(const Value& userName, const Value& password,
                                                               const Value& sId, const Value& webSiteCode,
                                                               const Value& usercode)
{
    sendRow(seckillDetailRow(), {userName, password, sId, webSiteCode, usercode});
}

void QVHttpClientOfferEndpoints::postGrouppurchaseDetailWithUserName(const Value& userName, const Value& password,
                                                                     const Value& gId, const Value& webSiteCode,
                                                                     const Value& usercode)
{
    sendRow(grouppurchaseDetailRow(), {userName, password, gId, webSiteCode, usercode});
}

void QVHttpClientOfferEndpoints::postShareSuccessWithUserName(const Value& userName, const Value& sid,
                                                              const Value& userid)
{
    // The user name is passed on only to keep `sid` and `userid` at positions 1 and 2.
    sendRow(shareSuccessRow(), {userName, sid, userid});
}

void QVHttpClientOfferEndpoints::postSubhouseListWithUserName(const Value& userName, const Value& password,
                                                              const Value& websitecode, const Value& usercode)
{
    sendRow(subhouseListRow(), {userName, password, websitecode, usercode});
}

void QVHttpClientOfferEndpoints::postSubhouseSearchWithUserName(const Value& userName, const Value& password,
                                                                const Value& searchkey, const Value& websitecode,
                                                                const Value& usercode)
{
    // The search key sits between the password and the site code, matching the indices in
    // subhouseSearchRow.
    sendRow(subhouseSearchRow(), {userName, password, searchkey, websitecode, usercode});
}

void QVHttpClientOfferEndpoints::postToSignUp(const Value& dictionary)
{
    // The site code is taken out of the dictionary before the row sees it, so a site code supplied
    // by the caller does not reach the request through this argument.
    sendRow(toSignUpRow(), {QVRow::withoutSiteCode(dictionary)});
}

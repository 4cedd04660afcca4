#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The collection, wallet, order, comment, bill and bus-booking endpoints of QVHttpClient: the
// signed-in user's own records.
//
// The credentials come from one of three places, fixed per operation: the caller (news, activity
// and offer collections, wallet, income and expense), the stored sign-in always (project, unit-type
// and room collections: a missing stored value stops the request), or the stored sign-in while
// "islogin" holds (bus bookings, trip, comments, bills, withdrawal records and items: signed out
// they go as empty texts, with an empty session cookie).
class QVHttpClientRecordsEndpoints : protected virtual QVEndpointFamily {
public:
    // "user/mycollection/newhouse", ".../typehouse" (both with the stored code as `usercode`) and
    // ".../room".
    void postMyMarkHouseWithCurrentpage(int currentpage, int pagesize, const kit::Value& webSiteCode);
    void postMyMarkHousetypeWithCurrentpage(int currentpage, int pagesize, const kit::Value& webSiteCode);
    void postMyMarkRoomWithCurrentpage(int currentpage, int pagesize, const kit::Value& webSiteCode);
    // "user/mycollection/new", ".../activity", ".../favorable" (no callers).
    void postMyMarkNewsWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                    int currentpage, int pagesize, const kit::Value& webSiteCode,
                                    const kit::Value& usercode);
    void postMyMarkActivityWithUserName(const kit::Value& userName, const kit::Value& password,
                                        const kit::Value& userid, int currentpage, int pagesize,
                                        const kit::Value& webSiteCode, const kit::Value& usercode);
    void postMyMarkFavorableWithUserName(const kit::Value& userName, const kit::Value& password,
                                         const kit::Value& userid, int currentpage, int pagesize,
                                         const kit::Value& webSiteCode, const kit::Value& usercode);
    // "user/mywallet" and "user/inandout" (no callers).
    void postMyWalletWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                  const kit::Value& webSiteCode, const kit::Value& usercode);
    void postMyInandoutWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                    const kit::Value& webSiteCode, const kit::Value& usercode);
    // "user/order/list". The user id is always the stored one (the argument is not sent); `type`
    // "0" asks for every order (sent as the empty text), "1" for the paid ones (sent as "2") and
    // anything else for the unpaid ones (sent as "1").
    void postMyOdersWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                 int currentpage, int pagesize, const kit::Value& webSiteCode,
                                 const kit::Value& usercode, const kit::Value& type);
    // The bus bookings at the caller's path ("user/housebus/list" or "newhouse/housebus/list").
    void postMyHousebusWithCurrentpage(int currentpage, int pagesize, const kit::Value& url);
    // "newhouse/housebus/show": one trip.
    void postMyHousebusShowWithCastid(const kit::Value& castid);
    // "user/coment/list": the user's comments of a kind (1 projects, 2 unit types).
    void postMyComentsWithType(int type, int currentpage, int pagesize);
    // "user/bill/list" and "user/bill/record" (the withdrawal records).
    void postMyBillListWithCurrentpage(int currentpage, int pagesize);
    void postBillRecordWithCurrentpage(int currentpage, int pagesize);
    // The bill items a withdrawal can take: the bill list, with `cashtype` 1 unless `carshType`
    // is 0.
    void postBillApplyWithCurrentpage(int currentpage, int pagesize, qint64 carshType);
    // "user/bill/apply", the withdrawal application: the standard parameters (`apptype` "2", the
    // stored credentials or empty texts, `websitecode` "") with the caller's entries over them,
    // but `websitecode` stays ""; the stored session code as the cookie.
    void postApplyForAsingle(const kit::Value& dictionary);
};

#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The offer list and detail, share record and subscription project endpoints of QVHttpClient.
//
// Pages travel as decimal numbers, counting from 1; every other argument is sent as the caller
// gives it. The credentials and the session code come from the caller.
class QVHttpClientOfferEndpoints : protected virtual QVEndpointFamily {
public:
    // The three offer lists. With a `hid` (any text, the empty one included) they list one
    // project's offers ("/newhouse/coupon/list", "newhouse/seckill/list",
    // "newhouse/grouppurchase/list"), without one the city's ("coupon/list", "seckill/list",
    // "grouppurchase/list"); a missing `hid` or `htype` goes as the empty text. A transport
    // failure of the coupon and flash-sale lists reports {message: "请求超时"}; a group-purchase
    // list that cannot be built reports the same at once.
    void postCouponListWithUserName(const kit::Value& userName, const kit::Value& password, int currentpage,
                                    int pagesize, const kit::Value& webSiteCode, const kit::Value& usercode,
                                    const kit::Value& hid, const kit::Value& htype);
    void postSeckillListWithUserName(const kit::Value& userName, const kit::Value& password, int currentpage,
                                     int pagesize, const kit::Value& webSiteCode, const kit::Value& usercode,
                                     const kit::Value& hid, const kit::Value& htype);
    void postGrouppurchaseListWithUserName(const kit::Value& userName, const kit::Value& password, int currentpage,
                                           int pagesize, const kit::Value& webSiteCode, const kit::Value& usercode,
                                           const kit::Value& hid, const kit::Value& htype);
    // "coupon/show", "seckill/show", "grouppurchase/show" (no callers).
    void postCouponDetailWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& cId,
                                      const kit::Value& webSiteCode, const kit::Value& usercode);
    void postSeckillDetailWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& sId,
                                       const kit::Value& webSiteCode, const kit::Value& usercode);
    void postGrouppurchaseDetailWithUserName(const kit::Value& userName, const kit::Value& password,
                                             const kit::Value& gId, const kit::Value& webSiteCode,
                                             const kit::Value& usercode);
    // "user/myshare/sharerecord": the sharer `userid` shared the activity `sid`. The session goes
    // as the stored session code (cookie and `usercode`); the user name the caller hands over is
    // not a session code and is not sent. A transport failure reports {message: "请求超时"}.
    void postShareSuccessWithUserName(const kit::Value& userName, const kit::Value& sid, const kit::Value& userid);
    // "subhouse/list" and "subhouse/seach" (no callers).
    void postSubhouseListWithUserName(const kit::Value& userName, const kit::Value& password,
                                      const kit::Value& websitecode, const kit::Value& usercode);
    void postSubhouseSearchWithUserName(const kit::Value& userName, const kit::Value& password,
                                        const kit::Value& searchkey, const kit::Value& websitecode,
                                        const kit::Value& usercode);
    // "newhouse/grouppurchase/enroll": the standard parameters (`apptype` "2", the stored
    // credentials or empty texts, `websitecode` "") with the caller's entries over them, but
    // `websitecode` stays ""; the stored session code as the cookie. A request that cannot be built
    // reports {message: "请求超时"} at once.
    void postToSignUp(const kit::Value& dictionary);
};

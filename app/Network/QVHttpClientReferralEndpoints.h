#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The referral, share and subscription-list endpoints of QVHttpClient (the keyword search of the
// results page lives with the other search operations).
//
// These send `apptype` "2" (all but the share-reward bill). Where a comment says "stored", the
// user name, session code and password come from the user defaults, the empty text standing in
// for a missing one, and the user name and password arguments are not sent. Pages and page
// sizes travel as decimal numbers.
class QVHttpClientReferralEndpoints : protected virtual QVEndpointFamily {
public:
    // "user/marketing/houses/list": the projects open to customer referral, by `type`, `areakey`
    // (the area id) and `htype`; stored credentials. A failure and a request that cannot be built
    // both report {message: "请求超时"}.
    void postCustrecommend(const kit::Value& userName, const kit::Value& password, int pageIndex, int pageSize,
                           const kit::Value& webSiteCode, const kit::Value& usercode, const kit::Value& type,
                           const kit::Value& areaid, const kit::Value& htype);
    // "user/myshare/list": the user's shares, with the given name and password; the session code
    // goes as the cookie and as `usercode`.
    void postMyshare(const kit::Value& userName, const kit::Value& password, int pageIndex, int pageSize,
                     const kit::Value& webSiteCode, const kit::Value& usercode);
    // "user/websiteshare/list": the prize-share activities, sent as the share list.
    void postprizeshare(const kit::Value& userName, const kit::Value& password, int pageIndex, int pageSize,
                        const kit::Value& webSiteCode, const kit::Value& usercode);
    // "user/myshare/bill": the share rewards of a `type`; everything else comes from the user
    // defaults, the signed-in user's id included (without one nothing is sent).
    void postBillPrizeShareWithPageIndex(int pageIndex, int pageSize, int type);
    // "user/myrecommend/list": the customers the user referred; stored credentials.
    void postpMyrecommended(const kit::Value& userName, const kit::Value& password, int pageIndex, int pageSize,
                            const kit::Value& webSiteCode, const kit::Value& usercode);
    // "user/myrecommend/show": one referred customer, `id` = `cid`; stored credentials.
    void postpMyrecommendedD(const kit::Value& userName, const kit::Value& password, const kit::Value& webSiteCode,
                             const kit::Value& usercode, const kit::Value& cid);
    // "subhouse/list": the residential projects open to room subscription; stored credentials. A
    // failure reports {message: "网络不佳"}; a request that cannot be built reports {message:
    // "请求超时"}, or {message: "请登录..."} while no user name is stored.
    void postSubscribereCommended(const kit::Value& userName, const kit::Value& password, const kit::Value& webSiteCode,
                                  const kit::Value& usercode);
    // "user/myrecommend/add": a customer referred, the caller's entries over the standard
    // parameters (`apptype` "2", the stored credentials or empty texts, `websitecode` ""), the
    // stored session code (or an empty one) as the cookie. A reply to another request still
    // reaches the callback (with a false status); one that cannot be built reports nothing with it.
    void postAddRecommendations(const kit::Value& dictionary);
};

#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The coupon, order and payment endpoints of QVHttpClient.
//
// The order forms share one vocabulary: `id` the offer, `wid` the site, `name` and `tel` the buyer,
// `ctype` the certificate type, `idnumber` its number, `sex`, `address`, `equipment` the device,
// `paytype` (1 online, 2 offline), `orderid` an order the server made. Integer arguments travel as
// decimal numbers. The operations of the ordering screens hand a reply to another request to
// their callback too, with a false status.
class QVHttpClientOrderEndpoints : protected virtual QVEndpointFamily {
public:
    // "user/coupon/add", "user/payhouse/payadd" and "user/payhouse/add" (no callers).
    void postCouponBuyWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                   const kit::Value& name, const kit::Value& tel, int ctype,
                                   const kit::Value& certificate, const kit::Value& fid, int number, int price,
                                   int cprive, const kit::Value& webSiteCode, const kit::Value& usercode);
    void postHousePayInfoWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                      const kit::Value& rid, const kit::Value& webSiteCode, const kit::Value& usercode);
    // `username` is the fourth argument (the buyer's name); the first and `favorable` are not sent.
    void postHousePayWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                  const kit::Value& username, const kit::Value& rid, int sex, int ctype,
                                  const kit::Value& certificate, const kit::Value& tel, const kit::Value& address,
                                  int subtype, int subratio, const kit::Value& favorable, int paytype,
                                  const kit::Value& actives, int totalprice, const kit::Value& webSiteCode,
                                  const kit::Value& usercode);
    // "user/mycoupon/number": the room-number booking. The caller's entries go after the standard
    // ones (`apptype` "2" and the stored `username`, `usercod`, `password` or empty texts) and
    // replace them; `i` and `k` stay the client's.
    void postBayNumOrderWithBayId(const kit::Value& form);
    // "user/mycoupon/favour": the coupon order. `sex` goes as the empty text (the coupon form
    // asks for none); `websitecode` too.
    void postFavoriteOrderWithBayId(const kit::Value& bayId, const kit::Value& wid, const kit::Value& name,
                                    const kit::Value& tel, int ctype, const kit::Value& idnumber, const kit::Value& sex,
                                    const kit::Value& address, const kit::Value& equipment);
    // "user/mycoupon/skill": the flash-sale order.
    void postSecondKillOrderWithBayId(const kit::Value& bayId, const kit::Value& wid, const kit::Value& name,
                                      const kit::Value& tel, int ctype, const kit::Value& idnumber, int sex,
                                      const kit::Value& address, const kit::Value& equipment, int paytype);
    // "user/order/show": one order of the stored user; the address goes to the log first.
    void postOrderDetaileWithData(const kit::Value& orderid);
    // "alipay/pay": the payment order text for an order; only the session cookie names the buyer.
    void postAlipayOrderWithData(const kit::Value& orderid);

    // These send the standard parameters (`apptype` "2", the stored `username`, `usercod` and
    // `password` or empty texts, `websitecode` ""), with the stored session code as the cookie; one
    // that cannot be built reports {message: "请求超时"} at once.
    // "/user/mycoupon/availablefavs" for the type "1", else "/user/mycoupon/group": the coupons an
    // order can use; the callback gets the type as a number.
    void postAvailablefavs(const kit::Value& htype, const kit::Value& hid, const kit::Value& type);
    // "/user/mycoupon/house": the caller's entries may replace the standard ones.
    void postSubmitOrders(const kit::Value& dictionary);
    // "alipay/update": only `usercod` and `keyword`.
    void postUpdateOrderState(const kit::Value& keyword);
};

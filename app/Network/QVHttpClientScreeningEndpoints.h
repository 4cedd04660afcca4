#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The screening, building, room, order and referral endpoints of QVHttpClient.
//
// They send the standard parameters (`apptype` "2", the stored `username`, `usercod` and
// `password` or empty texts, `websitecode` ""), with the stored session code as the cookie. A
// request that cannot be built reports {message: "请求超时"} at once, except the referral, which
// reports nothing with it.
class QVHttpClientScreeningEndpoints : protected virtual QVEndpointFamily {
public:
    // "newhouse/list": stores the list choice under `BuildingDishScreening` first; signed out, the
    // credentials go as empty texts; `websitecode` "cd"; a missing area key goes as "0", missing
    // price and feature keys as empty texts.
    void postGetBuildingScreening(const kit::Value& areakey, const kit::Value& pricekey, const kit::Value& featurekey,
                                  int pageIndex, int pageSize, const kit::Value& htype,
                                  const kit::Value& buildingDishScreening, const kit::Value& ispoop);
    // "/newhouse/room/distribute" (no caller).
    void postGetHousingDistribution(const kit::Value& hid, const kit::Value& htype);
    // "newhouse/dynamic/buildingdistributioncontrol": the unit types, buildings and units of a project.
    void postGetBuildingDistributionControl(const kit::Value& hid);
    // "newhouse/dynamic/housesforsource": the floors of a unit; a unit type of "0" (all) is left out.
    void postGetBuildingRoomControl(const kit::Value& apartmentId, const kit::Value& floorbuildingsid,
                                    const kit::Value& floorunitid);
    // "/newhouse/housetype/bydong" (no caller).
    void postBuildingDoorModel(const kit::Value& id, const kit::Value& htype, const kit::Value& hid);
    // "/user/mycoupon/availablefavs" for the type "1", else "/user/mycoupon/group"; the callback
    // gets the type as a number.
    void postAvailablefavs(const kit::Value& htype, const kit::Value& hid, const kit::Value& type);
    // "/user/mycoupon/house": the caller's entries may replace the standard ones.
    void postSubmitOrders(const kit::Value& dictionary);
    // "user/bill/apply": the caller's entries, but `websitecode` stays "".
    void postApplyForAsingle(const kit::Value& dictionary);
    // "alipay/update": only `usercod` and `keyword`.
    void postUpdateOrderState(const kit::Value& keyword);
    // "newhouse/grouppurchase/enroll": as the withdrawal application.
    void postToSignUp(const kit::Value& dictionary);
    // "user/myrecommend/add": a reply to another request still reaches the callback (with a false
    // status).
    void postAddRecommendations(const kit::Value& dictionary);
};

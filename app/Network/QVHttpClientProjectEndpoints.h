#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The project, favourite, comparison, dynamics and rating endpoints of QVHttpClient.
//
// Integer arguments (kinds, favourite types, pages, scores) travel as decimal numbers; every
// other argument is sent as the caller gives it. A favourite's `type` names what `hid` points to:
// 1 a project, 2 a unit type, 3 a room.
class QVHttpClientProjectEndpoints : protected virtual QVEndpointFamily {
public:
    // "user/favorable/count" (no caller).
    void postMyMarksCountWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& userid,
                                      const kit::Value& webSiteCode, const kit::Value& usercode);
    // "index/new" (no caller).
    void postRecomNewsWithUserName(const kit::Value& userName, const kit::Value& password,
                                   const kit::Value& webSiteCode, const kit::Value& usercode);
    // "newhouse/list" with the stored credentials and `currentPage`/`pageSize`; the given user
    // name and password are not used (no caller).
    void postNewHouseListWithUserName(const kit::Value& userName, const kit::Value& password, int pageIndex,
                                      int pageSize, const kit::Value& webSiteCode, const kit::Value& usercode,
                                      const kit::Value& htype);
    // "newhouse/recommend": always residential, no site code.
    void postNewHouseRecommendsWithUserName(const kit::Value& userName, const kit::Value& password,
                                            const kit::Value& webSiteCode, const kit::Value& usercode);
    // "newhouse/show", the project page's detail.
    void postHouseDetailWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& hid,
                                     const kit::Value& webSiteCode, const kit::Value& usercode, int htype);
    // "collect/add" with the common parameters.
    void postFavoriteHouseWithHid(const kit::Value& hid, int htype, int type);
    // "collect/cancel" with the stored credentials, none of which may be missing.
    void posCancelCollectHouseTypeWithHid(const kit::Value& hid, int htype, int type);
    // "/newhouse/contrast/show"; a kind of 0 or above 3 is sent as 1.
    void postHouseContrastWithHid(const kit::Value& hid, int htype);
    void postDynamicListWithHid(const kit::Value& hid, int currentPage, int pageSize, int htype);
    // "newhouse/dynamic/show" (no caller).
    void postDynamicDetailWithDId(const kit::Value& dId);
    // "newhouse/mark": the five scores as `total`, `planning`, `mating`, `traffic`, `environment`.
    void postStarRatingWithHid(const kit::Value& hid, int htype, int total, int housetype, int mating, int traffic,
                               int environment);
    // The offers of one project (no callers).
    void postHouseCouponListWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& hid,
                                         int currentpage, int pagesize, const kit::Value& webSiteCode,
                                         const kit::Value& usercode);
    void postHouseCouponDetailWithUserName(const kit::Value& userName, const kit::Value& password,
                                           const kit::Value& cId, const kit::Value& webSiteCode,
                                           const kit::Value& usercode);
    void postHouseSeckillListWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& hid,
                                          int currentpage, int pagesize, const kit::Value& webSiteCode,
                                          const kit::Value& usercode);
    void postHouseSeckillDetailWithUserName(const kit::Value& userName, const kit::Value& password,
                                            const kit::Value& sId, const kit::Value& webSiteCode,
                                            const kit::Value& usercode);
    void postHouseGrouppurchaseListWithUserName(const kit::Value& userName, const kit::Value& password,
                                                const kit::Value& hid, int currentpage, int pagesize,
                                                const kit::Value& webSiteCode, const kit::Value& usercode);
    void postHouseGrouppurchaseDetailWithUserName(const kit::Value& userName, const kit::Value& password,
                                                  const kit::Value& gId, const kit::Value& webSiteCode,
                                                  const kit::Value& usercode);
};

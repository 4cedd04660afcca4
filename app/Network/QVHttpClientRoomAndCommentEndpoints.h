#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The comment, unit-type, room, viewing-bus, search and map endpoints of QVHttpClient.
//
// Integer arguments (kinds, pages, the new-or-remaining flag) travel as decimal numbers; every
// other argument is sent as the caller gives it.
class QVHttpClientRoomAndCommentEndpoints : protected virtual QVEndpointFamily {
public:
    // Posts to `urlString` with the common parameters. The id goes as `id` for a unit-type comment
    // ("newhouse/housetype/add") and as `hid` for any other path; `equipment` is the device model.
    void postHouseCommentAddWithHid(const kit::Value& hid, const kit::Value& content, int htype,
                                    const kit::Value& urlString);
    // Posts to `urlString`. The id goes as `hid` for "newhouse/comment/list" and as `id` for any
    // other path; every credential is the stored one or the empty text.
    void postHouseCommentListWithHid(const kit::Value& hid, int htype, int currentpage, int pagesize,
                                     const kit::Value& urlString);
    // "newhouse/housetype/list" (no caller).
    void postHousetypeListWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& hid,
                                       const kit::Value& webSiteCode, const kit::Value& usercode);
    // "newhouse/baseinfo"; `equipment` is the platform's model name.
    void postHouseBasicInfoWithHid(const kit::Value& hid, int htype);
    // "newhouse/housetype/show" for the unit type `hid`.
    void postHousetypeDetailWithHid(const kit::Value& hid, int htype);
    // "newhouse/housetype/distribute" (no caller).
    void postHouseDistributeWithHid(const kit::Value& hid);
    // "newhouse/housetype/add" (no caller).
    void postHousetypeCommentAddWithUserName(const kit::Value& userName, const kit::Value& password,
                                             const kit::Value& tid, const kit::Value& content, const kit::Value& userid,
                                             const kit::Value& equipment, const kit::Value& webSiteCode,
                                             const kit::Value& usercode);
    // "newhouse/room/show" with the stored credentials and code (the given ones are not used); a
    // failure or a reply to another request reports {message: "请求超时"}.
    void postRoomDetailWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& rid,
                                    const kit::Value& webSiteCode, const kit::Value& usercode);
    // "newhouse/room/collect" (no caller).
    void postRoomCollectWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& rid,
                                     const kit::Value& userid, const kit::Value& webSiteCode,
                                     const kit::Value& usercode);
    // "newhouse/housebus/list" (no caller).
    void postHousebusListWithUserName(const kit::Value& userName, const kit::Value& password, int currentpage,
                                      int pagesize, const kit::Value& websitecode, const kit::Value& usercode);
    // "newhouse/housebus/apply" for a trip; `number` is the integer value of the text.
    void postHousebusApplyWithCastid(const kit::Value& castid, const kit::Value& name, const kit::Value& tel,
                                     const kit::Value& number);
    // "newhouse/housebus/apply" without a trip: a person's name and telephone.
    void postHousebusAddWithUserName(const kit::Value& userName, const kit::Value& tel);
    // "newhouse/seach/list" and "newhouse/seach" (no callers).
    void postSearchListWithUserName(const kit::Value& userName, const kit::Value& password, int housetype,
                                    int currentpage, int pagesize, const kit::Value& websitecode,
                                    const kit::Value& usercode);
    void postSearchWithUserName(const kit::Value& userName, const kit::Value& password, int housetype, int currentpage,
                                int pagesize, const kit::Value& searchkey, const kit::Value& areakey,
                                const kit::Value& pricekey, const kit::Value& featurekey, const kit::Value& websitecode,
                                const kit::Value& usercode);
    // "/subhouse/seach", the keyword search of the results page: the given user name and password
    // are not sent (the stored ones go, or empty texts), the session code goes as the cookie.
    void postSearch(const kit::Value& userName, const kit::Value& password, int pageIndex, int pageSize,
                    const kit::Value& webSiteCode, const kit::Value& usercode, const kit::Value& searchkey, int htype);
    // "newhouse/map" with the common parameters; the given user name, password and site code
    // are not used.
    void postMapFinderWithUserName(const kit::Value& userName, const kit::Value& password, int housetype, int isNew,
                                   const kit::Value& websitecode, const kit::Value& usercode);
    // "radarhouse" (no caller).
    void postRadarHouseWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& address,
                                    const kit::Value& housetype, const kit::Value& price, const kit::Value& websitecode,
                                    const kit::Value& usercode);
};

#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The endpoints of a project's own pages: its comments, unit types, basic facts and rooms, and
// the room grid's buildings, units and floors.
//
// Integer arguments (kinds, pages, the new-or-remaining flag) travel as decimal numbers; every
// other argument is sent as the caller gives it. The room grid's requests send the standard
// parameters (`apptype` "2", the stored `username`, `usercod` and `password` or empty texts,
// `websitecode` ""), with the stored session code as the cookie; one that cannot be built reports
// {message: "请求超时"} at once.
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

    // "/newhouse/room/distribute" (no caller).
    void postGetHousingDistribution(const kit::Value& hid, const kit::Value& htype);
    // "newhouse/dynamic/buildingdistributioncontrol": the unit types, buildings and units of a project.
    void postGetBuildingDistributionControl(const kit::Value& hid);
    // "newhouse/dynamic/housesforsource": the floors of a unit; a unit type of "0" (all) is left out.
    void postGetBuildingRoomControl(const kit::Value& apartmentId, const kit::Value& floorbuildingsid,
                                    const kit::Value& floorunitid);
    // "/newhouse/housetype/bydong" (no caller).
    void postBuildingDoorModel(const kit::Value& id, const kit::Value& htype, const kit::Value& hid);
};

#pragma once

#include "QVEndpointFamily.h"
#include "kit/foundation/Value.h"

// The endpoints of the map screens: the map finder's projects, the radar and the house-hunting
// wish the radar screen sends.
//
// Integer arguments (kinds, the new-or-remaining flag) travel as decimal numbers; every other
// argument is sent as the caller gives it.
class QVHttpClientMapEndpoints : protected virtual QVEndpointFamily {
public:
    // "newhouse/map" with the common parameters; the given user name, password and site code
    // are not used.
    void postMapFinderWithUserName(const kit::Value& userName, const kit::Value& password, int housetype, int isNew,
                                   const kit::Value& websitecode, const kit::Value& usercode);
    // "newhouse/map" by kind and new-or-remaining flag, with the stored session code as the
    // cookie (no caller).
    void postMapFindHouseInfoWithData(int htype, int ispoop);
    // "radarhouse" (no caller).
    void postRadarHouseWithUserName(const kit::Value& userName, const kit::Value& password, const kit::Value& address,
                                    const kit::Value& housetype, const kit::Value& price, const kit::Value& websitecode,
                                    const kit::Value& usercode);
    // "radar/add": the house-hunting wish, with the stored user name and password.
    void postRadarFindHouseAddress(const kit::Value& address, const kit::Value& housetype, const kit::Value& area,
                                   const kit::Value& mappoint, const kit::Value& price);
};

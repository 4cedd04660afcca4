#pragma once

namespace quvan::server {

class Router;

// Finding projects: by keyword, by address, and on the map.
//
// "newhouse/seach"       `searchkey` (found in the name, the address, or the name of the project's
//                        district or business circle), `housetype` (the kind, 1 by default) and
//                        the list filters of "newhouse/list" (`areakey`, `pricekey`, `featurekey`,
//                        `ispoop`, the city); paged; data as the list
// "newhouse/seach/list"  `housetype`, paged: the kind's projects of the city (`cityid` or
//                        `websitecode`, 成都 without) in ranking order
// "radarhouse"           `address` (part of an address, a district's or a business circle's name),
//                        `housetype`, `price` (a price band key); data: {list, count}, at most 10
// "newhouse/map"         `htype`, `ispoop`; optionally a point (`lat`, `lng`), which picks the city
//                        nearest to it, and `distance` (metres, up to 50 km) around the point;
//                        otherwise the city of `cityid` / `websitecode` (成都 without);
//                        data: {cityname, cityid, count, arealist: [{areaname, areaid, buildings:
//                        [{hid, point "lng,lat", buildingname, price, types: ProjectSummary}]}]},
//                        districts in their order, a district's projects nearest its centre first
class SearchRoutes {
public:
    static void install(Router& router);
    static constexpr int kMaxKeywordLength = 50;
    static constexpr double kMaxDistanceMetres = 50000;
};

}  // namespace quvan::server

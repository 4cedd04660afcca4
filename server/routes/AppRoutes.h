#pragma once

namespace quvan::server {

class Router;

// Application-level endpoints: the city list, districts, business circles and the echo test.
//
// "app/city/list"      data: [{areaid, pid, cityname, citysort, wid, name, websitecode, ishot}]
//                      (wid null, name and websitecode empty for a city without a site)
// "app/cityarea/list"  key `cityid` (a city's or district's area id, or a site code), else
//                      `websitecode`; neither: 成都. data: [{aname, areaid, cityid}]
// "app/business/list"  key `cityid`, `areaid` or `websitecode` (city, district or site code);
//                      none: 成都. data: [{name, areaid (the district), id}]
// "test"               `p`; data: {p}
class AppRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

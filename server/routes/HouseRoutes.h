#pragma once

namespace quvan::server {

class Router;

// Project endpoints.
//
// "newhouse/list"  paged (`currentpage`/`pagesize` or `currentPage`/`pageSize`); `htype`,
//                  `ispoop`, `areakey`, `pricekey`, `featurekey` are accepted;
//                  data: {list, count, currentpage, pagesize, pagecount}
class HouseRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

#pragma once

namespace quvan::server {

class Router;

// Project endpoints: lists and the project page. Projects are those of the project seed
// (server/data/ProjectSeed.h); a `hid` names a project of any kind, so the `htype` these requests
// carry (0 when a screen has none) is not needed to find it.
//
// "newhouse/list"            paged (`currentpage`/`pagesize` or `currentPage`/`pageSize`, 10 a page):
//                            `htype` (1 residential by default, 2 shops, 3 offices), `ispoop` (0 new
//                            projects, 1 remaining units, none: both), `areakey` (0 or empty: the
//                            city; a district or business-circle id), `pricekey` ("low-high": low <=
//                            average price < high; unfixed prices are in no band), `featurekey` (a
//                            feature tag), the city from `cityid` or `websitecode` (成都 without);
//                            data: {list: ProjectSummary rows in ranking order, count, currentpage,
//                            pagesize, pagecount}
// "subhouse/seach"           the results page's search: `searchkey` as "newhouse/seach" finds it,
//                            and the filters of "newhouse/list"; data as the list
// "newhouse/recommend"       the city as the list's; data: [{title, type (1 newly opening, 2 group
//                            offer), hid, htype}]
// "newhouse/show"            `hid`; data: the project page's ProjectDetail (offers and the room queue
//                            are null until the offers family fills them)
// "newhouse/baseinfo"        `hid`; data: ProjectBaseInfo
// "newhouse/contrast/show"   `hid`; data: ContrastData (also reached as "/newhouse/contrast/show")
// "newhouse/dynamic/list"    `hid`, paged; data.list: [{id, title, content, img, publishtime}]
// "newhouse/dynamic/show"    `id`; data: one dynamic with its `hid`
// "newhouse/mark"            signed in; `hid`, `total`, `planning`, `mating`, `traffic`, `environment`
//                            (whole numbers 1..5, 0 for an aspect left unrated, not all 0); a
//                            user's new rating replaces the old one; data: the project's new
//                            rating summary (an aspect's average leaves its 0s out)
class HouseRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

#pragma once

namespace quvan::server {

class Router;

// The operator's content: market news, search terms, the version check, the other
// applications, advertisements and feedback.
//
// News rows are {id, nid (the same id), type (1 buying guide, 2 information, 3 project dynamics,
// 4 review), typename, title, summary, content (the article as plain text), imgurl (a picture
// path), source, author, publishtime ("yyyy-MM-dd HH:mm:ss"), hits}, newest first. Paged lists
// read `currentpage`/`pagesize` or `currentPage`/`pageSize` and answer Paging::wrap. Every list
// of news is the asked city's (`cityid` or `websitecode`, 成都 without either; a city no site
// has is refused with "未找到该城市").
//   "new/list"       the daily highlights: one page of every kind, grouped by day:
//                    data: [{timespan ("yyyy-MM-dd"), list: [rows]}]
//   "new/guide"      buying guides (paged); "new/info" information; "new/comment" reviews
//   "guide/list", "comment/list", "policy/list" (the information on housing policy): the same
//                    for the older content lists
//   "seach"          `searchkey` in titles and summaries (paged)
//   "new/show"       `id`: the article, counted as read; data: the row and `pictures`
//   "index/new"      the home page's newest rows; data: [rows]
//   "new/collect"    `id`: the signed-in user keeps the article among their favourites
// Search terms:
//   "search/list"    `number` (default 10, at most 50), the city (`cityid` or `websitecode`,
//                    成都 without): data: [{keyword, hits}], the most searched first, only terms
//                    that find a residential project of the city
//   "search/add"     `keyword`, `ip`, `equipment`: counts a search
// Application:
//   "app/version"    `apptype` (1 Android, 2 iOS): data: {version, url, content (what is new),
//                    size, releasetime, isforce}
//   "app/list"       `apptype` (default 2): data: [{id, appico (a full address), name, size,
//                    version, number (downloads), url}]
//   "advert/list"    `adverttype` (1 home carousel, 2 start-up page, 3 list banner):
//                    data: [{id, title, imgurl, url, adverttype}]
//   "feedback/add"   `contactway` (a mobile number or e-mail address), `content` (at most 500
//                    characters), `apptype`, `websitecode`; kept with the caller's account when
//                    there is one
class ContentRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

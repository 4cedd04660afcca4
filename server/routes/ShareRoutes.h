#pragma once

namespace quvan::server {

class Router;

// Prize-share activities, the user's shares and their rewards.
//
// "user/websiteshare/list"    paged, newest first; data.list: {id, title, award, looknum, imgrul, hid,
//                             htype, shareurl (NULL for an activity without a page), content}
// "user/myshare/list"         paged, newest first; the activities the user shared (seeded, or reported
//                             through "user/myshare/sharerecord"), one row each: {id, title, award,
//                             looknum, imgrul, hid, htype}
// "user/myshare/bill"         paged; `type` 1 share rewards, 2 prizes; data.list: {title, award,
//                             awardnumber, looknum, imgrul (the picture's whole address)}
// All but the activity list act for a user (HousekeeperRoutes::member).
class ShareRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

#pragma once

namespace quvan::server {

class Router;

// "housekeeper/statistics": the unread poll. `time` is the begin time ("yyyy-MM-dd HH:mm:ss",
// Beijing time, or with an offset such as " +0000"); empty counts everything. The user is
// `userid` or the signed-in session's user; without one only messages to everybody count.
// data: [{type, count}] for the types 1 (buying assistant), 2 (hunt delegation), 5 (red packet),
// always all three.
class HousekeeperRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

#pragma once

namespace quvan::server {

class Router;

// Favourites of projects, unit types and rooms, kept per user in `favourites`, for the caller
// (ApiCall::caller: its credentials or its signed-in session).
//
// "collect/add"            `type` (1 project, 2 unit type, 3 room), `id`; adding twice is not an
//                          error ("已收藏"); data: {iscollect: true, type, id}
// "collect/cancel"         `type`, `id`; refused when it is not a favourite; data: {iscollect: false, ...}
// "newhouse/room/collect"  `id` of a room: as "collect/add" with type 3
// "user/favorable/count"   data: {count, newhouse, typehouse, room}
class CollectRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

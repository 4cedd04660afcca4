#pragma once

namespace quvan::server {

class Router;

// Red-packet endpoints of the block layer.
//
// "redpackets/messagelist"  paged; data: {list, count, currentpage, pagesize, pagecount}
// "redpackets/applying"     `id` of a red packet, `type`; `userid` or the signed-in user
class RedPacketRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

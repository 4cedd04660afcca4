#pragma once

namespace quvan::server {

class Router;

// Red packets.
//
// "redpackets/messagelist"   paged, newest first; data.list: RedPacketMessage {id, type, datetime,
//                            desc, activetitle, housename, price, attentionid, redpacketslist: [{type,
//                            id, activetitle, status (the user holds one), housename, price,
//                            attentionid}] for a block (type 1)}. Without a user, the messages to
//                            everybody.
// "redpackets/applying"      `id` of an activity, `type` (its kind: 1 cash, grabbed at once and
//                            usable; 2 house, an application to be processed), `position` passed
//                            through; refused when the activity is over, ran out or is held already
// "redpackets/myredpackets"  paged, newest first; data.list: OwnedRedPacket {id, type, usestatus,
//                            activetitle, housename, price, deadline, datetime, desc}, data.count
// "redpackets/exchange"      `id` of an owned cash packet that can be used (usestatus 6); it moves to
//                            7 (exchange under way)
// "redpackets/share"         `id` of an activity, `type` 1 or 2: records the share
// All but the message list act for a user (HousekeeperRoutes::member).
class RedPacketRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server

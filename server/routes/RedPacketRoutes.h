#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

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
//                            7 (exchange under way). One past its validity (`expires_at`) is
//                            refused: it has expired (usestatus 4), as my red packets then show
//                            (expireLapsed).
// "redpackets/share"         `id` of an activity, `type` 1 or 2: records the share
// All but the message list act for a user (HousekeeperRoutes::member). Message times come in the
// two forms the operator's server writes (messageTime).
class RedPacketRoutes {
public:
    static void install(Router& router);
    // A red-packet message's `datetime`: the plain "yyyy-MM-dd HH:mm:ss" for every third message,
    // the ISO form with "T" and milliseconds ("2025-12-06T12:00:00.250") for the others.
    static QString messageTime(qint64 seconds, qint64 messageId);
    // The activities of the block message `messageId`, in its order, as `redpacketslist` gives them
    // (`status`: `user` holds one).
    static kit::Value blockActivities(SQLite::Database& db, qint64 messageId, std::optional<qint64> user);
    // Marks the user's packets whose validity has ended unused as expired (usestatus 4) and adds
    // the expiry notice for each, dated when it lapsed. Every answer about a user's packets or
    // messages runs it first, so the state and the dates it shows agree.
    static void expireLapsed(SQLite::Database& db, qint64 user);
};

}  // namespace quvan::server

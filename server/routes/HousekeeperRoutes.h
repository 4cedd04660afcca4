#pragma once

#include "server/ApiOutcome.h"
#include "kit/foundation/Value.h"

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

class Router;
struct ApiCall;

// The housekeeper tab: the house-hunting delegation, the feed, followed projects, the adviser
// and the unread poll.
//
// "findhouse/gettags"              data: [{id, tags}] the delegation form's tags
// "findhouse/submit"               `tags` (known tags joined by ","), `otherneeds` (up to 200
//                                  characters); makes a delegation whose first stage is at once in
//                                  the list; the analyst (server/Analyst.h) writes the later stages;
//                                  data: {id}
// "housekeeper/findhouse_details"  paged, newest first; data.list: HuntMessage {id, type (1 received,
//                                  2 report being written, 3 report sent), datetime, tags, otherneeds,
//                                  name, avatar (the analyst), pic (a full address), reportid, attentionid,
//                                  findhousecollection: [RecommendedProject], sharecode (the code of
//                                  the report's share link, reportShareCode)}; besides the page keys
//                                  isredpackets, id, title (a red-packet activity running) and isshow
//                                  (the buyer has an analyst)
// "housekeeper/index"              the feed: data: [{listtype, housekeepercollection}] for 1 hunt
//                                  delegation (a default prompt of type 4 without any), 3 buying
//                                  assistant (its last messages, the followed projects as a type-1
//                                  message with `houselist`), 5 red packets, 6 the adviser. A request
//                                  without a user gets what is addressed to everybody.
// "attenion/add", "attenion/cancel"  `hid` (a project), `htype`, `attentionid` (passed through);
//                                  following is a project favourite, so "collect/cancel" ends it too
// "attenion/myassistanthouselist"  data: {list: [RecommendedProject], count, maxcount (kMaxFollowed, the
//                                  most projects the followed list offers to hold)}, newest first
// "buyingassistant/myassistant_info" the buyer's analyst: the one chosen, else the one of the
//                                  newest delegation (a delegation is arranged with the chosen analyst,
//                                  else with that one, else with the first); refused without either.
//                                  data: {id, name, avatar, signature, explain, phone, currentcount
//                                  (the buyer's followed projects), maxcount (kMaxFollowed)}
// "housekeeper/statistics"         the unread poll. `time` is the begin time ("yyyy-MM-dd HH:mm:ss",
//                                  Beijing time, or with an offset such as " +0000"); empty counts
//                                  everything. A request that names a user counts the caller's
//                                  messages too; one that names nobody only those to everybody.
//                                  data: [{type, count}]
//                                  for the types 1 (buying assistant), 2 (hunt delegation), 5 (red
//                                  packet), always all three.
//
// Everything that acts for a user acts for the caller (ApiCall::caller: the credentials, else the
// signed-in session); a `userid` sent along must be the caller's.
class HousekeeperRoutes {
public:
    static constexpr int kMaxOtherNeeds = 200;
    static constexpr int kMaxFollowed = 20;

    static void install(Router& router);

    // One project as the assistant's rows show it: {houseid, hid, htype, housename, area, price,
    // pic, isattention}; nothing when there is no such project.
    static std::optional<kit::Value> recommendedProject(SQLite::Database& db, qint64 hid, std::optional<qint64> viewer);
    // The code a sent report's share link carries instead of anything of the buyer's session: the
    // shared page opens only with it. Made under the data folder's own key (ServerKeys), so a link
    // lasts as long as the data it shows, across restarts.
    static QString reportShareCode(SQLite::Database& db, qint64 reportid);
    // The buyer's analyst, who writes the hunt reports and answers the questions: the one the buyer
    // chose, else the one their newest delegation was arranged with; nothing for a buyer who has
    // neither.
    static std::optional<qint64> analystOf(SQLite::Database& db, qint64 user);
    // Adds a message to the housekeeper's unread counts (type 1, 2 or 5) for one user.
    static void notify(SQLite::Database& db, qint64 userid, int type, const QString& title, const QString& content);
};

}  // namespace quvan::server

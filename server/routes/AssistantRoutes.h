#pragma once

#include "kit/foundation/Value.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace SQLite {
class Database;
}

namespace quvan::server {

class Router;

// Buying-assistant endpoints.
//
// Every thread is the caller's (ApiCall::caller); a `userid` sent along must be the caller's.
//
// "buyingassistant/messagelist"       the assistant's thread, the questions and answers among its
//                                     messages; paged
// "buyingassistant/sendmessagelist"   the user's questions and the analyst's answers; paged
//     data: {list: [{id, type, message, datetime, name, avatar}], count, currentpage, pagesize,
//            pagecount, myadviser: [{id, name, avatar}]}; page 1 holds the newest messages,
//            each page oldest first; myadviser lists the analysts to choose from while the
//            buyer has chosen none, and is empty once one is chosen
// "buyingassistant/messagelistfirst"  the first page of the assistant's thread
// "buyingassistant/sendmessage"       `content`; data: the stored question. The user's
//                                     analyst answers it in the thread kAnswerDelaySeconds later (by the topic the
//                                     question touches), and the unread poll counts the answer
// "buyingassistant/select"            `id` of an analyst; data: {id, name, avatar}
// "buyingassistant/recommendnewhouse" data: {list: [RecommendedProject], count}: residential
//                                     projects on sale, those with the tags of the user's newest
//                                     delegation first
class AssistantRoutes {
public:
    static constexpr int kMaxMessageLength = 500;
    static constexpr int kAnswerDelaySeconds = 2;
    static void install(Router& router);

    // A message of the assistant's thread with the keys its kind carries besides `message`: for the
    // project kinds (2 price, 3 offer, 4 evaluation, 5 opening, 10 title) the project (`houseid`,
    // `htype`, `housename`, `area`, `pic`, `price`), `newid` (an article, for 4 and 10) and the
    // kind's text key (`dynamic`, `favourable`, `assessment`, `lastopening`, `title`); for notes
    // (6, 7) `leaveamessagecontent` and `chainmessagelist` [{title, pic, ntype 1, nid}].
    static kit::Value withKindFields(SQLite::Database& db, kit::Value message, std::optional<qint64> viewer);
    // Residential projects on sale, those that meet most of the delegation's needs `tags` first
    // ("地铁沿线": a 地铁房; "三居室": a unit type of three bedrooms; ...), then by ranking.
    static std::vector<qint64> projectsForTags(SQLite::Database& db, const QStringList& tags, int count);
};

}  // namespace quvan::server

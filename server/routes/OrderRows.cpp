/*
 * Ends orders whose hold has run out and frees the stock they kept, and turns stored seconds into
 * text and a phase. The stock counts live in the database, so lapsing an order and giving back its
 * share go together. Time comes in as an argument, so one `now` can serve several calls.
 */
#include "OrderRows.h"

#include "server/ServerTime.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <optional>
#include <vector>

namespace quvan::server {

void OrderRows::lapseExpired(SQLite::Database& db, qint64 now)
{
    // An order whose `lock_until` equals `now` has already lapsed.
    SQLite::Statement lapsed(
        db, "SELECT orderid, type, offerid, roomid, count FROM orders WHERE state = 1 AND lock_until <= ?");
    lapsed.bind(1, static_cast<int64_t>(now));
    struct Held {
        qint64 orderid;
        int type;
        qint64 offerid;
        qint64 roomid;
        int count;  // the coupons or places it holds
    };
    // Collected before any update, since changing `orders` while this query still steps through it
    // could disturb its rows.
    std::vector<Held> held;
    while (lapsed.executeStep())
        held.push_back({lapsed.getColumn(0).getInt64(), lapsed.getColumn(1).getInt(), lapsed.getColumn(2).getInt64(),
                        lapsed.getColumn(3).getInt64(), lapsed.getColumn(4).getInt()});
    // A statement that frees what an order held: the row by id, less `count` where it counts.
    const auto giveBack = [&db](const char* statement, qint64 id, std::optional<int> count = std::nullopt) {
        SQLite::Statement give(db, statement);
        give.bind(1, static_cast<int64_t>(id));
        if (count)
            give.bind(2, *count);
        give.exec();
    };
    for (const Held& h : held) {
        SQLite::Statement lapse(db, "UPDATE orders SET state = 6 WHERE orderid = ? AND state = 1");
        lapse.bind(1, static_cast<int64_t>(h.orderid));
        lapse.exec();
        switch (h.type) {
        case 1: giveBack("UPDATE rooms SET sold = 0 WHERE id = ?", h.roomid); break;
        // The numbered parameters let the id bind first although `?2` stands first in the text.
        // With 5 sold and 2 held, 3 remain; the floor stops the count going below zero.
        case 2: giveBack("UPDATE coupons SET sold = max(sold - ?2, 0) WHERE id = ?1", h.offerid, h.count); break;
        case 3: giveBack("UPDATE queue_offers SET sold = max(sold - ?2, 0) WHERE id = ?1", h.offerid, h.count); break;
        // This type holds both an offer and a room, so both are freed.
        case 4:
            giveBack("UPDATE seckills SET sold = 0 WHERE id = ?", h.offerid);
            giveBack("UPDATE rooms SET sold = 0 WHERE id = ?", h.roomid);
            break;
        default: break;
        }
    }
}

// No time gives a null string.
QString OrderRows::isoTime(std::optional<qint64> seconds)
{
    if (!seconds)
        return QString();
    return ServerTime::format(*seconds).replace(u' ', u'T');
}

// The start is inclusive and the end exclusive: from 100 to 200, 100 is Running and 200 is Ended.
OrderRows::Phase OrderRows::phaseOf(qint64 startsAt, qint64 endsAt, qint64 now)
{
    if (now < startsAt)
        return Upcoming;
    return now < endsAt ? Running : Ended;
}

}  // namespace quvan::server

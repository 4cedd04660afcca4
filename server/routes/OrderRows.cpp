#include "OrderRows.h"

#include "server/ServerTime.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

void OrderRows::lapseExpired(SQLite::Database& db, qint64 now)
{
    SQLite::Statement lapsed(db,
                             "SELECT orderid, type, offerid, roomid FROM orders WHERE state = 1 AND lock_until <= ?");
    lapsed.bind(1, static_cast<int64_t>(now));
    struct Held {
        qint64 orderid;
        int type;
        qint64 offerid;
        qint64 roomid;
    };
    std::vector<Held> held;
    while (lapsed.executeStep())
        held.push_back({lapsed.getColumn(0).getInt64(), lapsed.getColumn(1).getInt(), lapsed.getColumn(2).getInt64(),
                        lapsed.getColumn(3).getInt64()});
    for (const Held& h : held) {
        SQLite::Statement lapse(db, "UPDATE orders SET state = 6 WHERE orderid = ? AND state = 1");
        lapse.bind(1, static_cast<int64_t>(h.orderid));
        lapse.exec();
        const char* release = nullptr;
        qint64 target = h.offerid;
        switch (h.type) {
        case 1:
            release = "UPDATE rooms SET sold = 0 WHERE id = ?";
            target = h.roomid;
            break;
        case 2: release = "UPDATE coupons SET sold = max(sold - 1, 0) WHERE id = ?"; break;
        case 3: release = "UPDATE queue_offers SET sold = max(sold - 1, 0) WHERE id = ?"; break;
        case 4: release = "UPDATE seckills SET sold = 0 WHERE id = ?"; break;
        default: break;
        }
        if (release) {
            SQLite::Statement give(db, release);
            give.bind(1, static_cast<int64_t>(target));
            give.exec();
        }
        if (h.type == 4) {
            SQLite::Statement room(db, "UPDATE rooms SET sold = 0 WHERE id = ?");
            room.bind(1, static_cast<int64_t>(h.roomid));
            room.exec();
        }
    }
}

QString OrderRows::isoTime(std::optional<qint64> seconds)
{
    if (!seconds)
        return QString();
    return ServerTime::format(*seconds).replace(u' ', u'T');
}

OrderRows::Phase OrderRows::phaseOf(qint64 startsAt, qint64 endsAt, qint64 now)
{
    if (now < startsAt)
        return Upcoming;
    return now < endsAt ? Running : Ended;
}

}  // namespace quvan::server

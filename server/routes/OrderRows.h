#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

// What the offer, order and wallet endpoints share: orders whose lock has run out
// (server/data/OrderSeed.h). They act for the caller (ApiCall::caller).
class OrderRows {
public:
    // Orders still waiting for payment after their lock lapse (state 6) and give back what they
    // held: the coupon, the place in the queue, the room. Run before orders are read or made.
    static void lapseExpired(SQLite::Database& db, qint64 now);

    // "yyyy-MM-ddTHH:mm:ss", the form of the order times (Beijing time); empty for no time.
    static QString isoTime(std::optional<qint64> seconds);

    // The offer kinds' phases as the flash-sale rows send them (`stype`).
    enum Phase { Upcoming = 1, Running = 2, Ended = 3 };
    static Phase phaseOf(qint64 startsAt, qint64 endsAt, qint64 now);
};

}  // namespace quvan::server

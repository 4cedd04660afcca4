#pragma once

#include "SeedModule.h"

namespace SQLite {
class Database;
}

namespace quvan::server {

// Red packets: the activities that offer them, the messages that announce activities and tell
// users what became of their packets, and the packets users hold.
//
// Tables (made here):
// red_packet_activities (id, type, activetitle, hid, price, total, starts_at, ends_at, validity_days)
//             type 1 cash (grabbed, later exchanged for phone credit), 2 house (applied for; hid the
//             project it belongs to, NULL for cash); price in yuan; total how many there are.
// red_packet_messages (id, userid, type, desc, activityid, created_at)
//             userid NULL: to everybody. type 1 a block of activities on offer (its activities in
//             red_packet_blocks), 2 usage notice, 3 application result, 4 about to expire,
//             5 expired, 6 usage with project and amount (3 to 6 name their activity).
// red_packet_blocks (messageid, activityid, sortorder)
// red_packets (id, userid, activityid, type, price, usestatus, desc, deadline, expires_at, created_at)
//             one per user and activity; usestatus 1 application passed, 2 being processed, 3 not
//             passed (`desc` says why), 4 expired, 5 used, 6 cash that can be exchanged, 7 exchange
//             under way, 8 exchanged. `deadline` is the validity as shown ("yyyy-MM-dd 至 yyyy-MM-dd"),
//             `expires_at` its end: a cash packet still to be exchanged then is expired.
// red_packet_shares (id, userid, activityid, type, created_at)   shares of activity pages
class RedPacketSeed final : public SeedModule {
public:
    QString name() const override { return QStringLiteral("redpackets"); }
    void seed(SeedContext& context) const override;
    std::vector<TimeColumn> timeColumns() const override;

    static void createTables(SQLite::Database& db);
};

}  // namespace quvan::server

/*
 * Fills the red packet tables with demo data: running and finished activities, announcements to
 * everybody, and one user's packets in different states. seed() creates the tables and then
 * inserts activities before packets, since a packet takes its dates, type and price from its
 * activity's row and may move that activity's start back. Values are drawn in sequence from
 * context.random, so adding, dropping or reordering a draw changes what comes after it. Times are
 * offsets from context.epoch, and timeColumns() names the columns that hold them.
 */
#include "RedPacketSeed.h"

#include "KeeperSeed.h"
#include "ProjectSeed.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>

#include <algorithm>

namespace quvan::server {

namespace {

// Shifts by eight hours and formats as UTC, so the result does not depend on the machine's time
// zone. 1700000000 is 22:13 UTC on 14 November 2023 and gives 2023-11-15.
QString packetDate(qint64 seconds)
{
    // Beijing dates.
    return QDateTime::fromSecsSinceEpoch(seconds + 8 * 3600, Qt::UTC).toString(QStringLiteral("yyyy-MM-dd"));
}

// seed() indexes this with below(3), so that bound has to follow the number of entries.
const char* const kReasons[] = {"购房合同信息与申请人不一致", "该楼盘红包名额已满", "申请资料不完整"};

// The cash activities' titles, by id 1, 3, 5, ...
const char* const kCashTitles[] = {"看房有礼话费红包", "分享楼盘领红包",   "新春购房现金红包",
                                   "周末抢红包",       "冬季看房现金红包", "新房开盘现金红包"};

}  // namespace

// Repeated calls leave existing tables and rows alone, so a column changed here does not reach a
// database that already has the table.
void RedPacketSeed::createTables(SQLite::Database& db)
{
    static const char* const statements[] = {
        "CREATE TABLE IF NOT EXISTS red_packet_activities (id INTEGER PRIMARY KEY, type INTEGER NOT NULL CHECK (type "
        "IN (1, 2)), activetitle TEXT NOT NULL, hid INTEGER REFERENCES projects(hid), price INTEGER NOT NULL, total "
        "INTEGER NOT NULL, starts_at INTEGER NOT NULL, ends_at INTEGER NOT NULL, validity_days INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS red_packet_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER "
        "REFERENCES users(userid), type INTEGER NOT NULL, desc TEXT NOT NULL, activityid INTEGER REFERENCES "
        "red_packet_activities(id), created_at INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS red_packet_blocks (messageid INTEGER NOT NULL REFERENCES red_packet_messages(id), "
        "activityid INTEGER NOT NULL REFERENCES red_packet_activities(id), sortorder INTEGER NOT NULL, "
        "PRIMARY KEY (messageid, activityid))",
        "CREATE TABLE IF NOT EXISTS red_packets (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
        "REFERENCES users(userid), activityid INTEGER NOT NULL REFERENCES red_packet_activities(id), type INTEGER NOT "
        "NULL, price INTEGER NOT NULL, usestatus INTEGER NOT NULL CHECK (usestatus BETWEEN 1 AND 8), desc TEXT NOT "
        "NULL, deadline TEXT NOT NULL, expires_at INTEGER NOT NULL, created_at INTEGER NOT NULL, UNIQUE (userid, "
        "activityid))",
        "CREATE TABLE IF NOT EXISTS red_packet_shares (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
        "REFERENCES users(userid), activityid INTEGER NOT NULL REFERENCES red_packet_activities(id), type INTEGER NOT "
        "NULL, created_at INTEGER NOT NULL)",
    };
    for (const char* statement : statements)
        db.exec(statement);
}

void RedPacketSeed::seed(SeedContext& context) const
{
    // Has to precede the statements below: SQLite compiles each against the schema on construction
    // and fails if its table is missing.
    createTables(context.db);
    SQLite::Database& db = context.db;

    // Activities 1..12: odd ids cash, even ids house packets of a 成都 project. The first eight are
    // running, 9 and 10 are over, 11 and 12 have nearly run out.
    SQLite::Statement activity(db,
                               "INSERT INTO red_packet_activities (id, type, activetitle, hid, price, total, "
                               "starts_at, ends_at, validity_days) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement projectName(db, "SELECT name FROM projects WHERE hid = ?");
    constexpr int kActivities = 12;
    for (int id = 1; id <= kActivities; ++id) {
        const bool cash = id % 2 == 1;
        const bool over = id == 9 || id == 10;
        activity.bind(1, id);
        activity.bind(2, cash ? 1 : 2);
        // Drawn for cash activities too, which do not store it. Moving the draw into the house
        // branch would shift the later values.
        const int hid =
            ProjectSeed::kFirstHid + static_cast<int>(context.random.below(ProjectSeed::kChengduResidential));
        QString title;
        if (cash) {
            // Binding the index alone sets NULL. It cannot be left out, because reset() keeps
            // bindings and activity 3 would inherit the project of activity 2.
            activity.bind(4);
            // Each cash activity has a title of its own, so that a packet's title names one
            // activity. The draw that once picked a title stays, so later draws stay as they were.
            context.random.below(4);
            // Odd ids map to consecutive titles: 1 to index 0, 3 to 1, 11 to 5. Raising
            // kActivities past 12 needs more titles.
            title = QString::fromUtf8(kCashTitles[(id - 1) / 2]);
        } else {
            activity.bind(4, hid);
            projectName.bind(1, hid);
            // The project must already be seeded; without a row, getColumn below throws and
            // seeding stops.
            projectName.executeStep();
            title = Sql::text(projectName.getColumn(0)) + QStringLiteral("购房红包");
            // A statement that has been stepped must be reset before it can take the next hid.
            projectName.reset();
        }
        Sql::bind(activity, 3, title);
        // Prices are round sums in yuan: a draw of 3 makes a cash packet of 30, a draw of 12 a
        // house packet of 12000.
        activity.bind(
            5, static_cast<int>(cash ? context.random.between(1, 10) * 10 : context.random.between(5, 30) * 1000));
        activity.bind(6, id >= 11 ? 1 : static_cast<int>(context.random.between(50, 500)));
        // The latest start is two days before the epoch, so activities 9 and 10, which end one day
        // before it, still ran for at least a day.
        const qint64 start = context.epoch - context.random.between(2 * kDay, 20 * kDay);
        activity.bind(7, static_cast<int64_t>(start));
        activity.bind(
            8,
            static_cast<int64_t>(over ? context.epoch - kDay : context.epoch + context.random.between(5, 30) * kDay));
        activity.bind(9, cash ? 30 : 90);
        activity.exec();
        activity.reset();
    }

    SQLite::Statement message(db,
                              "INSERT INTO red_packet_messages (userid, type, desc, activityid, created_at) "
                              "VALUES (?, ?, ?, ?, ?)");
    SQLite::Statement block(db, "INSERT INTO red_packet_blocks (messageid, activityid, sortorder) VALUES (?, ?, ?)");
    // Inserts one message and returns its id. An absent user or activity is bound as NULL
    // explicitly, since the statement is reused and would otherwise keep the value of the previous
    // message.
    auto addMessage = [&](std::optional<int> userid, int type, const QString& desc, std::optional<int> activityId,
                          qint64 at) {
        if (userid)
            message.bind(1, *userid);
        else
            message.bind(1);
        message.bind(2, type);
        Sql::bind(message, 3, desc);
        if (activityId)
            message.bind(4, *activityId);
        else
            message.bind(4);
        message.bind(5, static_cast<int64_t>(at));
        message.exec();
        message.reset();
        // The rowid belongs to the connection's latest insert, so it is read here, before the
        // caller inserts block rows.
        return db.getLastInsertRowid();
    };
    // Blocks to everybody: one with two activities, one with five.
    const std::vector<std::vector<int>> blocks = {{1, 2}, {3, 4, 5, 6, 7}, {8, 11, 12}};
    // Each block is one to three days later than the one before. Three steps add at most nine
    // days, so the last announcement is still at least three days before the epoch.
    qint64 at = context.epoch - 12 * kDay;
    for (const auto& members : blocks) {
        at += context.random.between(kDay, 3 * kDay);
        const qint64 id =
            addMessage(std::nullopt, 1, QStringLiteral("红包活动进行中，数量有限，先到先得。"), std::nullopt, at);
        int order = 0;
        for (const int member : members) {
            block.bind(1, static_cast<int64_t>(id));
            block.bind(2, member);
            block.bind(3, ++order);
            block.exec();
            block.reset();
        }
    }

    // The demo user's packets: one in every use state, with the notices that go with them. A
    // packet's dates agree with its state: it was granted while its activity ran, the expired one's
    // validity is over, the one about to expire ends within three days, the others run on.
    SQLite::Statement packet(db,
                             "INSERT INTO red_packets (userid, activityid, type, price, usestatus, desc, "
                             "deadline, expires_at, created_at) SELECT ?, a.id, a.type, a.price, ?, ?, ?, ?, ? FROM "
                             "red_packet_activities a WHERE a.id = ?");
    SQLite::Statement span(db, "SELECT starts_at, ends_at, validity_days FROM red_packet_activities WHERE id = ?");
    SQLite::Statement startEarlier(db, "UPDATE red_packet_activities SET starts_at = ? WHERE id = ?");
    const int user = KeeperSeed::kDemoUser;
    // A usestatus value, whereas the next constant, also 4, is a notice type. They are not
    // interchangeable: activity 9 has state 4 with notice 5, activity 1 has state 6 with notice 4.
    constexpr int kExpired = 4;
    constexpr int kAboutToExpire = 4;  // the notice type
    struct Owned {
        int activity;
        int usestatus;
        int notice;  // the message type that told the user, 0 for none
        const char* text;
    };
    // States 1, 2, 3 and 5 use even ids (house), 4, 6, 7 and 8 odd ones (cash). No activity may
    // appear twice, because red_packets allows one packet per user and activity.
    const Owned owned[] = {
        {2, 1, 3, "您申请的购房红包已审核通过。"},      {4, 2, 0, ""},
        {6, 3, 3, "您申请的购房红包未通过审核。"},      {9, 4, 5, "您的红包已过期。"},
        {10, 5, 6, "您的购房红包已在签约时抵扣房款。"}, {1, 6, 4, "您有一个现金红包即将过期，请尽快兑换。"},
        {3, 7, 2, "您的现金红包正在兑换话费。"},        {5, 8, 2, "您的现金红包已兑换为话费。"},
    };
    for (const Owned& o : owned) {
        span.bind(1, o.activity);
        span.executeStep();
        const qint64 startsAt = span.getColumn(0).getInt64();
        const qint64 endsAt = span.getColumn(1).getInt64();
        const qint64 validity = span.getColumn(2).getInt64() * kDay;
        span.reset();

        const qint64 age = context.random.between(kDay, 10 * kDay);
        // With an age of five days, an ordinary packet is granted five days before the epoch. The
        // expired cash packet, valid for 30 days, is granted 35 days before and ends five days
        // before. The one about to expire gets 30 - 1 - (5 mod 2) = 28 days before, and so ends
        // two days after.
        qint64 got = context.epoch - age;
        if (o.usestatus == kExpired)
            got = context.epoch - validity - age;  // its validity ended `age` ago
        else if (o.notice == kAboutToExpire)
            got = context.epoch - validity + kDay + age % (2 * kDay);  // ends in one to three days
        // Keeps the grant inside the activity. Activity 10 ended one day before the epoch, so an
        // age of exactly one day would otherwise fall on its very end.
        got = std::min(got, endsAt - kHour);
        // Activities start at most 20 days before the epoch, but the expired packet is more than
        // 30 days old, so the activity's start is moved to an hour before the grant.
        if (got < startsAt) {
            startEarlier.bind(1, static_cast<int64_t>(got - kHour));
            startEarlier.bind(2, o.activity);
            startEarlier.exec();
            startEarlier.reset();
        }
        const qint64 expires = got + validity;

        // Parameter 7 is the id in the WHERE clause; type and price are copied from that activity
        // row. If no row matched, the insert would add nothing and raise no error.
        packet.bind(1, user);
        packet.bind(2, o.usestatus);
        // A reason is drawn for state 3 alone; the other states take nothing from the random
        // stream here.
        Sql::bind(packet, 3, o.usestatus == 3 ? QString::fromUtf8(kReasons[context.random.below(3)]) : QString());
        // A 30-day packet granted on 2024-01-05 reads "2024-01-05 至 2024-02-04".
        Sql::bind(packet, 4, packetDate(got) + QStringLiteral(" 至 ") + packetDate(expires));
        packet.bind(5, static_cast<int64_t>(expires));
        packet.bind(6, static_cast<int64_t>(got));
        packet.bind(7, o.activity);
        packet.exec();
        packet.reset();
        // A notice normally follows the grant by an hour, expiry is told at the moment it happens,
        // and the warning comes three days before the end. A packet ending two days after the
        // epoch was thus announced one day before it, so no notice lies after the epoch.
        qint64 told = got + kHour;
        if (o.usestatus == kExpired)
            told = expires;
        else if (o.notice == kAboutToExpire)
            told = std::max(told, expires - 3 * kDay);
        // Activity 4, still being processed, has notice 0 and gets no message.
        if (o.notice)
            addMessage(user, o.notice, QString::fromUtf8(o.text), o.activity, told);
    }
}

// Pairs each time column that seed() fills with its stored form; deadline is the one kept as text,
// a range of two dates. red_packet_shares is absent because seed() puts no rows in it.
std::vector<TimeColumn> RedPacketSeed::timeColumns() const
{
    return {
        {"red_packet_activities", "starts_at", TimeForm::Seconds},
        {"red_packet_activities", "ends_at", TimeForm::Seconds},
        {"red_packet_messages", "created_at", TimeForm::Seconds},
        {"red_packets", "deadline", TimeForm::DayRangeText},
        {"red_packets", "expires_at", TimeForm::Seconds},
        {"red_packets", "created_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server

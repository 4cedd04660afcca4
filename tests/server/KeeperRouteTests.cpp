// The housekeeper, red-packet, referral, share and viewing-car data of the sample server: the
// seeded rows hold together, the same seed gives the same rows, the endpoints keep what users do,
// and hostile input gets a refusal.
#include "ServerTestSupport.h"

#include "kit/testing/ServerFixture.h"
#include "server/Analyst.h"
#include "server/ServerTime.h"
#include "server/routes/HousekeeperRoutes.h"
#include "server/data/AdviserSeed.h"
#include "server/data/BusSeed.h"
#include "server/data/CitySeed.h"
#include "server/data/GeoSeed.h"
#include "server/data/KeeperSeed.h"
#include "server/data/ProjectSeed.h"
#include "server/data/RedPacketSeed.h"
#include "server/data/ReferralSeed.h"
#include "server/data/Seeder.h"
#include "server/data/UserSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDateTime>
#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

using kit::Value;
using kit::testing::SampleServer;
using namespace servertest;
using namespace servertest::route;
using namespace quvan::server;

namespace {

// Builds a database from a seed alone. Seeders whose rows refer to others are added after them:
// projects carry a city id and referral projects a project's hid, so cities come before projects
// and projects before referrals. It is a plain function of the seed so that the repeat test can be
// handed it and build a second database.
std::unique_ptr<SQLite::Database> seededKeeper(std::uint64_t seed)
{
    return seededDatabase(seed, [](Seeder& seeder) {
        seeder.add(std::make_unique<CitySeed>());
        seeder.add(std::make_unique<GeoSeed>());
        seeder.add(std::make_unique<UserSeed>());
        seeder.add(std::make_unique<AdviserSeed>());
        seeder.add(std::make_unique<ProjectSeed>());
        seeder.add(std::make_unique<KeeperSeed>());
        seeder.add(std::make_unique<RedPacketSeed>());
        seeder.add(std::make_unique<ReferralSeed>());
        seeder.add(std::make_unique<BusSeed>());
    });
}

// One database for the KeeperSeed tests, built on the first call and kept until the process ends.
// They must just read it: a row written by one test would show up as a difference in the
// comparison with a freshly seeded copy.
SQLite::Database& keeperData()
{
    static const std::unique_ptr<SQLite::Database> db = seededKeeper(Seeder::kDefaultSeed);
    return *db;
}

// A pick-up time `days` from the shared server's now (Beijing time), as the booking form sends it.
QString pickUpTime(double days, const QString& hourAndMinute = QStringLiteral("10:00"))
{
    // The day is counted from the server's clock, which other tests move forward, and not from the
    // machine's. Just the date is taken from the sum; the hour comes from the argument. So
    // pickUpTime(1) is tomorrow at 10:00, between 10 and 34 hours ahead, and pickUpTime(-1) is
    // past at any time of day.
    return QDateTime::fromSecsSinceEpoch(sharedServerNow() + static_cast<qint64>(days * 86400), QTimeZone(8 * 3600))
               .toString(QStringLiteral("yyyy-MM-dd ")) +
        hourAndMinute;
}

// The phone is the same in each booking made here, so two calls with one time and different
// addresses collide on phone and time, which the duplicate test relies on.
Value carBooking(const QString& time, const QString& address = QStringLiteral("天府广场地铁站"))
{
    return params({{"tel", "13811112222"},
                   {"reservationperson", "张"},
                   {"sex", "false"},
                   {"reservationtime", time},
                   {"buildingsname", "天府花园"},
                   {"address", address}});
}

// Adds the sign-up fields to the caller's own parameters, so the same form goes out for an
// account, with as(...), or for someone not signed in, with the default.
Value busSignUp(const QString& castid, const char* tel, int people, Value caller = params({}))
{
    caller.set("castid", castid);
    caller.set("name", "王磊");
    caller.set("tel", tel);
    caller.set("number", people);
    return api("newhouse/housebus/apply", caller);
}

}  // namespace

TEST(KeeperSeed, SeededRowsHoldTogether)
{
    // Most checks below count the rows that break a rule, so 0 means the rule holds for the whole
    // table.
    SQLite::Database& db = keeperData();
    EXPECT_TRUE(dump(db, "PRAGMA foreign_key_check").isEmpty());

    // The demo user holds a red packet in every use state, each of its activity's kind.
    EXPECT_EQ(dump(db,
                   "SELECT group_concat(usestatus) FROM (SELECT usestatus FROM red_packets WHERE userid = 10001 "
                   "ORDER BY usestatus)"),
              QStringList{"1,2,3,4,5,6,7,8"});
    // The activity's kind and price are repeated on each packet, so the two copies have to be
    // compared.
    EXPECT_EQ(scalar(db,
                     "SELECT count(*) FROM red_packets r JOIN red_packet_activities a ON a.id = r.activityid WHERE "
                     "r.type != a.type OR r.price != a.price"),
              0);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM red_packets WHERE type = 2 AND usestatus IN (6, 7, 8)"), 0)
        << "only cash packets are exchanged";
    // A comparison yields 0 or 1 in SQLite, so this counts rows where just one side is true. An
    // activity of type 1, cash, names no project, and one of another type must name one.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM red_packet_activities WHERE (type = 1) != (hid IS NULL)"), 0);
    // A packet's dates and state agree: granted while its activity ran, valid for the activity's
    // days as its deadline says, expired exactly when that validity is over; the notices come
    // when the packet lapsed or three days before. One title names one activity.
    const char* const packetsAgree[] = {
        "SELECT count(*) FROM red_packets r JOIN red_packet_activities a ON a.id = r.activityid WHERE "
        "r.created_at < a.starts_at OR r.created_at > a.ends_at",
        "SELECT count(*) FROM red_packets r JOIN red_packet_activities a ON a.id = r.activityid WHERE "
        "r.expires_at - r.created_at != a.validity_days * 86400",
        "SELECT count(*) FROM red_packets WHERE deadline != date(created_at, 'unixepoch', '+8 hours') || ' 至 ' "
        "|| date(expires_at, 'unixepoch', '+8 hours')",
        "SELECT count(*) FROM red_packets WHERE (usestatus = 4) != (expires_at <= ?)",
        "SELECT count(*) FROM red_packet_messages m JOIN red_packets r ON r.userid = m.userid AND r.activityid = "
        "m.activityid WHERE (m.type = 5 AND (r.usestatus != 4 OR m.created_at < r.expires_at)) OR (m.type = 4 "
        "AND (r.expires_at - m.created_at > 3 * 86400 OR r.expires_at <= ?))",
        "SELECT count(*) FROM red_packet_messages WHERE created_at > ?",
        "SELECT count(*) - count(DISTINCT activetitle) FROM red_packet_activities",
    };
    // The validity query works in seconds: for an activity of 30 days, expires_at must lie 30 *
    // 86400 = 2592000 after created_at. The query text is added to a failure because all of them
    // are checked by this one line.
    for (const char* query : packetsAgree)
        EXPECT_EQ(scalar(db, query), 0) << query;
    // Together the two lines ask for both sizes of activity block in the seed: at least one
    // message with more than three activities and at least one with three or fewer. Messages
    // without activities form no group and so are not counted.
    EXPECT_GT(scalar(db, "SELECT max(n) FROM (SELECT count(*) AS n FROM red_packet_blocks GROUP BY messageid)"), 3);
    EXPECT_LE(scalar(db, "SELECT min(n) FROM (SELECT count(*) AS n FROM red_packet_blocks GROUP BY messageid)"), 3);

    // Every delegation starts with its received stage; stages never skip; reports name projects.
    EXPECT_EQ(scalar(db,
                     "SELECT count(*) FROM hunt_delegations d WHERE NOT EXISTS (SELECT 1 FROM hunt_messages m "
                     "WHERE m.delegationid = d.id AND m.type = 1)"),
              0);
    // Looking one stage down is enough to rule out gaps: a message of stage 3 needs a stage 2, and
    // that one is itself checked for its stage 1.
    EXPECT_EQ(scalar(db,
                     "SELECT count(*) FROM hunt_messages m WHERE m.type > 1 AND NOT EXISTS (SELECT 1 FROM "
                     "hunt_messages e WHERE e.delegationid = m.delegationid AND e.type = m.type - 1)"),
              0);
    // A message of type 3 is the finished report, and one without projects would leave the buyer
    // with nothing to open.
    EXPECT_EQ(scalar(db,
                     "SELECT count(*) FROM hunt_messages m WHERE m.type = 3 AND (SELECT count(*) FROM "
                     "hunt_report_projects r WHERE r.messageid = m.id) = 0"),
              0);
    // The distinct types are counted over all the delegations of the demo user, so the three
    // stages may be spread among them; no single delegation has to be finished.
    EXPECT_EQ(scalar(db,
                     "SELECT count(DISTINCT type) FROM hunt_messages m JOIN hunt_delegations d ON d.id = "
                     "m.delegationid WHERE d.userid = 10001"),
              3);
    // Tags of a delegation are tags the form offers.
    for (const QString& line : dump(db, "SELECT tags FROM hunt_delegations")) {
        // Tags are stored in the form the app submits them, joined by commas. An empty column
        // would split into one empty part and fail the lookup as well.
        for (const QString& tag : line.split(u',')) {
            // The tag is bound rather than pasted into the query, and executeStep is true when a
            // row was found.
            SQLite::Statement known(db, "SELECT 1 FROM delegation_tags WHERE tag = ?");
            known.bind(1, tag.toStdString());
            EXPECT_TRUE(known.executeStep()) << qPrintable(tag);
        }
    }

    // Referrals: projects of 成都 only, referred customers in every state, times in the past.
    EXPECT_EQ(scalar(db,
                     "SELECT count(*) FROM referral_projects r JOIN projects p ON p.hid = r.hid JOIN cities c ON "
                     "c.areaid = p.cityid WHERE c.cityname NOT LIKE '成都%'"),
              0);
    // The list of referred customers can then show each of its six states without a test having to
    // create them.
    EXPECT_EQ(scalar(db, "SELECT count(DISTINCT state) FROM referrals WHERE userid = 10001"), 6);
    // The adviser's phone is missing exactly in state 1, the state of a fresh referral, and
    // present in the others. The route test for a new referral expects the same null.
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM referrals WHERE (state = 1) != (adutel IS NULL)"), 0);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM referrals WHERE created_at > 1764993600"), 0);
    // Some activity has to come without a link, so that the null which the share route test allows
    // for is a case that really occurs in the data.
    EXPECT_GT(scalar(db, "SELECT count(*) FROM share_activities WHERE shareurl IS NULL"), 0);
    EXPECT_GT(scalar(db, "SELECT max(length(content)) FROM share_activities"), 235);
    EXPECT_EQ(scalar(db, "SELECT count(DISTINCT type) FROM share_rewards WHERE userid = 10001"), 2);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM housebus_signups WHERE userid = 10001"), 2);
}

TEST(KeeperSeed, SameSeedSameData)
{
    // Each query names an order because SQLite promises none without it, and equal rows in another
    // order would count as a difference. Report projects and activity blocks are ordered by the
    // pair of ids that tie them together.
    expectSameSeedSameData(keeperData(), seededKeeper,
                           {
                               "SELECT * FROM delegation_tags ORDER BY id",
                               "SELECT * FROM hunt_delegations ORDER BY id",
                               "SELECT * FROM hunt_messages ORDER BY id",
                               "SELECT * FROM hunt_report_projects ORDER BY messageid, hid",
                               "SELECT * FROM assistant_messages ORDER BY id",
                               "SELECT * FROM red_packet_activities ORDER BY id",
                               "SELECT * FROM red_packet_messages ORDER BY id",
                               "SELECT * FROM red_packet_blocks ORDER BY messageid, activityid",
                               "SELECT * FROM red_packets ORDER BY id",
                               "SELECT * FROM referral_projects ORDER BY id",
                               "SELECT * FROM referrals ORDER BY id",
                               "SELECT * FROM share_activities ORDER BY id",
                               "SELECT * FROM shares ORDER BY id",
                               "SELECT * FROM share_rewards ORDER BY id",
                               "SELECT * FROM housebus_signups WHERE userid IS NOT NULL ORDER BY id",
                           });
}

// Follows one cash packet through its life: offered, grabbed, listed as owned, exchanged, and
// shown as held in the message list. It works on the shared server, so it searches for an activity
// that buyer01 can still grab instead of naming one.
TEST(RedPacketRoutes, GrabbedPacketIsOwnedAndExchangedOnce)
{
    // A block on offer names the activities the buyer can still grab.
    const Value messages =
        api(QStringLiteral("redpackets/messagelist"), as("buyer01", {{"currentPage", 1}, {"pageSize", 20}}));
    expectAccepted(messages);
    Value cash;
    // The first match is kept: once cash is set, isAbsent() is false and later activities are
    // passed over. A status of false means this buyer does not hold the activity yet. Activity 11
    // is left out because it has a single packet, which another test needs.
    for (const Value& message : messages["data"]["list"].elements()) {
        for (const Value& activity : message["redpacketslist"].elements()) {
            if (activity["type"].intValue() == 1 && !activity["status"].boolValue() && cash.isAbsent() &&
                activity["id"].toString() != "11")
                cash = activity;
        }
    }
    ASSERT_FALSE(cash.isAbsent()) << messages.toJson().constData();
    // Both forms of time the message cells meet: plain, and with "T" and milliseconds.
    QSet<int> lengths;
    // The plain form, as in 2025-01-02 10:00:00, has 19 characters, and the one with T and
    // milliseconds, as in 2025-01-02T10:00:00.000, has 23. Comparing the whole set demands that
    // both occur and no third length does.
    for (const Value& message : messages["data"]["list"].elements())
        lengths.insert(static_cast<int>(message["datetime"].toString().size()));
    EXPECT_EQ(lengths, (QSet<int>{19, 23}));

    // Grabbing takes the id of the activity, while the exchange further down takes the id of the
    // packet that the grab produced.
    expectAccepted(api("redpackets/applying", as("buyer01", {{"id", cash["id"]}, {"type", 1}, {"position", "1"}})));
    expectRefused(api("redpackets/applying", as("buyer01", {{"id", cash["id"]}, {"type", 1}})), "您已抢过这个红包");

    const Value owned = api("redpackets/myredpackets", as("buyer01", {{"currentPage", "1"}, {"pageSize", "10"}}));
    expectAccepted(owned);
    // The screen reads the total beside `result`.
    EXPECT_EQ(owned["count"].integerValue(), owned["data"]["count"].integerValue());
    // The totals would also agree at 0, so the packet just grabbed must be counted.
    EXPECT_GE(owned["count"].integerValue(), 1);
    Value packet;
    // A row here is a packet with an id of its own, so it is matched to the activity by title,
    // which the seed keeps unique per activity. Use state 6 is a packet that can be exchanged. The
    // new packet has to be among the first ten rows to be found.
    for (const Value& row : owned["data"]["list"].elements()) {
        if (row["activetitle"] == cash["activetitle"] && row["usestatus"].intValue() == 6)
            packet = row;
    }
    ASSERT_FALSE(packet.isAbsent()) << owned.toJson().constData();
    EXPECT_EQ(packet["type"].intValue(), 1);
    EXPECT_FALSE(packet["deadline"].toString().isEmpty());

    expectAccepted(api("redpackets/exchange", as("buyer01", {{"id", packet["id"]}})));
    // The first exchange has moved the packet out of state 6, and the second is refused because of
    // the state.
    expectRefused(api("redpackets/exchange", as("buyer01", {{"id", packet["id"]}})), "该红包当前不能兑换");
    // Somebody else's packet is not there for this user.
    expectRefused(api("redpackets/exchange", as("buyer02", {{"id", packet["id"]}})), "红包不存在");

    // The block now shows the activity as held.
    const Value after = api("redpackets/messagelist", as("buyer01", {{"currentpage", 1}, {"pagesize", 20}}));
    // An activity can appear in more than one message, so the flag is collected over all of them;
    // one block that shows it as held is enough.
    bool held = false;
    for (const Value& message : after["data"]["list"].elements()) {
        for (const Value& activity : message["redpacketslist"].elements())
            held = held || (activity["id"] == cash["id"] && activity["status"].boolValue());
    }
    EXPECT_TRUE(held);
}

TEST(RedPacketRoutes, OverAndRunOutActivitiesAreRefused)
{
    // Activity 9 is over; 11 (cash) has a single packet: the first grab takes it.
    expectRefused(api("redpackets/applying", as("buyer02", {{"id", 9}, {"type", 1}})), "活动已结束");
    // The answer to the first grab is not asserted by itself. If the single packet is already
    // gone, as when the test runs twice against one server, both grabs fail and the checks still
    // hold. What must not happen is that both succeed.
    const Value first = api("redpackets/applying", as("buyer02", {{"id", 11}, {"type", 1}}));
    const Value second = api("redpackets/applying", as("buyer01", {{"id", 11}, {"type", 1}}));
    EXPECT_FALSE(first["result"].boolValue() && second["result"].boolValue());
    // The order of the two calls matters: the second comes after the packet was taken, by the
    // first call or earlier, so it is told that the activity has run out.
    EXPECT_EQ(second["message"].toString(), "红包已抢完");
    // The type sent has to be the activity's own kind; activity 2 is asked for as cash here and is
    // not.
    expectRefused(api("redpackets/applying", as("buyer02", {{"id", 2}, {"type", 1}})), "红包类型不符");
    // A house packet is applied for and waits.
    const Value house = api("redpackets/applying", as("buyer02", {{"id", 4}, {"type", 2}}));
    // State 2 rather than 6: a house packet is not usable right after the grab, as a cash packet
    // is.
    expectAccepted(house);
    EXPECT_EQ(house["data"]["usestatus"].intValue(), 2);
}

// A cash packet not exchanged within its validity has expired: my red packets say so (use state 4,
// "已过期") and the exchange refuses it, for a packet just grabbed and for a seeded one alike.
TEST(RedPacketRoutes, ACashPacketPastItsValidityIsExpiredAndNotExchanged)
{
    // A server of its own, because a clock moved on by forty days would expire packets that other
    // tests use on the shared one. The folder is declared before the server and so is destroyed
    // after it. The data must be copied before the server starts on it.
    QTemporaryDir data;
    copySharedData(data.path());
    ServerProcess server(data.path(), {QStringLiteral("--test-hooks")});
    ASSERT_TRUE(server.isRunning());
    const QString root = server.root();
    // Reads the list anew on each call, so a state is what the server says at that moment. Fifty
    // rows to a page keep both packets on the first one.
    const auto owned = [&](const char* user) {
        const Value reply = api("redpackets/myredpackets", as(user, {{"currentPage", 1}, {"pageSize", 50}}), {}, root);
        EXPECT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
        return reply["data"]["list"];
    };
    // Returns an absent Value when the list has no packet with this id.
    const auto packet = [](const Value& list, const Value& id) {
        for (const Value& row : list.elements()) {
            if (row["id"] == id)
                return row;
        }
        return Value();
    };

    // buyer02 grabs a running cash activity it does not hold; the demo user has a usable one.
    Value grabbed;
    // The copied data may hold packets that buyer02 already has, so a refusal here is no failure
    // and just moves on to the next activity. The loop stops at the first success, since each
    // further grab would add a packet.
    for (const int activity : {1, 3, 5, 7}) {
        const Value reply =
            api("redpackets/applying", as("buyer02", {{"id", activity}, {"type", 1}, {"position", "1"}}), {}, root);
        if (reply["result"].boolValue()) {
            // The reply carries the id of the new packet, not of the activity asked for; the
            // lookup and the exchange below need the former.
            grabbed = reply["data"]["id"];
            break;
        }
    }
    ASSERT_FALSE(grabbed.isAbsent()) << "no cash activity left to grab";
    Value seeded;
    // There is no break, so with several usable cash packets the last one listed is taken.
    for (const Value& row : owned("demo").elements()) {
        if (row["type"].intValue() == 1 && row["usestatus"].intValue() == 6)
            seeded = row["id"];
    }
    ASSERT_FALSE(seeded.isAbsent());
    struct Case {
        const char* user;
        Value id;
    };
    const Case cases[] = {{"buyer02", grabbed}, {"demo", seeded}};
    // Fixes the starting point: both packets are usable before the clock moves, so the state 4
    // seen later is the work of time and nothing else.
    for (const Case& c : cases)
        EXPECT_EQ(packet(owned(c.user), c.id)["usestatus"].intValue(), 6) << c.user;

    // Forty days on: past the thirty of every packet's validity.
    ASSERT_EQ(request("POST", QStringLiteral("__test__/clock"), "advance=3456000", kFormHeaders, root).status, 200);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.user);
        // Read before the exchange is tried, so the list itself has to report the expiry and
        // cannot depend on a refused exchange to record it.
        EXPECT_EQ(packet(owned(c.user), c.id)["usestatus"].intValue(), 4);
        expectRefused(api("redpackets/exchange", as(c.user, {{"id", c.id}}), {}, root), "该红包已过期，不能兑换");
        EXPECT_EQ(packet(owned(c.user), c.id)["usestatus"].intValue(), 4) << "the refusal changed nothing";
    }
}

// A packet is usable for as long as its validity runs, in my red packets and in the messages of the
// red-packet list and the housekeeper's feed; the moment it is over the packet is expired
// everywhere, and the notice of it is dated then.
TEST(RedPacketRoutes, APacketIsUsableWithinItsDatesAndExpiredAfterThem)
{
    // Works on a private copy because the clock is set to the very minute around one packet's end,
    // which would disturb tests on the shared server.
    QTemporaryDir data;
    copySharedData(data.path());
    ServerProcess server(data.path(), {QStringLiteral("--test-hooks")});
    ASSERT_TRUE(server.isRunning());
    const QString root = server.root();
    // Moves the server's clock forward and returns its new time in seconds; advance(0) just reads
    // it. The number passes through a double, which holds whole seconds of this size exactly.
    const auto advance = [&](qint64 seconds) {
        const HttpResult moved = request("POST", QStringLiteral("__test__/clock"),
                                         "advance=" + QByteArray::number(seconds), kFormHeaders, root);
        EXPECT_EQ(moved.status, 200);
        return static_cast<qint64>(moved.json()["data"]["now"].doubleValue());
    };
    // The demo user's cash packet that can still be exchanged, and when its validity ends.
    Value usable;
    // The last matching row wins. Its id and title identify the packet and its notices in the rest
    // of the test.
    for (const Value& row :
         api("redpackets/myredpackets", demo({{"currentPage", 1}, {"pageSize", 50}}), {}, root)["data"]["list"]
             .elements()) {
        if (row["type"].intValue() == 1 && row["usestatus"].intValue() == 6)
            usable = row;
    }
    ASSERT_FALSE(usable.isAbsent());
    // The moment of expiry is read from the database because the deadline in the reply is a pair
    // of dates without a time of day. SQLiteCpp opens read-only unless told otherwise, so this
    // connection cannot alter what the running server uses.
    SQLite::Database db(QDir(data.path()).filePath(QStringLiteral("quvan.db")).toStdString());
    SQLite::Statement ends(db, "SELECT expires_at FROM red_packets WHERE id = ?");
    ends.bind(1, static_cast<int64_t>(usable["id"].integerValue()));
    // A row must have been stepped to before getColumn may read from it.
    ASSERT_TRUE(ends.executeStep());
    const qint64 expiresAt = ends.getColumn(0).getInt64();
    const QString title = usable["activetitle"].toString();

    // What the demo user sees at one moment in the three places that have to agree.
    struct Seen {
        int usestatus = 0;
        QStringList listNotices;  // the datetimes of expiry notices of the packet's activity
        QStringList feedNotices;
    };
    // Asks the three endpoints again on each call. If the packet were missing from the list,
    // usestatus would stay 0 and fail the comparison with 6 as well as the one with 4.
    const auto look = [&] {
        Seen seen;
        for (const Value& row :
             api("redpackets/myredpackets", demo({{"currentPage", 1}, {"pageSize", 50}}), {}, root)["data"]["list"]
                 .elements()) {
            if (row["id"] == usable["id"])
                seen.usestatus = row["usestatus"].intValue();
        }
        // Type 5 is the notice that a packet has expired. It is matched by the activity's title,
        // since the notices are looked up for one activity and titles are unique in the seed.
        const auto notices = [&](const Value& messages) {
            QStringList times;
            for (const Value& m : messages.elements()) {
                if (m["type"].intValue() == 5 && m["activetitle"].toString() == title)
                    times << m["datetime"].toString().left(19).replace(u'T', u' ');
            }
            return times;
        };
        seen.listNotices = notices(
            api("redpackets/messagelist", demo({{"currentPage", 1}, {"pageSize", 50}}), {}, root)["data"]["list"]);
        // The feed is divided into sections, and the red-packet notices are in the one with
        // listtype 5. Without such a section feedNotices stays empty, which the check after the
        // expiry would catch.
        for (const Value& section : api("housekeeper/index", demo(), {}, root)["data"].elements()) {
            if (section["listtype"].intValue() == 5)
                seen.feedNotices = notices(section["housekeepercollection"]);
        }
        return seen;
    };

    // With 1000 seconds left, the first move is 1000 - 60 = 940 and leaves a minute; the 120 after
    // it end 60 seconds past the expiry. The ASSERT makes sure the packet still runs, as otherwise
    // the first move would go backwards.
    const qint64 now = advance(0);
    ASSERT_GT(expiresAt, now);
    // A minute before its validity ends: usable, and nothing says otherwise.
    advance(expiresAt - now - 60);
    Seen before = look();
    EXPECT_EQ(before.usestatus, 6);
    EXPECT_TRUE(before.listNotices.isEmpty()) << before.listNotices.join(u',').toStdString();
    EXPECT_TRUE(before.feedNotices.isEmpty()) << before.feedNotices.join(u',').toStdString();

    // A minute after: expired in all three, told once, at the moment it lapsed.
    advance(120);
    // The notice must carry the end of the validity, not the time of reading, which is a minute
    // later.
    const QString lapsed = ServerTime::format(expiresAt);
    // Read twice because looking must not add to the result: a notice created again by the second
    // reading would make the list two entries long.
    for (int reading = 0; reading < 2; ++reading) {
        Seen after = look();
        EXPECT_EQ(after.usestatus, 4);
        EXPECT_EQ(after.listNotices, QStringList{lapsed});
        EXPECT_EQ(after.feedNotices, QStringList{lapsed});
    }
}

// Submits a delegation as buyer02 and follows it through the analyst's stages, then checks that
// the report list and the housekeeper's feed tell the same story. It moves the shared server's
// clock, so other tests must take their times from that clock.
TEST(KeeperRoutes, SubmittedDelegationLeadsTheList)
{
    const Value tags = api("findhouse/gettags");
    expectAccepted(tags);
    ASSERT_GE(tags["data"].count(), 3);
    // The first and third tags are joined by a comma, the form in which the server takes several.
    // The size check before it guards at(2).
    const QString chosen = tags["data"].at(0)["tags"].toString() + "," + tags["data"].at(2)["tags"].toString();

    expectAccepted(
        api("findhouse/submit", as("buyer02", {{"tags", chosen}, {"otherneeds", "希望带车位"}, {"apptype", "2"}})));
    const Value list = api("housekeeper/findhouse_details", as("buyer02", {{"currentPage", 1}, {"pageSize", 5}}));
    expectAccepted(list);
    // The list puts the newest message first, so the delegation just sent is at index 0.
    const Value newest = list["data"]["list"].at(0);
    EXPECT_EQ(newest["type"].intValue(), 1);
    EXPECT_EQ(newest["tags"].toString(), chosen);
    EXPECT_EQ(newest["otherneeds"].toString(), "希望带车位");
    EXPECT_EQ(list["data"]["pagesize"].intValue(), 5);

    // The analyst's later stages come in their time: the report being written, then the report
    // with projects that carry the tags, and the code of its share link.
    const qint64 count = list["data"]["count"].integerValue();
    // Reads the first page again and makes sure that the top row still belongs to this delegation,
    // so that the stages checked below are its own.
    auto newestNow = [&] {
        Value page = api("housekeeper/findhouse_details", as("buyer02", {{"currentPage", 1}, {"pageSize", 5}}));
        EXPECT_EQ(page["data"]["list"].at(0)["tags"].toString(), chosen);
        return page;
    };
    // One delay brings one stage. Each stage is a message of its own, so the total grows by one
    // each time: count + 1 with type 2 on top, then count + 2 with type 3.
    SampleServer::shared().advanceClock(Analyst::kDefaultDelaySeconds);
    Value page = newestNow();
    EXPECT_EQ(page["data"]["count"].integerValue(), count + 1);
    EXPECT_EQ(page["data"]["list"].at(0)["type"].intValue(), 2);
    SampleServer::shared().advanceClock(Analyst::kDefaultDelaySeconds);
    page = newestNow();
    EXPECT_EQ(page["data"]["count"].integerValue(), count + 2);
    const Value report = page["data"]["list"].at(0);
    EXPECT_EQ(report["type"].intValue(), 3);
    // The report for this delegation names exactly three projects, and its share code is 24
    // characters long.
    EXPECT_EQ(report["findhousecollection"].count(), 3);
    EXPECT_EQ(report["sharecode"].toString().size(), 24);

    // A sent report of the demo user names projects the app can open and follow.
    const Value demo = api("housekeeper/findhouse_details", as("demo", {{"currentpage", 1}, {"pagesize", 20}}));
    // The checks in the loop apply to reports alone and would pass on a list without one, so this
    // flag records that at least one was seen.
    bool sawReport = false;
    for (const Value& message : demo["data"]["list"].elements()) {
        if (message["type"].intValue() != 3)
            continue;
        sawReport = true;
        // The same id is given under two keys, one for opening the report and one for following
        // from it.
        EXPECT_EQ(message["reportid"], message["attentionid"]);
        // The picture comes as a whole address on this server; the port differs between runs, so
        // the comparison stops before it.
        EXPECT_TRUE(message["pic"].toString().startsWith("http://127.0.0.1:"))
            << message["pic"].toString().toStdString();
        ASSERT_GT(message["findhousecollection"].count(), 0);
        for (const Value& project : message["findhousecollection"].elements()) {
            EXPECT_FALSE(project["houseid"].toString().isEmpty());
            EXPECT_FALSE(project["housename"].toString().isEmpty());
        }
    }
    EXPECT_TRUE(sawReport);

    // The feed leads with the same delegation, and has the four kinds of section.
    const Value feed = api("housekeeper/index", as("buyer02"));
    expectAccepted(feed);
    // The order is checked along with the kinds, because the lines below take sections by
    // position: at(0) is the delegations and at(2), with listtype 5, the red-packet notices.
    QList<int> kinds;
    for (const Value& section : feed["data"].elements())
        kinds << section["listtype"].intValue();
    EXPECT_EQ(kinds, (QList<int>{1, 3, 5, 6}));
    const Value hunt = feed["data"].at(0)["housekeepercollection"];
    // The feed runs the other way round from the list: within a section the newest message is the
    // last one, so the delegation is read from the end.
    EXPECT_EQ(hunt.at(hunt.count() - 1)["tags"].toString(), chosen);
    // An activity block among the red-packet notices carries its activities, as the list's does.
    int blocks = 0;
    for (const Value& message : feed["data"].at(2)["housekeepercollection"].elements()) {
        if (message["type"].intValue() != 1)
            continue;
        // Counts the activity blocks so that the loop cannot pass by finding none.
        ++blocks;
        EXPECT_GT(message["redpacketslist"].count(), 0) << message.toJson().constData();
        for (const Value& activity : message["redpacketslist"].elements())
            EXPECT_FALSE(activity["activetitle"].toString().isEmpty());
    }
    EXPECT_GT(blocks, 0);
}

TEST(KeeperRoutes, FollowIsKeptUntilCancelled)
{
    // Fetches the followed projects afresh on each call, so it can be compared before and after a
    // change.
    const auto followed = [] {
        QStringList hids;
        for (const Value& row : api("attenion/myassistanthouselist", as("buyer02"))["data"]["list"].elements())
            hids << row["hid"].toString();
        return hids;
    };
    // One set of parameters serves for following and for cancelling, so both speak of the same
    // project and account. The test needs buyer02 not to follow 1003 at the start, and it cancels
    // at the end, which leaves the account as it was.
    const Value follow = as("buyer02", {{"hid", "1003"}, {"htype", "1"}, {"attentionid", "0"}});
    expectAccepted(api("attenion/add", follow));
    EXPECT_TRUE(followed().contains("1003"));
    expectRefused(api("attenion/add", follow), "您已关注该楼盘");
    // The assistant's feed marks it followed.
    bool marked = false;
    // Index 1 is the section with listtype 3, the assistant's messages, whose order another test
    // fixes. The same project may appear in several messages; one that marks it followed is
    // enough.
    for (const Value& message :
         api("housekeeper/index", as("buyer02"))["data"].at(1)["housekeepercollection"].elements()) {
        for (const Value& project : message["houselist"].elements())
            marked = marked || (project["houseid"].toString() == "1003" && project["isattention"].boolValue());
    }
    EXPECT_TRUE(marked);

    expectAccepted(api("attenion/cancel", follow));
    EXPECT_FALSE(followed().contains("1003"));
    // A second cancel is refused just as a second follow is: the state has to change for the call
    // to be accepted.
    expectRefused(api("attenion/cancel", follow), "您还没有关注该楼盘");
}

TEST(KeeperRoutes, TheAdviserIsTheOneChosenOrTheOneTheDelegationWasArrangedWith)
{
    // On a copy of its own, with the two accounts' analysts set here: the consultant's account
    // has neither chosen an analyst nor delegated with one, buyer02's delegation came with analyst
    // 2. Other tests of the binary change both accounts on the shared server.
    QTemporaryDir data;
    copySharedData(data.path());
    {
        // The block closes this connection before the server starts, so no lock of it can stand in
        // the server's way. OPEN_READWRITE is needed because SQLiteCpp opens read-only by default
        // and the statements below change rows.
        SQLite::Database db(QDir(data.path()).filePath(QStringLiteral("quvan.db")).toStdString(),
                            SQLite::OPEN_READWRITE);
        db.exec("DELETE FROM adviser_choices WHERE userid IN (10003, 10004)");
        // The consultant's account is 10004: its delegations are kept but lose their analyst, so
        // neither a choice nor a delegation can supply one.
        db.exec("UPDATE hunt_delegations SET adviserid = NULL WHERE userid = 10004");
        db.exec("UPDATE hunt_delegations SET adviserid = 2 WHERE userid = 10003");
    }
    ServerProcess server(data.path(), {QStringLiteral("--test-hooks")});
    ASSERT_TRUE(server.isRunning());
    const QString root = server.root();
    // Passes the private server's root with each call; api without it would go to the shared
    // server and read other data.
    const auto call = [&](const char* endpoint, const Value& params = Value::dictionary()) {
        return api(QString::fromLatin1(endpoint), params, {}, root);
    };

    // Neither chosen nor delegated: no analyst, and the delegation list offers none.
    expectRefused(call("buyingassistant/myassistant_info", as("曾雯")), "您还没有选择购房顾问");
    const auto details = [&](const char* name) {
        return call("housekeeper/findhouse_details", as(name, {{"currentPage", 1}, {"pageSize", 5}}));
    };
    // isshow false tells the list to offer no analyst. It turns true further down, once a
    // delegation has been arranged.
    EXPECT_FALSE(details("曾雯")["data"]["isshow"].boolValue());

    // A delegation is arranged with the first analyst, who is then the buyer's: the list names
    // them, the adviser page shows them, and both count the projects the buyer follows.
    expectAccepted(call("attenion/add", as("曾雯", {{"hid", ProjectSeed::kFirstHid}, {"htype", 1}})));
    // The tag is taken from the server's own list, since a submission with an unknown tag is
    // refused.
    const QString tag = call("findhouse/gettags")["data"].at(0)["tags"].toString();
    expectAccepted(call("findhouse/submit", as("曾雯", {{"tags", tag}, {"otherneeds", ""}})));
    const Value list = details("曾雯");
    EXPECT_TRUE(list["data"]["isshow"].boolValue());
    const Value first = call("buyingassistant/myassistant_info", as("曾雯"));
    expectAccepted(first);
    // The account had no analyst before the delegation, so id 1 can only have come from submitting
    // it.
    EXPECT_EQ(first["data"]["id"].toString(), "1");
    EXPECT_FALSE(first["data"]["name"].toString().isEmpty());
    // Name and picture are compared between two endpoints rather than with fixed texts: both must
    // speak of the same analyst.
    EXPECT_EQ(list["data"]["list"].at(0)["name"], first["data"]["name"]);
    EXPECT_EQ(list["data"]["list"].at(0)["avatar"], first["data"]["avatar"]);
    const Value followed = call("attenion/myassistanthouselist", as("曾雯"));
    // The project followed before the delegation makes this at least 1. Without it, the equality
    // of the two counts could hold as 0 = 0 and show nothing.
    EXPECT_GE(followed["data"]["count"].intValue(), 1);
    EXPECT_EQ(first["data"]["currentcount"], followed["data"]["count"]);
    EXPECT_EQ(first["data"]["maxcount"], followed["data"]["maxcount"]);

    // A buyer whose delegation came with an analyst has that one until choosing; the choice wins.
    const Value seeded = call("buyingassistant/myassistant_info", as("buyer02"));
    expectAccepted(seeded);
    // This account made no choice, its rows having been deleted, so analyst 2 comes from the
    // delegation alone.
    EXPECT_EQ(seeded["data"]["id"].toString(), "2");
    EXPECT_EQ(details("buyer02")["data"]["list"].at(0)["name"], seeded["data"]["name"]);
    // From here both sources exist, the delegation with analyst 2 and the choice of 3, and the
    // answer must follow the choice.
    expectAccepted(call("buyingassistant/select", as("buyer02", {{"id", 3}})));
    EXPECT_EQ(call("buyingassistant/myassistant_info", as("buyer02"))["data"]["id"].toString(), "3");
}

TEST(AssistantRoutes, QuestionGetsTheAnalystsAnswer)
{
    const QString user = QString::number(10002);
    expectAccepted(
        api("buyingassistant/sendmessage", as("buyer01", {{"userid", user}, {"content", "首付要准备多少？"}})));
    // The analyst takes a moment: not there yet, there once the server's clock has moved on.
    const auto answered = [&] {
        const Value list = api("buyingassistant/sendmessagelist",
                               as("buyer01", {{"userid", user}, {"currentPage", 1}, {"pageSize", 10}}))["data"]["list"];
        return list.count() > 0 && list.at(list.count() - 1)["type"].intValue() == 9;
    };
    // Must come before the clock moves: it shows that the thread ends with the question, so the
    // answer found afterwards is a new one and not left over from an earlier exchange.
    EXPECT_FALSE(answered());
    // The wait is made by moving the server's clock by 2.5 seconds instead of sleeping, which
    // keeps the test quick and independent of the machine's speed.
    kit::testing::SampleServer::shared().advanceClock(2.5);
    ASSERT_TRUE(answered());
    const Value thread =
        api("buyingassistant/sendmessagelist", as("buyer01", {{"userid", user}, {"currentPage", 1}, {"pageSize", 10}}));
    expectAccepted(thread);
    const Value list = thread["data"]["list"];
    // Guards the index count() - 2 below: question and answer must both be there.
    ASSERT_GE(list.count(), 2);
    EXPECT_EQ(list.at(list.count() - 2)["type"].intValue(), 8);
    EXPECT_EQ(list.at(list.count() - 2)["message"].toString(), "首付要准备多少？");
    EXPECT_EQ(list.at(list.count() - 1)["type"].intValue(), 9);
    // The wording of the answer is left open; it has to take up the subject of the question.
    EXPECT_TRUE(list.at(list.count() - 1)["message"].toString().contains("首付"));

    // Choosing an analyst makes the adviser page name them.
    expectAccepted(api("buyingassistant/select", as("buyer01", {{"id", 2}})));
    const Value adviser = api("buyingassistant/myassistant_info", as("buyer01"));
    expectAccepted(adviser);
    EXPECT_EQ(adviser["data"]["id"].toString(), "2");

    // The assistant's own thread carries what each kind of message shows.
    const Value own = api("buyingassistant/messagelist", as("demo", {{"userid", "10001"}, {"pageSize", 20}}));
    // Gathers the kinds that occur. The comparison after the loop wants all of 2 to 10 and nothing
    // else, so the twenty messages of this page have to include at least one of each, and the
    // branches in the loop are known to have run.
    QSet<int> kinds;
    for (const Value& message : own["data"]["list"].elements()) {
        const int type = message["type"].intValue();
        kinds.insert(type);
        SCOPED_TRACE(message.toJson().constData());
        if (type == 2) {
            EXPECT_FALSE(message["houseid"].toString().isEmpty());
            EXPECT_FALSE(message["housename"].toString().isEmpty());
            // The text of such a message is given under two keys, which must not differ.
            EXPECT_EQ(message["dynamic"], message["message"]);
        }
        if (type == 4) {
            EXPECT_FALSE(message["newid"].toString().isEmpty());
        }
        if (type == 6) {
            // A message of this kind carries a chain of three items, each with an id to open; the
            // first stands for them here.
            EXPECT_EQ(message["chainmessagelist"].count(), 3);
            EXPECT_FALSE(message["chainmessagelist"].at(0)["nid"].toString().isEmpty());
        }
    }
    // Its questions and answers among them.
    EXPECT_EQ(kinds, (QSet<int>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(ReferralRoutes, ReferralProjectsFilterAndReferredCustomersAreKept)
{
    const Value all =
        api("user/marketing/houses/list",
            as("demo", {{"type", "2"}, {"htype", "0"}, {"areakey", "0"}, {"currentpage", 1}, {"pagesize", 100}}));
    expectAccepted(all);
    const Value rows = all["data"]["list"];
    ASSERT_GT(rows.count(), 5);
    // The page of 100 is larger than the whole list, so the total and the number of rows must be
    // equal.
    EXPECT_EQ(all["data"]["count"].integerValue(), rows.count());
    // Both page-key spellings give the same first page.
    const Value pageA =
        api("user/marketing/houses/list", as("demo", {{"type", "2"}, {"currentpage", 1}, {"pagesize", 3}}));
    const Value pageB =
        api("user/marketing/houses/list", as("demo", {{"type", "2"}, {"currentPage", 1}, {"pageSize", 3}}));
    // Compared as JSON text, so that each field of each row counts. The length check that follows
    // rules out two lists that agree because the page size was ignored.
    EXPECT_EQ(pageA["data"]["list"].toJson(), pageB["data"]["list"].toJson());
    EXPECT_EQ(pageA["data"]["list"].count(), 3);

    const Value shops =
        api("user/marketing/houses/list", as("demo", {{"type", "2"}, {"htype", "2"}, {"pagesize", 100}}));
    // An empty list would pass this loop, and the comparison after it shows just that the filter
    // dropped something: fewer rows than the 0 of the first call, which does not narrow the list.
    for (const Value& row : shops["data"]["list"].elements())
        EXPECT_EQ(row["htype"].intValue(), 2);
    EXPECT_LT(shops["data"]["list"].count(), rows.count());

    const Value project = rows.at(0);
    const Value referral =
        as("buyer02",
           {{"id", project["id"]}, {"runame", "钱多多"}, {"rutel", "13900001111"}, {"area", "3"}, {"housetype", "2"}});
    // Kept as a whole so that the repeat can be compared with it: an equal data part shows that no
    // second referral was made for the same customer.
    const Value referred = api("user/myrecommend/add", referral);
    expectAccepted(referred);
    // Sent again, the referral is answered as it was the first time; another buyer who refers the
    // same customer to the project is refused.
    EXPECT_EQ(api("user/myrecommend/add", referral)["data"].toJson(), referred["data"].toJson());
    // A deep copy, so that changing the username leaves the original referral untouched. Customer
    // and project stay the same, and the refusal is therefore about them and not about the new
    // sender.
    Value another = referral.mutableDeepCopy();
    another.set("username", "buyer01");
    expectRefused(api("user/myrecommend/add", another), "该客户已被推荐过这个楼盘");
    const Value mine = api("user/myrecommend/list", as("buyer02", {{"currentpage", 1}, {"pagesize", 10}}));
    // The newest referral comes first, so index 0 is the one just added.
    const Value newest = mine["data"]["list"].at(0);
    EXPECT_EQ(newest["cname"].toString(), "钱多多");
    EXPECT_EQ(newest["housename"], project["buildingname"]);
    EXPECT_EQ(newest["statename"].toString(), "推荐成功");

    // The detail is asked for by the id of the referral from the list, which is not the id of the
    // project that was sent to add.
    const Value detail = api("user/myrecommend/show", as("buyer02", {{"id", newest["id"]}}));
    expectAccepted(detail);
    // The area 3 and the house type 2 went in as text and come back as numbers, under the keys
    // roareaom and room.
    EXPECT_EQ(detail["data"]["roareaom"].intValue(), 3);
    EXPECT_EQ(detail["data"]["room"].intValue(), 2);
    EXPECT_TRUE(detail["data"]["adutel"].isNull());
    // The detail lists all six states and marks those reached. A new referral has reached the
    // first and not the second, and the ASSERT on the count guards the two indexes.
    ASSERT_EQ(detail["data"]["states"].count(), 6);
    EXPECT_TRUE(detail["data"]["states"].at(0)["success"].boolValue());
    EXPECT_FALSE(detail["data"]["states"].at(1)["success"].boolValue());
    // Another user's referral is not shown.
    expectRefused(api("user/myrecommend/show", as("buyer01", {{"id", newest["id"]}})), "推荐记录不存在");
}

TEST(ShareRoutes, ActivitiesSharesAndRewards)
{
    const Value activities = api("user/websiteshare/list", Value::dictionary({{"currentpage", 1}, {"pagesize", 5}}));
    expectAccepted(activities);
    ASSERT_EQ(activities["data"]["list"].count(), 5);
    // More than the five rows asked for, so the total is that of all activities and not of the
    // page.
    EXPECT_GT(activities["data"]["count"].intValue(), 5);
    // The link to share is a whole address on this server.
    for (const Value& activity : activities["data"]["list"].elements()) {
        // A null link is allowed, because some activities have none; one that is present must be a
        // whole address.
        const Value link = activity["shareurl"];
        EXPECT_TRUE(link.isNull() || link.toString().startsWith("http://")) << link.toJson().constData();
    }
    const Value shares = api("user/myshare/list", as("demo", {{"currentpage", 1}, {"pagesize", 5}}));
    expectAccepted(shares);
    ASSERT_GE(shares["data"]["list"].count(), 3);
    for (const Value& share : shares["data"]["list"].elements()) {
        EXPECT_FALSE(share["title"].toString().isEmpty());
        // Here the picture is a path on the server, unlike in the list of rewards at the end of
        // this test, where it is a whole address.
        EXPECT_TRUE(share["imgrul"].toString().startsWith("/upload/"));
    }
    // A share the app reports joins the list once, however often it is reported.
    const auto count = [] { return api("user/myshare/list", as("buyer01"))["data"]["count"].intValue(); };
    // The account may have shares already, so the test measures the growth and not the total.
    const int before = count();
    const Value activity = activities["data"]["list"].at(0);
    for (int n = 0; n < 2; ++n)
        expectAccepted(
            api("user/myshare/sharerecord", as("buyer01", {{"usercode", "buyer01"}, {"sid", activity["id"]}})));
    // Two reports of one activity add a single entry. This needs an activity that buyer01 has not
    // shared before.
    EXPECT_EQ(count(), before + 1);
    // The entry is listed under the activity's id, and the latest share stands first.
    EXPECT_EQ(api("user/myshare/list", as("buyer01"))["data"]["list"].at(0)["id"], activity["id"]);
    const Value bill = api("user/myshare/bill", as("demo", {{"type", 1}, {"currentpage", 1}, {"pagesize", 10}}));
    expectAccepted(bill);
    ASSERT_GT(bill["data"]["list"].count(), 0);
    EXPECT_FALSE(bill["data"]["list"].at(0)["award"].toString().isEmpty());
    // A reward's picture comes as its whole address.
    EXPECT_TRUE(bill["data"]["list"].at(0)["imgrul"].toString().startsWith("http://"));
}

TEST(HousebusRoutes, CarBookingTakesTheDoubleSlashPath)
{
    // The whole form as a caller without an account sends it: the account fields are there but
    // empty, and the booking must still be accepted.
    const Value booking = Value::dictionary({{"tel", "13812345678"},
                                             {"reservationperson", "张"},
                                             {"sex", "false"},
                                             {"reservationtime", pickUpTime(1)},
                                             {"buildingsname", "天府花园"},
                                             {"address", "天府广场地铁站"},
                                             {"pointx", "30.659462"},
                                             {"pointy", "104.065735"},
                                             {"username", ""},
                                             {"password", ""},
                                             {"userid", ""},
                                             {"websitecode", ""},
                                             {"i", 123456}});
    // The path starts with a slash here, where the other tests give the endpoint without one.
    const HttpResult answer = post("/newhouse/housebus/reservationcar", booking);
    ASSERT_EQ(answer.status, 200);
    EXPECT_TRUE(answer.json()["result"].boolValue()) << answer.body.constData();
    // The number sent as i comes back unchanged in the reply.
    EXPECT_EQ(answer.json()["i"].intValue(), 123456);
}

TEST(HousebusRoutes, APickUpTimeIsARealMomentAheadAndABookingIsKeptOnce)
{
    // Two kinds of failure with different messages: a time that can be read but lies in the past
    // or beyond a year, and a text that is no time at all. The 31st of February and a 13th month
    // belong to the second kind, as do seconds after the minutes and markup around a valid time.
    const struct {
        QString time;
        const char* refusal;
    } refused[] = {
        {QStringLiteral("2001-01-01 10:00"), "看房时间已过，请重新选择"},
        {pickUpTime(-1), "看房时间已过，请重新选择"},
        {pickUpTime(400), "只能预约一年内的看房时间"},
        {QStringLiteral("2030-02-31 25:61"), "请选择看房时间"},
        {QStringLiteral("2030-13-01 10:00"), "请选择看房时间"},
        {pickUpTime(1, QStringLiteral("10:00:00")), "请选择看房时间"},
        {QStringLiteral("明天上午"), "请选择看房时间"},
        {QStringLiteral("<b>") + pickUpTime(1) + QStringLiteral("</b>"), "请选择看房时间"},
    };
    for (const auto& r : refused)
        expectRefused(api("newhouse/housebus/reservationcar", carBooking(r.time)), QString::fromUtf8(r.refusal));

    // Two days ahead, a slot that no other booking accepted in these tests uses for this phone; an
    // earlier one would make the first call a repeat.
    const QString time = pickUpTime(2);
    const Value booked = api("newhouse/housebus/reservationcar", carBooking(time));
    expectAccepted(booked);
    // The same booking sent again is the first one; another one for the phone's time is refused.
    EXPECT_EQ(api("newhouse/housebus/reservationcar", carBooking(time))["data"]["id"], booked["data"]["id"]);
    expectRefused(api("newhouse/housebus/reservationcar", carBooking(time, QStringLiteral("春熙路"))),
                  "该手机号在这个时间已有预约");
    // The time is kept in the very text that was sent, so it can be searched for as it is. Three
    // bookings were sent for this phone and time: one kept, one repeat, one refused, which leaves
    // a single row.
    const QString kept = QStringLiteral("SELECT count(*) FROM car_bookings WHERE tel = '13811112222' AND "
                                        "reservationtime = '%1'")
                             .arg(time);
    EXPECT_EQ(dump(sharedDatabasePath(), kept.toUtf8().constData()), QStringList{"1"});
}

TEST(HousebusRoutes, OnePhoneSignsUpForATripOnceAndOneCallerLeavesItsAddressRoom)
{
    // The trip with the most room of those no other test fills.
    QString castid;
    // Starts at 0, so a full trip is not chosen. The comparison is strict, and of two trips with
    // equal room the earlier id stays.
    qint64 room = 0;
    for (const char* id : {"3", "4", "5", "6"}) {
        const Value trip = api("newhouse/housebus/show", params({{"castid", id}}))["data"];
        if (trip["maxnumber"].integerValue() - trip["number"].integerValue() > room) {
            room = trip["maxnumber"].integerValue() - trip["number"].integerValue();
            castid = QString::fromLatin1(id);
        }
    }
    // The test fills 20 seats from one address and one more for an account, 21 in all. With less
    // room a sign-up could be refused because the trip is full, which is not what is examined.
    ASSERT_GE(room, 21);
    // Callers not signed in, behind one address.
    const QString address = freshAddress();
    const auto fromAddress = [&](const char* tel, int people) {
        return apiFrom(address, QStringLiteral("newhouse/housebus/apply"),
                       params({{"castid", castid}, {"name", "王磊"}, {"tel", tel}, {"number", people}}));
    };
    const Value first = fromAddress("13900004001", 7);
    expectAccepted(first);
    // The same phone with the same number of people is a repeat: it gets the first sign-up's id
    // and takes no more seats.
    EXPECT_EQ(fromAddress("13900004001", 7)["data"]["id"], first["data"]["id"]);
    // Another number of people is not a repeat. It neither changes the first sign-up nor adds to
    // it.
    expectRefused(fromAddress("13900004001", 3), "该手机号已报名这个看房团");
    // A caller not signed in is its phone, with ten seats at most: one caller's ten leave a
    // neighbour behind the same address room for ten more, but the address fills no more than
    // twenty, however many phones it names. An account has ten of its own.
    expectAccepted(fromAddress("13900004002", 3));
    // The address now stands at 7 + 3 + 10 = 20, its limit, so a single further seat is refused on
    // the next line.
    expectAccepted(fromAddress("13900004003", 10));
    expectRefused(fromAddress("13900004004", 1), "当前网络报名人数已达上限，请登录后报名");
    // The very phone refused a line before is accepted with an account, so the refusal left
    // nothing behind for this phone and the limit of the address does not bind an account.
    expectAccepted(busSignUp(castid, "13900004004", 1, as("buyer02")));
    // The underscore in LIKE stands for one character and covers the phones ending in 1 to 4. Four
    // sign-ups remain with 7 + 3 + 10 + 1 = 21 seats, so the repeat and the two refused calls
    // added none.
    const QString kept = QStringLiteral("SELECT count(*), sum(number) FROM housebus_signups WHERE castid = %1 AND "
                                        "tel LIKE '1390000400_'")
                             .arg(castid);
    EXPECT_EQ(dump(sharedDatabasePath(), kept.toUtf8().constData()), QStringList{"4|21"});
}

// Names, remarks, needs and comments refuse control characters, and the bidirectional controls
// and invisible spaces with them; free text keeps its line breaks, and emoji built with joiners
// and tags are text.
TEST(StoredTexts, ControlCharactersAreRefusedAndLineBreaksPassOnlyInFreeText)
{
    // Built from a QChar because a NUL inside an ordinary C string would end it, and the character
    // would not reach the server.
    const QString nul = QString(QChar(0));
    // The pairs show where the line runs. A line break is refused in an address and passes in the
    // other needs. A zero-width space is refused in a comment, while the zero-width joiner inside
    // an emoji passes. Each refusal names the field concerned.
    const struct {
        const char* endpoint;
        Value params;
        const char* refusal;  // nullptr: accepted
    } cases[] = {
        {"user/myrecommend/add",
         as("buyer01",
            {{"id", "1"},
             {"runame", QStringLiteral("王") + nul + QStringLiteral("先生")},
             {"rutel", "13900003333"},
             {"area", "1"},
             {"housetype", "1"}}),
         "客户姓名含有无效字符"},
        {"newhouse/housebus/apply",
         params({{"name", QStringLiteral("张") + nul + QStringLiteral("三")}, {"tel", "13900003334"}}),
         "姓名含有无效字符"},
        {"newhouse/housebus/reservationcar", carBooking(pickUpTime(3), QStringLiteral("天府\n广场")),
         "上车地点含有无效字符"},
        {"newhouse/housebus/reservationcar", carBooking(pickUpTime(3), QStringLiteral("天府\x1b[2J广场")),
         "上车地点含有无效字符"},
        {"findhouse/submit", as("buyer01", {{"tags", "学区房"}, {"otherneeds", QStringLiteral("近地铁\x7f")}}),
         "其他需求含有无效字符"},
        {"findhouse/submit", as("buyer01", {{"tags", "学区房"}, {"otherneeds", QStringLiteral("近地铁\n要车位")}}),
         nullptr},
        {"newhouse/comment/add",
         as("buyer01", {{"hid", "1001"}, {"content", QStringLiteral("好") + QChar(0x85) + QStringLiteral("房")}}),
         "评论内容含有无效字符"},
        {"newhouse/comment/add",
         as("buyer01", {{"hid", "1001"}, {"content", QStringLiteral("第一行\r\n第二行") + QChar(0x202E) + "gpj"}}),
         "评论内容含有无效字符"},
        {"newhouse/comment/add", as("buyer01", {{"hid", "1001"}, {"content", QStringLiteral("样板间\u200B很好")}}),
         "评论内容含有无效字符"},
        {"newhouse/comment/add",
         as("buyer01",
            {{"hid", "1001"},
             {"content", QStringLiteral("一家人👨\u200D👩\u200D👧都喜欢 🏳\uFE0F\u200D🌈")}}),
         nullptr},
        {"user/update", as("buyer01", {{"nickname", QStringLiteral("看房\u2066达人\u2069")}, {"sex", "0"}}),
         "昵称含有无效字符"},
        {"radar/add", as("buyer01", {{"address", QStringLiteral("天府\u00AD广场")}}), "位置含有无效字符"},
        {"feedback/add", params({{"contactway", "13900003336"}, {"content", QStringLiteral("建\uFEFF议")}}),
         "反馈内容含有无效字符"},
        {"findhouse/submit",
         as("buyer01", {{"tags", "学区房"}, {"otherneeds", QStringLiteral("近地铁") + QChar(0x200F) + "要车位"}}),
         "其他需求含有无效字符"},
        {"buyingassistant/sendmessage", as("buyer01", {{"content", QStringLiteral("请问\t学区")}}), "内容含有无效字符"},
        {"feedback/add", params({{"contactway", "13900003335"}, {"content", QStringLiteral("建议") + nul}}),
         "反馈内容含有无效字符"},
        {"user/update", as("buyer01", {{"nickname", QStringLiteral("看房\n达人")}, {"sex", "0"}}), "昵称含有无效字符"},
        {"radar/add", as("buyer01", {{"address", QStringLiteral("天府") + nul}}), "位置含有无效字符"},
        {"search/add", params({{"keyword", QStringLiteral("楼") + nul}}), "搜索关键词含有无效字符"},
        {"user/statistics", params({{"deviceid", QStringLiteral("\x01")}}), "设备标识含有无效字符"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        // The parameters go into the trace as JSON, because many cases share an endpoint and the
        // offending character could not be seen in plain text.
        SCOPED_TRACE(c.params.toJson().constData());
        const Value reply = api(QString::fromLatin1(c.endpoint), c.params);
        // The exact message matters, since some forms are incomplete: the trip sign-up here has no
        // castid and no number, yet it must be refused for its name. Any other message would mean
        // that the character was not what stopped it.
        if (c.refusal)
            expectRefused(reply, QString::fromUtf8(c.refusal));
        else
            expectAccepted(reply);
    }
    // Nothing of the refused names was kept.
    EXPECT_EQ(dump(sharedDatabasePath(),
                   "SELECT count(*) FROM referrals WHERE ctel = '13900003333' UNION ALL SELECT count(*) FROM "
                   "housebus_signups WHERE tel = '13900003334'"),
              (QStringList{"0", "0"}));
}

// Missing keys, wrong types, huge values and unknown ids: each gets `result` false and a message,
// never a crash or an error page.
TEST(KeeperRoutes, HostileInputIsRefused)
{
    // Five thousand characters, used for several fields in turn to exceed what each accepts.
    const QString huge = QString(5000, u'房');
    // Each row breaks one thing or more: a missing key, a number written as 1e9, an id beyond 64
    // bits (the largest signed one has 19 digits, this one 23), a userid that is not the caller's,
    // a wrong password. No message is listed, because here it is enough that the request is
    // refused.
    const struct {
        const char* endpoint;
        Value params;
    } cases[] = {
        {"findhouse/submit", as("buyer01")},
        {"findhouse/submit", as("buyer01", {{"tags", "不存在的标签"}})},
        {"findhouse/submit", as("buyer01", {{"tags", "学区房"}, {"otherneeds", huge}})},
        {"findhouse/submit", Value::dictionary({{"tags", "学区房"}})},
        {"findhouse/submit", as("buyer01", {{"tags", "学区房"}, {"userid", "10003"}})},
        {"findhouse/submit", Value::dictionary({{"username", "demo"}, {"password", "wrong"}, {"tags", "学区房"}})},
        {"housekeeper/findhouse_details", Value::dictionary({{"currentPage", 1}})},
        {"attenion/add", as("buyer01", {{"hid", "99999999"}, {"htype", "1"}})},
        {"attenion/add", as("buyer01", {{"hid", "abc"}})},
        {"attenion/add", as("buyer01", {{"hid", "1e9"}})},
        {"attenion/add", as("buyer01")},
        {"attenion/cancel", as("buyer01", {{"hid", "-5"}})},
        {"attenion/myassistanthouselist", Value::dictionary()},
        {"redpackets/applying", as("buyer01", {{"id", "99999"}, {"type", 1}})},
        {"redpackets/applying", as("buyer01", {{"id", "1"}, {"type", "x"}})},
        {"redpackets/applying", as("buyer01", {{"id", "99999999999999999999999"}, {"type", 1}})},
        {"redpackets/applying", as("buyer01")},
        {"redpackets/exchange", as("buyer01", {{"id", "0"}})},
        {"redpackets/exchange", as("buyer01", {{"id", huge}})},
        {"redpackets/share", as("buyer01", {{"id", "1"}, {"type", "3"}})},
        {"redpackets/share", as("buyer01", {{"id", "424242"}, {"type", "1"}})},
        {"redpackets/myredpackets", Value::dictionary()},
        {"user/marketing/houses/list", as("demo", {{"type", "9"}})},
        {"user/marketing/houses/list", as("demo", {{"type", "2"}, {"htype", "7"}})},
        {"user/marketing/houses/list", as("demo", {{"type", "2"}, {"areakey", "110101"}})},
        {"user/marketing/houses/list", as("demo", {{"type", "2"}, {"websitecode", "nowhere"}})},
        {"user/myrecommend/add",
         as("buyer01", {{"id", "1"}, {"runame", "王"}, {"rutel", "12345"}, {"area", "1"}, {"housetype", "1"}})},
        {"user/myrecommend/add",
         as("buyer01", {{"id", "1"}, {"runame", huge}, {"rutel", "13900002222"}, {"area", "1"}, {"housetype", "1"}})},
        {"user/myrecommend/add",
         as("buyer01", {{"id", "1"}, {"runame", "王"}, {"rutel", "13900002222"}, {"area", "8"}, {"housetype", "1"}})},
        {"user/myrecommend/add",
         as("buyer01", {{"id", "777"}, {"runame", "王"}, {"rutel", "13900002222"}, {"area", "1"}, {"housetype", "1"}})},
        {"user/myrecommend/show", as("buyer01", {{"id", "abc"}})},
        {"user/myshare/bill", as("demo", {{"type", "5"}})},
        {"user/myshare/list",
         Value::dictionary({{"username", "demo"}, {"password", "00000000000000000000000000000000"}, {"pagesize", 5}})},
        {"newhouse/housebus/reservationcar", Value::dictionary({{"tel", "13812345678"}})},
        {"newhouse/housebus/reservationcar",
         Value::dictionary({{"tel", "13812345678"},
                            {"reservationperson", "张"},
                            {"sex", "maybe"},
                            {"reservationtime", "明天"},
                            {"buildingsname", "天府花园"},
                            {"address", "天府广场"}})},
        {"newhouse/housebus/reservationcar",
         Value::dictionary({{"tel", "13812345678"},
                            {"reservationperson", "张"},
                            {"sex", "true"},
                            {"reservationtime", "明天"},
                            {"buildingsname", "天府花园"},
                            {"address", huge}})},
        {"newhouse/housebus/reservationcar",
         Value::dictionary({{"tel", "13812345678"},
                            {"reservationperson", "张"},
                            {"sex", "true"},
                            {"reservationtime", "明天"},
                            {"buildingsname", "天府花园"},
                            {"address", "天府广场"},
                            {"pointx", "1e308"}})},
        {"buyingassistant/sendmessage", as("buyer01", {{"userid", "10002"}, {"content", huge}})},
        {"buyingassistant/myassistant_info", Value::dictionary({{"username", "nobody"}, {"password", "x"}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endpoint);
        // Cut to 200 bytes, as a case with the huge text would otherwise flood the output of a
        // failure.
        SCOPED_TRACE(c.params.toJson().left(200).constData());
        // Sent with post instead of api so that the HTTP status can be seen: a refusal is an
        // ordinary answer with status 200 whose body says no.
        const HttpResult answer = post(QString::fromLatin1(c.endpoint), c.params);
        // An ASSERT, so an error page ends the test here and is not read as JSON on the next line.
        ASSERT_EQ(answer.status, 200);
        expectRefused(answer.json());
    }
    // The server is still answering.
    expectAccepted(api("findhouse/gettags"));
}

// The offer, order and wallet seed and the offer lists and details: the seeded data holds
// together, the same seed gives the same data, and the lists page and count as the screens read
// them.
#include "ServerTestSupport.h"

#include "server/ServerTime.h"
#include "server/data/CitySeed.h"
#include "server/data/GeoSeed.h"
#include "server/data/OfferSeed.h"
#include "server/data/OrderSeed.h"
#include "server/data/ProjectSeed.h"
#include "server/data/Seeder.h"
#include "server/data/UserSeed.h"
#include "server/data/WalletSeed.h"
#include "server/routes/OfferRoutes.h"
#include "server/routes/OrderRows.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QSet>

#include <gtest/gtest.h>

#include <cstdlib>

using kit::Value;
using namespace servertest;
using namespace servertest::route;
using namespace quvan::server;

namespace {

// Builds a new database on each call and hands it over to the caller, so a test that writes can
// have a copy of its own. The seeds are listed with what is referred to first: offers name
// projects by hid, and orders name offers by offerid.
std::unique_ptr<SQLite::Database> seededOffers(std::uint64_t seed)
{
    return seededDatabase(seed, [](Seeder& seeder) {
        seeder.add(std::make_unique<CitySeed>());
        seeder.add(std::make_unique<GeoSeed>());
        seeder.add(std::make_unique<UserSeed>());
        seeder.add(std::make_unique<ProjectSeed>());
        seeder.add(std::make_unique<OfferSeed>());
        seeder.add(std::make_unique<OrderSeed>());
        seeder.add(std::make_unique<WalletSeed>());
    });
}

// Seeded once, on the first call, and then shared by the tests that only read it. A test that
// changes rows must take its own copy from seededOffers, or the tests that run after it would see
// the changes.
SQLite::Database& offerData()
{
    static const std::unique_ptr<SQLite::Database> db = seededOffers(Seeder::kDefaultSeed);
    return *db;
}

}  // namespace

TEST(OfferSeed, EveryOfferHoldsTogether)
{
    SQLite::Database& db = offerData();
    struct Rule {
        const char* what;
        const char* query;  // counts the rows that break the rule; ?1 is the seeding moment
    };
    // An offer is running while starts_at <= ?1 < ends_at, so one that ends at that very moment is
    // over. The tag rule treats its two tags differently: hui needs a coupon or group purchase
    // that is running, while qiang is already set for a flash sale still to come, since only its
    // end is compared. A sold room may stand in a flash sale only if the sale is marked sold too.
    const Rule rules[] = {
        {"an offer of no seeded project",
         "SELECT (SELECT count(*) FROM coupons WHERE hid NOT IN (SELECT hid FROM projects)) + (SELECT count(*) FROM "
         "group_purchases WHERE hid NOT IN (SELECT hid FROM projects)) + (SELECT count(*) FROM seckills WHERE hid NOT "
         "IN "
         "(SELECT hid FROM projects)) + (SELECT count(*) FROM queue_offers WHERE hid NOT IN (SELECT hid FROM "
         "projects))"},
        {"an offer ending before it starts",
         "SELECT (SELECT count(*) FROM coupons WHERE ends_at <= starts_at) + (SELECT count(*) FROM group_purchases "
         "WHERE "
         "ends_at <= starts_at) + (SELECT count(*) FROM seckills WHERE ends_at <= starts_at) + (SELECT count(*) FROM "
         "queue_offers WHERE ends_at <= starts_at)"},
        {"a group purchase whose sign-up closes outside its time",
         "SELECT count(*) FROM group_purchases WHERE signs_by <= starts_at OR signs_by > ends_at"},
        {"more sold than issued",
         "SELECT (SELECT count(*) FROM coupons WHERE sold > total OR sold < 0) + (SELECT count(*) FROM queue_offers "
         "WHERE "
         "sold > total OR sold < 0)"},
        {"sales before an offer opened",
         "SELECT (SELECT count(*) FROM coupons WHERE starts_at > ?1 AND sold > 0) + (SELECT count(*) FROM "
         "group_purchases "
         "WHERE starts_at > ?1 AND joined > 0)"},
        {"a flash sale of another project's room, or of a sold one",
         "SELECT count(*) FROM seckills k JOIN rooms r ON r.id = k.roomid WHERE r.hid <> k.hid OR (r.sold = 1 AND "
         "k.sold = 0)"},
        {"a flash sale dearer than its room",
         "SELECT count(*) FROM seckills k JOIN rooms r ON r.id = k.roomid WHERE k.newprice_cents >= k.oldprice_cents "
         "OR "
         "k.oldprice_cents <> r.totalprice_cents"},
        {"an offer tag that disagrees with the offers",
         "SELECT count(*) FROM projects p WHERE p.hui <> (EXISTS (SELECT 1 FROM coupons c WHERE c.hid = p.hid AND "
         "c.starts_at <= ?1 AND c.ends_at > ?1) OR EXISTS (SELECT 1 FROM group_purchases g WHERE g.hid = p.hid AND "
         "g.starts_at <= ?1 AND g.ends_at > ?1)) OR p.qiang <> EXISTS (SELECT 1 FROM seckills k WHERE k.hid = p.hid "
         "AND "
         "k.ends_at > ?1)"},
        {"an order of an offer that is not of its kind or project",
         "SELECT count(*) FROM orders o WHERE (o.type = 2 AND NOT EXISTS (SELECT 1 FROM coupons c WHERE c.id = "
         "o.offerid "
         "AND c.hid = o.hid)) OR (o.type = 3 AND NOT EXISTS (SELECT 1 FROM queue_offers q WHERE q.id = o.offerid AND "
         "q.hid = o.hid)) OR (o.type = 4 AND NOT EXISTS (SELECT 1 FROM seckills k WHERE k.id = o.offerid AND k.hid = "
         "o.hid AND k.roomid = o.roomid)) OR (o.type = 1 AND NOT EXISTS (SELECT 1 FROM rooms r WHERE r.id = o.roomid "
         "AND "
         "r.hid = o.hid))"},
        {"an order waiting past its lock, or paid without a time",
         "SELECT count(*) FROM orders WHERE (state = 1 AND lock_until <= ?1) OR (state IN (3, 4, 5) AND paytime IS "
         "NULL)"},
        {"a withdrawal that is not the sum of its items",
         "SELECT count(*) FROM withdrawals w WHERE w.state <> 5 AND w.amount_cents <> (SELECT "
         "ifnull(sum(incomemoney_cents), 0) FROM bill_items b WHERE b.withdrawalid = w.id)"},
        {"a commission item of another user's withdrawal",
         "SELECT count(*) FROM bill_items b JOIN withdrawals w ON w.id = b.withdrawalid WHERE w.userid <> b.userid"},
    };
    // Each query counts offending rows, so 0 means the rule holds. EXPECT instead of ASSERT lets
    // one run report each broken rule by its text.
    for (const Rule& rule : rules)
        EXPECT_EQ(scalar(db, rule.query), 0) << rule.what;

    // Every kind of offer shows every phase of its countdown, on enough projects to page through.
    for (const char* table : {"coupons", "group_purchases", "seckills"}) {
        // The three counts (upcoming, running, ended) are multiplied, so one empty phase makes the
        // result 0: 4 * 0 * 7 fails where a sum would pass. The table name goes in as text because
        // SQL cannot bind a name; `arg` fills each %1 and leaves ?1 for the bound moment.
        const QString phases =
            QStringLiteral("SELECT (SELECT count(*) FROM %1 WHERE starts_at > ?1) * (SELECT count(*) "
                           "FROM %1 WHERE starts_at <= ?1 AND ends_at > ?1) * (SELECT count(*) FROM %1 "
                           "WHERE ends_at <= ?1)")
                .arg(QString::fromLatin1(table));
        EXPECT_GT(scalar(db, phases.toUtf8().constData()), 0) << table;
    }
    // More than 20 running coupons means at least 5 pages at the page size of 5 that the list test
    // uses.
    EXPECT_GT(scalar(db, "SELECT count(*) FROM coupons WHERE starts_at <= ?1 AND ends_at > ?1"), 20);
    EXPECT_GT(scalar(db, "SELECT count(*) FROM queue_offers q JOIN projects p ON p.hid = q.hid WHERE p.state = 2"), 5);
    // The demo user's order history has every kind of order and a wallet with money in it.
    EXPECT_EQ(scalar(db, "SELECT count(DISTINCT type) FROM orders WHERE userid = 10001"), 4);
    // Items with no withdrawalid have not been paid out yet, so these are what the wallet can
    // still offer for withdrawal.
    EXPECT_GT(scalar(db, "SELECT count(*) FROM bill_items WHERE userid = 10001 AND withdrawalid IS NULL"), 3);
}

TEST(OfferSeed, SameSeedSameData)
{
    // The builder is passed along with the finished database so that the data can be seeded anew
    // and compared. Each query sorts by its key, because SQLite promises no row order without it.
    // Of the projects only the hid and the two tags that depend on the offers are read.
    expectSameSeedSameData(offerData(), seededOffers,
                           {
                               "SELECT * FROM coupons ORDER BY id",
                               "SELECT * FROM group_purchases ORDER BY id",
                               "SELECT * FROM seckills ORDER BY id",
                               "SELECT * FROM queue_offers ORDER BY id",
                               "SELECT * FROM orders ORDER BY orderid",
                               "SELECT * FROM bill_items ORDER BY id",
                               "SELECT * FROM withdrawals ORDER BY id",
                               "SELECT hid, hui, qiang FROM projects ORDER BY hid",
                           });
}

TEST(OfferRoutes, ListsPageInBothSpellingsAndCoverTheCity)
{
    for (const char* endpoint : {"coupon/list", "seckill/list", "grouppurchase/list"}) {
        SCOPED_TRACE(endpoint);
        const QString path = QString::fromLatin1(endpoint);
        const Value first = api(path, params({{QStringLiteral("pagesize"), QStringLiteral("5")}}));
        ASSERT_TRUE(first["result"].boolValue()) << first.toJson().constData();
        const qint64 total = first["data"]["count"].integerValue();
        // There must be a second page, or the walk below would not test paging at all.
        ASSERT_GT(total, 5);
        QSet<QString> seen;
        // Rounds the page count up: 11 rows give (11 + 4) / 5 = 3 pages, and 10 rows give 14 / 5 =
        // 2.
        for (int page = 1; page <= (total + 4) / 5; ++page) {
            const Value lower = api(path,
                                    params({{QStringLiteral("currentpage"), QString::number(page)},
                                            {QStringLiteral("pagesize"), QStringLiteral("5")}}));
            const Value upper = api(path,
                                    params({{QStringLiteral("currentPage"), QString::number(page)},
                                            {QStringLiteral("pageSize"), QStringLiteral("5")}}));
            // The same rows; the seconds left may tick between the two requests (by any amount on
            // a busy machine), never back.
            ASSERT_EQ(lower["data"]["list"].count(), upper["data"]["list"].count()) << page;
            for (int n = 0; n < lower["data"]["list"].count(); ++n) {
                // The rows are copied because `surplustime` is taken out before the comparison,
                // and the replies must stay as they came for the checks further down.
                Value a = lower["data"]["list"].at(n).mutableDeepCopy();
                Value b = upper["data"]["list"].at(n).mutableDeepCopy();
                // `upper` was asked for after `lower`, so its countdown can only be equal or
                // smaller.
                EXPECT_LE(b["surplustime"].integerValue(), a["surplustime"].integerValue()) << page;
                a.remove(QStringLiteral("surplustime"));
                b.remove(QStringLiteral("surplustime"));
                EXPECT_EQ(a.toJson(), b.toJson()) << page;
            }
            EXPECT_LE(lower["data"]["list"].count(), 5);
            for (const Value& row : lower["data"]["list"].elements()) {
                // No id may come twice. Together with the final check that as many ids were seen
                // as `count` promised, this proves that the pages cover the list with no row
                // repeated or left out.
                EXPECT_FALSE(seen.contains(row["id"].toString())) << page;
                seen.insert(row["id"].toString());
                // Ten characters is the length of a date alone, such as 2015-10-01, so a shorter
                // text cannot be a full date.
                EXPECT_GE(row["endtime"].toString().size(), 10);
                EXPECT_FALSE(row["buildingname"].toString().isEmpty());
            }
        }
        EXPECT_EQ(seen.size(), total);
    }
}

TEST(OfferRoutes, RowsCarryWhatTheOfferScreenReads)
{
    // The answer's moment lies between these two readings of the server's clock, however long a
    // busy machine takes between them (a second more for rounding).
    const qint64 before = sharedServerNow();
    const Value sales =
        api(QStringLiteral("seckill/list"), params({{QStringLiteral("pagesize"), QStringLiteral("100")}}));
    const qint64 after = sharedServerNow();
    // Allows for the unknown moment at which the server answered. With before = 100, after = 103
    // and moment = 200, the countdown must lie between 200 - 103 - 1 = 96 and 200 - 100 + 1 = 101.
    const auto expectCountdownTo = [&](const Value& left, qint64 moment) {
        EXPECT_GE(left.doubleValue(), static_cast<double>(moment - after - 1));
        EXPECT_LE(left.doubleValue(), static_cast<double>(moment - before + 1));
    };
    QSet<int> phases;
    for (const Value& row : sales["data"]["list"].elements()) {
        const int stype = row["stype"].intValue();
        phases.insert(stype);
        const auto start = ServerTime::parse(row["starttime"].toString());
        const auto end = ServerTime::parse(row["endtime"].toString());
        // Both times are dereferenced below, so an unreadable one has to end the test here.
        ASSERT_TRUE(start && end);
        // The countdown counts to the start of an upcoming sale and to the end of a running one.
        switch (stype) {
        case 1: expectCountdownTo(row["surplustime"], *start); break;
        case 2: expectCountdownTo(row["surplustime"], *end); break;
        // A stype other than 1 and 2 must be 3, an ended sale, which has null for its countdown
        // and not 0.
        default: EXPECT_EQ(stype, 3); EXPECT_TRUE(row["surplustime"].isNull());
        }
        EXPECT_LT(row["currentprice"].doubleValue(), row["oldprice"].doubleValue());
    }
    // An exact set: each phase has to occur in the list and no other value may. It also catches an
    // empty list, for which the loop above would have checked nothing.
    EXPECT_EQ(phases, (QSet<int>{1, 2, 3}));

    const Value coupons = api(QStringLiteral("coupon/list"));
    const Value coupon = coupons["data"]["list"].at(0);
    EXPECT_EQ(coupon["fid"].toString(), coupon["id"].toString());
    const Value detail = api(QStringLiteral("coupon/show"), params({{QStringLiteral("id"), coupon["fid"]}}));
    ASSERT_TRUE(detail["result"].boolValue());
    // Only the sum of the two numbers is compared, so the list and the detail must agree on the
    // whole issue of the coupon.
    EXPECT_EQ(detail["data"]["maxnumber"].integerValue() + detail["data"]["salenumber"].integerValue(),
              coupon["maxnumber"].integerValue() + coupon["salenumber"].integerValue());
    EXPECT_TRUE(detail["data"]["content"].toString().startsWith(u"<p>"));
    // The request carried no session, so the coupon cannot be shown as already held.
    EXPECT_FALSE(detail["data"]["isenroll"].boolValue());
}

TEST(OfferRoutes, AProjectsListHoldsOnlyItsOffers)
{
    // Taking the project from the first group purchase of the city list guarantees that it has at
    // least one, so the per-project list cannot rightly be empty.
    const Value city =
        api(QStringLiteral("grouppurchase/list"), params({{QStringLiteral("pagesize"), QStringLiteral("1")}}));
    const QString hid = city["data"]["list"].at(0)["hid"].toString();
    ASSERT_FALSE(hid.isEmpty());
    // The per-project path arrives with the client's doubled slash.
    for (const char* path : {"newhouse/grouppurchase/list", "/newhouse/grouppurchase/list"}) {
        const Value mine = api(QString::fromLatin1(path),
                               params({{QStringLiteral("hid"), hid}, {QStringLiteral("htype"), QStringLiteral("1")}}));
        ASSERT_TRUE(mine["result"].boolValue()) << mine.toJson().constData();
        ASSERT_GT(mine["data"]["list"].count(), 0);
        for (const Value& row : mine["data"]["list"].elements())
            EXPECT_EQ(row["hid"].toString(), hid);
    }
    // An empty `hid` on the per-project path lists the city, as the screen sends it.
    const Value whole =
        api(QStringLiteral("newhouse/grouppurchase/list"), params({{QStringLiteral("hid"), QString()}}));
    // `city` was asked for with a page size of 1 and `whole` with none, so the counts can match
    // only if `count` is the full number of rows and not the length of the page.
    EXPECT_EQ(whole["data"]["count"].integerValue(), city["data"]["count"].integerValue());
}

TEST(OfferSeed, TheProjectPageShowsItsMostPressingOfferAndItsQueue)
{
    SQLite::Database& db = offerData();
    QSet<int> kinds;
    SQLite::Statement projects(db, "SELECT hid FROM projects ORDER BY hid");
    while (projects.executeStep()) {
        const qint64 hid = projects.getColumn(0).getInt64();
        // The moment is passed in, so the choice of offer depends on the seeded data alone and not
        // on when the test runs.
        const Value offer = OfferRoutes::exclusiveOffer(db, hid, kSeedEpoch);
        if (!offer.isNull()) {
            kinds.insert(offer["ftype"].intValue());
            // What is offered must still have time to run; a finished offer may not be chosen
            // here.
            EXPECT_GT(offer["surplustime"].integerValue(), 0) << hid;
        }
        // A flash sale under way beats every other offer of the project.
        SQLite::Statement running(
            db, "SELECT id FROM seckills WHERE hid = ? AND starts_at <= ? AND ends_at > ? AND sold = 0");
        // The casts pick the overload: qint64 is long long, and where int64_t is long the call
        // would be ambiguous without them.
        running.bind(1, static_cast<int64_t>(hid));
        running.bind(2, static_cast<int64_t>(kSeedEpoch));
        running.bind(3, static_cast<int64_t>(kSeedEpoch));
        if (running.executeStep()) {
            EXPECT_EQ(offer["fid"].toString(), QString::number(running.getColumn(0).getInt64())) << hid;
        }
        const Value queue = OfferRoutes::roomNumberQueue(db, hid, kSeedEpoch);
        if (!queue.isNull()) {
            // Compares two conditions, so it checks both ways: rtype 2 must have time left, and a
            // queue with any other rtype must have none.
            EXPECT_EQ(queue["rtype"].intValue() == 2, queue["surplustime"].integerValue() > 0) << hid;
        }
    }
    // Across the projects each of the kinds 1 to 4 must be chosen at least once, and no other kind
    // at the seeding moment.
    EXPECT_EQ(kinds, (QSet<int>{1, 2, 3, 4}));
    // A hid without offers gives null and no error.
    EXPECT_TRUE(OfferRoutes::exclusiveOffer(db, 1, kSeedEpoch).isNull());
}

TEST(OfferSeed, AnOrderPastItsLockLapsesAndGivesItsPlaceBack)
{
    // A database of its own, because lapsing orders writes to the orders and to the offers' sold
    // counts.
    const auto db = seededOffers(Seeder::kDefaultSeed);
    const char* const held =
        "SELECT q.sold FROM queue_offers q JOIN orders o ON o.offerid = q.id WHERE o.type = 3 AND o.state = 1";
    const qint64 before = scalar(*db, held);
    ASSERT_GT(before, 0);
    // Still within its lock: nothing changes.
    OrderRows::lapseExpired(*db, kSeedEpoch + 3600);
    EXPECT_EQ(scalar(*db, held), before);
    // One second past the longest lock, so that no seeded order can still be waiting, as the next
    // check confirms.
    OrderRows::lapseExpired(*db, kSeedEpoch + OrderSeed::kOfflineLockSeconds + 1);
    EXPECT_EQ(scalar(*db, "SELECT count(*) FROM orders WHERE state = 1"), 0);
    // `held` looks for state 1 and would find no row now, so the same place is looked up through
    // the lapsed order, state 6. The userid narrows it to the demo user's order. One order held
    // one place, hence before - 1.
    EXPECT_EQ(scalar(*db,
                     "SELECT q.sold FROM queue_offers q JOIN orders o ON o.offerid = q.id WHERE o.type = 3 AND "
                     "o.state = 6 AND o.userid = 10001"),
              before - 1);
}

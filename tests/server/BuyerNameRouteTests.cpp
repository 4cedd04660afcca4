// A buyer's name is a name: every route that takes one refuses what is not, in words that name the
// field, and keeps nothing of it; a name of any script, a minority name with its middle dot and a
// Latin name with its hyphen, apostrophe and full stop go on the order as typed.
#include "ServerTestSupport.h"

#include "kit/foundation/TypedText.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using kit::Value;
using namespace servertest;
using namespace servertest::route;

namespace {

constexpr int kGoodNames = 4;
const QString kTel = QStringLiteral("13912345678");
const QString kIdNumber = QStringLiteral("11010519491231002X");

// The ids a query selects, as texts.
QStringList idsOf(SQLite::Database& db, const char* query)
{
    QStringList ids;
    SQLite::Statement s(db, query);
    while (s.executeStep())
        ids.append(QString::number(s.getColumn(0).getInt64()));
    return ids;
}

// What each good name is placed on: an offer, a room, a trip or a group purchase apart, open now
// and not yet held by anyone, so that nothing but the name decides.
struct Offers {
    QStringList coupons, flashSales, queues, rooms, trips, groups;
};

Offers offersApart(SQLite::Database& db)
{
    Offers o;
    o.coupons = idsOf(db,
                      "WITH t(now) AS (SELECT CAST(strftime('%s', 'now') AS INTEGER)) SELECT id FROM coupons, t "
                      "WHERE starts_at <= now AND ends_at > now + 3600 AND sold < total AND id NOT IN (SELECT "
                      "offerid FROM orders WHERE type = 2 AND offerid IS NOT NULL) ORDER BY id LIMIT 8");
    o.flashSales = idsOf(db,
                         "WITH t(now) AS (SELECT CAST(strftime('%s', 'now') AS INTEGER)) SELECT k.id FROM "
                         "seckills k JOIN rooms r ON r.id = k.roomid, t WHERE k.starts_at <= now AND k.ends_at > "
                         "now + 3600 AND k.sold = 0 AND r.sold = 0 ORDER BY k.id LIMIT 4");
    o.queues = idsOf(db,
                     "WITH t(now) AS (SELECT CAST(strftime('%s', 'now') AS INTEGER)) SELECT id FROM queue_offers, "
                     "t WHERE starts_at <= now AND ends_at > now + 3600 AND sold < total AND id NOT IN (SELECT "
                     "offerid FROM orders WHERE type = 3 AND offerid IS NOT NULL) ORDER BY id LIMIT 4");
    o.rooms = idsOf(db,
                    "SELECT r.id FROM rooms r JOIN projects p ON p.hid = r.hid WHERE p.state = 1 AND r.sold = 0 "
                    "AND r.id NOT IN (SELECT roomid FROM seckills) AND r.id NOT IN (SELECT roomid FROM orders "
                    "WHERE roomid IS NOT NULL) ORDER BY r.id LIMIT 8");
    o.trips = idsOf(db,
                    "SELECT t.castid FROM housebus_trips t WHERE t.gathertime > datetime('now', '+1 day') AND "
                    "t.maxnumber > (SELECT ifnull(sum(number), 0) FROM housebus_signups s WHERE s.castid = "
                    "t.castid) ORDER BY t.castid LIMIT 4");
    o.groups = idsOf(db,
                     "WITH t(now) AS (SELECT CAST(strftime('%s', 'now') AS INTEGER)) SELECT id FROM "
                     "group_purchases, t WHERE starts_at <= now AND signs_by > now + 3600 AND id NOT IN (SELECT "
                     "groupid FROM group_signups) ORDER BY id LIMIT 4");
    return o;
}

// A route that takes a buyer's name: how the demo buyer sends one on the `n`th thing apart for
// it, what the route keeps (which a refusal leaves as it was) and the name its newest row holds.
struct NameRoute {
    const char* what;
    std::function<Value(const QString& name, int n)> send;
    const char* kept;
    const char* newestName;
};

class BuyerNames : public ::testing::Test {
protected:
    // A server of the suite's own on a copy of the shared data, so that the orders the good names
    // make take nothing another test looks for. The day's write counts start afresh, the order
    // limits being the suite's alone; buyer01 keeps a real name from before names were judged.
    static void SetUpTestSuite()
    {
        data_ = std::make_unique<QTemporaryDir>();
        copySharedData(data_->path());
        {
            SQLite::Database db(databasePath().toStdString(), SQLite::OPEN_READWRITE);
            db.exec("DELETE FROM write_log");
            db.exec("UPDATE users SET realname = '梁娜😀' WHERE username = 'buyer01'");
            offers_ = offersApart(db);
        }
        server_ = std::make_unique<ServerProcess>(data_->path());
    }

    static void TearDownTestSuite()
    {
        server_.reset();
        data_.reset();
    }

    void SetUp() override
    {
        ASSERT_TRUE(server_->isRunning());
        ASSERT_GE(offers_.coupons.size(), 2 * kGoodNames);
        ASSERT_GE(offers_.rooms.size(), 2 * kGoodNames);
        for (const QStringList* apart : {&offers_.flashSales, &offers_.queues, &offers_.trips, &offers_.groups})
            ASSERT_GE(apart->size(), kGoodNames);
    }

    static QString databasePath() { return QDir(data_->path()).filePath(QStringLiteral("quvan.db")); }

    static Value call(const char* endpoint, const char* user, Items items)
    {
        return api(QString::fromLatin1(endpoint), as(user, items), QString(), server_->root());
    }

    static QString row(const char* query)
    {
        const QStringList rows = dump(databasePath(), query);
        return rows.isEmpty() ? QString() : rows.front();
    }

    // Every route of the server that takes a buyer's name.
    static std::vector<NameRoute> routes()
    {
        const auto& o = offers_;
        return {
            {"coupon purchase",
             [&o](const QString& name, int n) {
                 return call("user/coupon/add", "demo",
                             {{"fid", o.coupons.at(n)},
                              {"number", "1"},
                              {"name", name},
                              {"tel", kTel},
                              {"ctype", "1"},
                              {"certificate", kIdNumber}});
             },
             "SELECT count(*) FROM orders WHERE type = 2",
             "SELECT buyer FROM orders WHERE type = 2 ORDER BY orderid DESC LIMIT 1"},
            {"coupon favour order",
             [&o](const QString& name, int n) {
                 return call("user/mycoupon/favour", "demo",
                             {{"id", o.coupons.at(kGoodNames + n)},
                              {"name", name},
                              {"tel", kTel},
                              {"ctype", "1"},
                              {"idnumber", kIdNumber}});
             },
             "SELECT count(*) FROM orders WHERE type = 2",
             "SELECT buyer FROM orders WHERE type = 2 ORDER BY orderid DESC LIMIT 1"},
            {"flash sale",
             [&o](const QString& name, int n) {
                 return call("user/mycoupon/skill", "demo",
                             {{"id", o.flashSales.at(n)},
                              {"name", name},
                              {"tel", kTel},
                              {"ctype", "1"},
                              {"idnumber", kIdNumber},
                              {"sex", "1"},
                              {"paytype", "1"}});
             },
             "SELECT count(*) FROM orders WHERE type = 4",
             "SELECT buyer FROM orders WHERE type = 4 ORDER BY orderid DESC LIMIT 1"},
            {"room-number queue",
             [&o](const QString& name, int n) {
                 return call("user/mycoupon/number", "demo",
                             {{"id", o.queues.at(n)},
                              {"name", name},
                              {"tel", kTel},
                              {"ctype", "1"},
                              {"idnumber", kIdNumber},
                              {"paytype", "1"}});
             },
             "SELECT count(*) FROM orders WHERE type = 3",
             "SELECT buyer FROM orders WHERE type = 3 ORDER BY orderid DESC LIMIT 1"},
            {"room subscription",
             [&o](const QString& name, int n) {
                 return call("user/mycoupon/house", "demo",
                             {{"id", o.rooms.at(n)},
                              {"name", name},
                              {"tel", kTel},
                              {"idnumber", kIdNumber},
                              {"otype", "1"},
                              {"paytype", "1"}});
             },
             "SELECT count(*) FROM orders WHERE type = 1",
             "SELECT buyer FROM orders WHERE type = 1 ORDER BY orderid DESC LIMIT 1"},
            {"room subscription from the room choice",
             [&o](const QString& name, int n) {
                 return call("user/payhouse/add", "demo",
                             {{"rid", o.rooms.at(kGoodNames + n)},
                              {"name", name},
                              {"tel", kTel},
                              {"certificate", kIdNumber},
                              {"subtype", "1"},
                              {"paytype", "1"}});
             },
             "SELECT count(*) FROM orders WHERE type = 1",
             "SELECT buyer FROM orders WHERE type = 1 ORDER BY orderid DESC LIMIT 1"},
            {"viewing-bus trip sign-up",
             [&o](const QString& name, int n) {
                 return call("newhouse/housebus/apply", "demo",
                             {{"castid", o.trips.at(n)},
                              {"name", name},
                              {"tel", QStringLiteral("1391234560") + QString::number(n)},
                              {"number", "1"}});
             },
             "SELECT count(*) FROM housebus_signups",
             "SELECT name FROM housebus_signups WHERE castid IS NOT NULL ORDER BY id DESC LIMIT 1"},
            {"viewing-bus application",
             [](const QString& name, int) {
                 return call("newhouse/housebus/apply", "demo", {{"name", name}, {"tel", kTel}});
             },
             "SELECT count(*) FROM housebus_signups",
             "SELECT name FROM housebus_signups WHERE castid IS NULL ORDER BY id DESC LIMIT 1"},
            // A group-purchase sign-up carries the real name of the buyer's profile.
            {"group-purchase sign-up",
             [&o](const QString& name, int n) {
                 Value profile = call("user/update", "demo", {{"realname", name}, {"sex", "1"}});
                 if (!profile["result"].boolValue())
                     return profile;
                 return call("newhouse/grouppurchase/enroll", "demo", {{"id", o.groups.at(n)}});
             },
             "SELECT count(*) || '|' || (SELECT ifnull(realname, '') FROM users WHERE username = 'demo') FROM "
             "group_signups",
             "SELECT name FROM group_signups WHERE userid = (SELECT userid FROM users WHERE username = 'demo') "
             "ORDER BY created_at DESC LIMIT 1"},
        };
    }

    static inline std::unique_ptr<QTemporaryDir> data_;
    static inline std::unique_ptr<ServerProcess> server_;
    static inline Offers offers_;
};

TEST_F(BuyerNames, WhatIsNoNameIsRefusedInTheFieldsWordsOnEveryRouteAndNothingIsKept)
{
    const QString notAName = kit::TypedText::notAPersonName();
    const struct {
        QString name;
        QString message;
    } refused[] = {
        {QStringLiteral("邓伟😀"), notAName},
        {QStringLiteral("邓伟★"), notAName},
        {QStringLiteral("邓伟2"), notAName},
        {QStringLiteral("John Smith 3rd"), notAName},
        {QStringLiteral("张\u200D伟"), notAName},  // the joiner that builds emoji
        {QStringLiteral("\u0301 \u0301"), notAName},  // marks and a blank, no letter
        {QStringLiteral("·"), notAName},
        {QStringLiteral("-'."), notAName},
        {QStringLiteral("邓-伟"), notAName},  // a hyphen belongs to a Latin name
        {QStringLiteral("张\u202E伟"), QStringLiteral("姓名含有无效字符")},  // a bidirectional control
    };
    for (const NameRoute& route : routes()) {
        SCOPED_TRACE(route.what);
        const QString before = row(route.kept);
        for (const auto& r : refused) {
            SCOPED_TRACE(r.name.toStdString());
            expectRefused(route.send(r.name, 0), r.message);
        }
        EXPECT_EQ(row(route.kept), before) << "a refused name keeps nothing";
    }
}

TEST_F(BuyerNames, NamesOfAnyScriptGoOnTheOrderAsTyped)
{
    const QString good[kGoodNames] = {
        QStringLiteral("邓伟"),
        QStringLiteral("阿卜杜拉·买买提"),
        QStringLiteral("John Smith"),
        QStringLiteral("O'Neil-Smith Jr."),
    };
    for (const NameRoute& route : routes()) {
        SCOPED_TRACE(route.what);
        for (int n = 0; n < kGoodNames; ++n) {
            SCOPED_TRACE(good[n].toStdString());
            const Value reply = route.send(QStringLiteral(" ") + good[n] + QStringLiteral(" "), n);
            ASSERT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
            EXPECT_EQ(row(route.newestName), good[n]) << "kept without its outer blanks";
        }
    }
}

// A real name kept before names were judged stops a group-purchase sign-up until the profile
// holds a name; the sign-up then carries that one.
TEST_F(BuyerNames, AStoredRealNameThatIsNoNameStopsAGroupSignUpUntilPutRight)
{
    const char* signUps = "SELECT count(*) FROM group_signups WHERE userid = (SELECT userid FROM users WHERE "
                          "username = 'buyer01')";
    const QString group = offers_.groups.at(0);
    expectRefused(call("newhouse/grouppurchase/enroll", "buyer01", {{"id", group}}), kit::TypedText::notAPersonName());
    EXPECT_EQ(row(signUps), QStringLiteral("0"));

    expectAccepted(call("user/update", "buyer01", {{"realname", QStringLiteral("梁娜")}, {"sex", "0"}}));
    expectAccepted(call("newhouse/grouppurchase/enroll", "buyer01", {{"id", group}}));
    EXPECT_EQ(row("SELECT name FROM group_signups WHERE userid = (SELECT userid FROM users WHERE username = "
                  "'buyer01')"),
              QStringLiteral("梁娜"));
}

}  // namespace

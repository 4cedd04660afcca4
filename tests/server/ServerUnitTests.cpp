// The server's building blocks checked directly, without HTTP.
#include "server/PasswordHash.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/data/Schema.h"
#include "server/data/SeedRandom.h"
#include "server/data/Seeder.h"
#include "server/data/UserSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <QSet>

#include <memory>
#include <set>
#include <stdexcept>
#include <utility>

using namespace quvan::server;

TEST(ServerUnits, PasswordHashIsThreeMd5Passes)
{
    EXPECT_EQ(PasswordHash::of(QStringLiteral("123456")), u"c56d0e9a7ccec67b4ea131655038d604");
    EXPECT_EQ(PasswordHash::of(QString()), u"acf7ef943fdeb3cbfed8dd0d8f584731");
}

// What is stored is a salted Argon2id string of what the app sends, never that text, and only
// that text (in either hex case) checks against it.
TEST(ServerUnits, StoredPasswordsAreSaltedSlowHashesOfWhatTheAppSends)
{
    // The tests store with the least limits (as their servers do); the strength people's
    // accounts get is checked here.
    const PasswordHash::Strength testStrength = PasswordHash::strength();
    PasswordHash::setStrength(PasswordHash::Strength::Full);
    const QString sent = PasswordHash::of(QStringLiteral("123456"));
    const QString stored = PasswordHash::store(sent);
    const QString again = PasswordHash::store(sent);
    PasswordHash::setStrength(testStrength);
    EXPECT_TRUE(PasswordHash::verify(sent, PasswordHash::store(sent)));  // the least limits check alike
    EXPECT_TRUE(stored.startsWith(QStringLiteral("$argon2id$v=19$m=19456,t=2,p=1$"))) << stored.toStdString();
    EXPECT_NE(stored, again);  // a salt of its own
    EXPECT_FALSE(stored.contains(sent));
    EXPECT_TRUE(PasswordHash::isStored(stored));
    EXPECT_FALSE(PasswordHash::isStored(sent));

    EXPECT_TRUE(PasswordHash::verify(sent, stored));
    EXPECT_TRUE(PasswordHash::verify(sent.toUpper(), again));
    EXPECT_TRUE(PasswordHash::remembered(sent, stored));
    const struct {
        QString sent;
        QString stored;
    } wrong[] = {
        {PasswordHash::of(QStringLiteral("654321")), stored},
        {sent.left(31), stored},
        {sent + u'0', stored},
        {stored, stored},  // a copy of the stored string does not sign in
        {sent, sent},  // nor does a text kept as sent
        {QString(), QString()},
        {sent, QString()},
        {sent, stored.left(stored.size() - 4)},
    };
    for (const auto& c : wrong) {
        EXPECT_FALSE(PasswordHash::verify(c.sent, c.stored)) << c.sent.toStdString() << " " << c.stored.toStdString();
        EXPECT_FALSE(PasswordHash::remembered(c.sent, c.stored));
    }
}

TEST(ServerUnits, BeginTimesParse)
{
    // 2025-12-06 12:00:00 in Beijing is 04:00:00 UTC.
    const qint64 noonBeijing = 1764993600;
    struct Case {
        const char* text;
        std::optional<qint64> expected;
    };
    const Case cases[] = {
        {"2025-12-06 12:00:00", noonBeijing},
        {"2025-12-06 04:00:00 +0000", noonBeijing},
        {"2025-12-06 04:00:00+0000", noonBeijing},
        {"2025-12-06T12:00:00+08:00", noonBeijing},
        {"2025-12-06 04:00:00Z", noonBeijing},
        {"2025-12-05 23:00:00 -0500", noonBeijing},
        {"  2025-12-06 12:00:00  ", noonBeijing},
        {"2024-02-29 00:00:00", 1709136000},
        {"2025-02-29 00:00:00", std::nullopt},
        {"2025-12-06 24:00:00", std::nullopt},
        {"2025-12-06 12:00:00 +1500", std::nullopt},
        {"2025-12-06", std::nullopt},
        {"12:00:00", std::nullopt},
        {"", std::nullopt},
        {"２０２５-12-06 12:00:00", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ServerTime::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(ServerTime::format(noonBeijing), u"2025-12-06 12:00:00");
}

TEST(ServerUnits, EndpointPathsNormalise)
{
    struct Case {
        const char* path;
        const char* normal;
    };
    const Case cases[] = {
        {"/app/v1//newhouse/contrast/show", "newhouse/contrast/show"},
        {"newhouse/contrast/show", "newhouse/contrast/show"},
        {"app/city/list", "app/city/list"},
        {"app/v1/app/city/list", "app/city/list"},
        {"//App/V1///Test/", "test"},
        {"app/v1", "app/v1"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Router::normalise(QString::fromLatin1(c.path)), QString::fromLatin1(c.normal)) << c.path;
}

TEST(ServerUnits, SeedStreamsAreReproducibleAndIndependent)
{
    SeedRandom a(42);
    SeedRandom b(42);
    for (int n = 0; n < 100; ++n)
        EXPECT_EQ(a.next(), b.next());
    SeedRandom cities = SeedRandom(42).derive(QStringLiteral("cities"));
    SeedRandom users = SeedRandom(42).derive(QStringLiteral("users"));
    EXPECT_NE(cities.next(), users.next());
    EXPECT_EQ(SeedRandom(42).derive(QStringLiteral("users")).next(),
              SeedRandom(42).derive(QStringLiteral("users")).next());

    SeedRandom r(7);
    std::set<qint64> seen;
    for (int n = 0; n < 2000; ++n) {
        const qint64 value = r.between(-2, 2);
        ASSERT_GE(value, -2);
        ASSERT_LE(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen.size(), 5u);
    const QStringList picked = r.sample({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}, 5);
    EXPECT_EQ(picked.size(), 3);
    EXPECT_EQ(QSet<QString>(picked.begin(), picked.end()).size(), 3);
}

namespace {

// A seed module that writes one row with a reference to a parent row, there or not.
class ChildSeed final : public SeedModule {
public:
    ChildSeed(QString name, qint64 parent) : name_(std::move(name)), parent_(parent) {}
    QString name() const override { return name_; }
    void seed(SeedContext& context) const override
    {
        SQLite::Statement insert(context.db, "INSERT INTO child (parent) VALUES (?)");
        insert.bind(1, static_cast<int64_t>(parent_));
        insert.exec();
    }
    std::vector<TimeColumn> timeColumns() const override { return {}; }

private:
    QString name_;
    qint64 parent_;
};

}  // namespace

// The seed writes with foreign keys off: a module whose rows refer to a missing row still fails
// and leaves nothing, and the connection has its keys on again after.
TEST(ServerUnits, ASeedModuleWithABrokenReferenceFailsWhole)
{
    SQLite::Database db(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA foreign_keys = ON");
    Schema::apply(db);
    db.exec("CREATE TABLE parent (id INTEGER PRIMARY KEY)");
    db.exec("CREATE TABLE child (id INTEGER PRIMARY KEY, parent INTEGER NOT NULL REFERENCES parent(id))");
    db.exec("INSERT INTO parent (id) VALUES (1)");

    Seeder good;
    good.add(std::make_unique<ChildSeed>(QStringLiteral("good"), 1));
    EXPECT_EQ(good.run(db, 0), QStringList{QStringLiteral("good")});

    Seeder broken;
    broken.add(std::make_unique<ChildSeed>(QStringLiteral("broken"), 2));
    EXPECT_THROW(broken.run(db, 0), std::runtime_error);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM child").getInt(), 1);
    EXPECT_EQ(db.execAndGet("SELECT count(*) FROM seed_modules WHERE name = 'broken'").getInt(), 0);
    EXPECT_EQ(db.execAndGet("PRAGMA foreign_keys").getInt(), 1);
    EXPECT_THROW(db.exec("INSERT INTO child (parent) VALUES (3)"), std::exception);
}

TEST(ServerUnits, IdentityCheckDigit)
{
    // The standard's own example and two ordinary numbers.
    EXPECT_EQ(UserSeed::identityCheckDigit(QStringLiteral("11010519491231002")), u'X');
    EXPECT_EQ(UserSeed::identityCheckDigit(QStringLiteral("44052418800101001")), u'4');
    EXPECT_EQ(UserSeed::identityCheckDigit(QStringLiteral("51010719930815071")), u'X');
}

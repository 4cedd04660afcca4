// The statements the server's database keeps prepared between requests: every use starts with
// no row and no values, a use never shares its statement with one still under way, and a failed
// use gives back a statement the next one can run. And a data folder of an earlier layout, or
// with passwords kept as the app sends them.
#include "ServerTestSupport.h"

#include "server/PasswordHash.h"
#include "server/ServerDatabase.h"
#include "server/data/Schema.h"
#include "server/data/Seeder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>
#include <iterator>

using namespace quvan::server;

namespace {

// A copy of the shared server's data: opening it seeds nothing, which a fresh folder would.
ServerDatabase& database()
{
    static QTemporaryDir folder;
    static const std::unique_ptr<ServerDatabase> db = [] {
        servertest::copySharedData(folder.path());
        QString error;
        auto opened = ServerDatabase::open(folder.path(), Seeder::kDefaultSeed, &error);
        EXPECT_TRUE(opened) << error.toStdString();
        return opened;
    }();
    return *db;
}

constexpr const char* kProjectsAfter = "SELECT hid FROM projects WHERE hid > ? ORDER BY hid";

qint64 firstProjectAfter(SQLite::Database& db, qint64 hid)
{
    const auto s = ServerDatabase::prepared(db, kProjectsAfter);
    s->bind(1, static_cast<int64_t>(hid));
    return s->executeStep() ? s->getColumn(0).getInt64() : -1;
}

}  // namespace

TEST(ServerDatabase, AKeptStatementStartsAfreshAndIsNeverSharedMidRead)
{
    SQLite::Database& db = database().sql();
    const qint64 first = firstProjectAfter(db, 0);
    ASSERT_GT(first, 0);
    {
        const auto outer = ServerDatabase::prepared(db, kProjectsAfter);
        outer->bind(1, static_cast<int64_t>(0));
        ASSERT_TRUE(outer->executeStep());
        EXPECT_EQ(outer->getColumn(0).getInt64(), first);
        // The same text while the outer read is under way: its own rows, and the outer read
        // keeps its place.
        EXPECT_EQ(firstProjectAfter(db, 0), first);
        ASSERT_TRUE(outer->executeStep());
        EXPECT_GT(outer->getColumn(0).getInt64(), first);
    }
    // Left mid-read above: the next use starts at the first row, with the value of the last
    // use cleared (a comparison with NULL matches nothing).
    const auto again = ServerDatabase::prepared(db, kProjectsAfter);
    EXPECT_FALSE(again->executeStep());
}

TEST(ServerDatabase, AFailedUseLeavesTheStatementUsable)
{
    SQLite::Database& db = database().sql();
    const char* const insert = "INSERT INTO sessions (id, userid, created_at, last_seen) VALUES (?, NULL, 0, 0)";
    auto insertSession = [&](qint64 id) {
        const auto s = ServerDatabase::prepared(db, insert);
        s->bind(1, static_cast<int64_t>(id));
        return s->exec();
    };
    EXPECT_EQ(insertSession(900000001), 1);
    EXPECT_THROW(insertSession(900000001), std::exception);  // the id is taken
    EXPECT_EQ(insertSession(900000002), 1);
}

TEST(ServerDatabase, AnotherConnectionGetsStatementsOfItsOwn)
{
    // A test's own connection is not the server's: nothing is kept for it, and closing it with
    // a statement used a moment ago is fine.
    auto own = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    own->exec("CREATE TABLE projects (hid INTEGER PRIMARY KEY)");
    own->exec("INSERT INTO projects VALUES (7)");
    EXPECT_EQ(firstProjectAfter(*own, 0), 7);
    EXPECT_NO_THROW(own.reset());
}

// A data folder seeded under an earlier layout of the tables (here news without their city) is
// kept beside and seeded anew, pictures too; a folder of this layout is opened as it is.
TEST(ServerDatabase, DataOfAnotherSchemaVersionIsSetAsideAndSeededAnew)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(ServerDatabase::kFileName));
    {
        SQLite::Database old(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        old.exec("CREATE TABLE seed_modules (name TEXT PRIMARY KEY, seed INTEGER, seeded_at INTEGER)");
        old.exec("INSERT INTO seed_modules VALUES ('news', 1, 0)");
        old.exec("CREATE TABLE news (id INTEGER PRIMARY KEY, title TEXT NOT NULL)");
        old.exec("PRAGMA user_version = 1");
    }
    const QString stalePicture = folder.filePath(QStringLiteral("pictures/upload/housetype/1_large.jpg"));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(stalePicture).path()));
    {
        QFile picture(stalePicture);
        ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
        picture.write("an old drawing");
    }

    QString error;
    auto opened = ServerDatabase::open(folder.path(), Seeder::kDefaultSeed, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(opened->setAside(), path + QStringLiteral(".layout-1"));
    EXPECT_TRUE(QFileInfo::exists(opened->setAside()));
    EXPECT_TRUE(opened->seededNow().contains(QStringLiteral("news")));
    EXPECT_GT(opened->sql().execAndGet("SELECT count(*) FROM news WHERE cityid = 310100").getInt(), 0);
    QFile picture(stalePicture);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_NE(picture.readAll(), "an old drawing") << "drawn anew";
    opened.reset();

    auto again = ServerDatabase::open(folder.path(), Seeder::kDefaultSeed, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_TRUE(again->setAside().isEmpty());
    EXPECT_TRUE(again->seededNow().isEmpty());
}

// A data folder from a server that kept the passwords as the app sends them: opening it stores
// them hashed, the same texts still check, and a second opening finds nothing left to do.
TEST(ServerDatabase, PasswordsKeptAsSentAreStoredHashedWhenOpened)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(ServerDatabase::kFileName));
    SQLite::Statement copy(database().sql(), "VACUUM INTO ?");
    copy.bind(1, path.toStdString());
    copy.exec();
    const QString password = PasswordHash::of(QStringLiteral("123456"));
    const QString pay = PasswordHash::of(QStringLiteral("666666"));
    int accounts = 0;
    {
        SQLite::Database old(path.toStdString(), SQLite::OPEN_READWRITE);
        SQLite::Statement set(old, "UPDATE users SET password = ?, safepassword = iif(safepassword IS NULL, NULL, ?)");
        set.bind(1, password.toStdString());
        set.bind(2, pay.toStdString());
        accounts = set.exec();
    }
    ASSERT_GT(accounts, 0);

    QString error;
    auto opened = ServerDatabase::open(folder.path(), Seeder::kDefaultSeed, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_TRUE(opened->seededNow().isEmpty());
    EXPECT_EQ(opened->upgradedPasswords(), accounts);
    int pays = 0;
    {
        SQLite::Statement users(opened->sql(), "SELECT password, safepassword FROM users");
        while (users.executeStep()) {
            const QString stored = QString::fromStdString(users.getColumn(0).getString());
            EXPECT_TRUE(PasswordHash::isStored(stored)) << stored.toStdString();
            EXPECT_TRUE(PasswordHash::verify(password, stored));
            if (!users.getColumn(1).isNull()) {
                ++pays;
                EXPECT_TRUE(PasswordHash::verify(pay, QString::fromStdString(users.getColumn(1).getString())));
            }
        }
    }
    EXPECT_GT(pays, 0);
    opened.reset();
    auto again = ServerDatabase::open(folder.path(), Seeder::kDefaultSeed, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->upgradedPasswords(), 0);
}

namespace {

void sql(SQLite::Database& db, const QString& statement)
{
    db.exec(statement.toStdString());
}

}  // namespace

// A data folder of schema 6 kept the project, unit-type and room prices in yuan: opening it
// converts them in place to whole cents, through the money type (a fraction of a yuan, a number
// kept as text), and a price that is no amount stays absent. Nothing is seeded or set aside.
TEST(ServerDatabase, PricesKeptInYuanAreConvertedToCentsWhenOpened)
{
    struct Prices {
        const char* table;
        const char* key;  // what tells one row from another
        const char* yuan;
        const char* cents;
    };
    const Prices tables[] = {{"projects", "hid", "averageprice", "averageprice_cents"},
                             {"project_prices", "hid || month", "price", "price_cents"},
                             {"unit_types", "id", "totalprice", "totalprice_cents"},
                             {"rooms", "id", "totalprice", "totalprice_cents"}};
    // Stored in yuan by an older server (or by hand), and what each becomes.
    struct Odd {
        const char* stored;  // an SQL literal
        const char* cents;  // an SQL literal
    };
    const Odd odd[] = {{"7900.5", "790050"}, {"0.29", "29"}, {"'12345.67'", "1234567"},
                       {"NULL", "NULL"},     {"''", "NULL"}, {"'abc'", "NULL"}};

    QTemporaryDir folder;
    const QString path = folder.filePath(QString::fromLatin1(ServerDatabase::kFileName));
    SQLite::Statement copy(database().sql(), "VACUUM INTO ?");
    copy.bind(1, path.toStdString());
    copy.exec();
    {
        // The layout of schema 6: the amount in yuan where the cents are now; the cents stay
        // beside as what the conversion must give.
        SQLite::Database old(path.toStdString(), SQLite::OPEN_READWRITE);
        for (const Prices& t : tables) {
            const QString table = QString::fromLatin1(t.table);
            const QString yuan = QString::fromLatin1(t.yuan);
            sql(old, QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO expected_cents").arg(table, t.cents));
            sql(old, QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 INTEGER").arg(table, yuan));
            sql(old, QStringLiteral("UPDATE %1 SET %2 = expected_cents / 100").arg(table, yuan));
            for (size_t i = 0; i < std::size(odd); ++i) {
                sql(old,
                    QStringLiteral("UPDATE %1 SET %2 = %3, expected_cents = %4 WHERE %5 = (SELECT %5 FROM %1 "
                                   "ORDER BY %5 LIMIT 1 OFFSET %6)")
                        .arg(table, yuan, odd[i].stored, odd[i].cents, t.key, QString::number(i)));
            }
        }
        old.exec("PRAGMA user_version = 6");
    }

    QString error;
    auto opened = ServerDatabase::open(folder.path(), Seeder::kDefaultSeed, &error);
    ASSERT_TRUE(opened) << error.toStdString();
    EXPECT_EQ(opened->upgradedFrom(), 6);
    EXPECT_TRUE(opened->setAside().isEmpty());
    EXPECT_TRUE(opened->seededNow().isEmpty());
    EXPECT_EQ(opened->sql().execAndGet("PRAGMA user_version").getInt(), Schema::kVersion);
    const auto count = [&](const QString& query) { return opened->sql().execAndGet(query.toStdString()).getInt(); };
    for (const Prices& t : tables) {
        const QString table = QString::fromLatin1(t.table);
        EXPECT_EQ(
            count(QStringLiteral("SELECT count(*) FROM pragma_table_info('%1') WHERE name = '%2'").arg(table, t.yuan)),
            0)
            << t.table;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NOT expected_cents").arg(table, t.cents)),
                  0)
            << t.table;
        EXPECT_EQ(count(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 IS NULL").arg(table, t.cents)), 3) << t.table;
    }
    opened.reset();

    auto again = ServerDatabase::open(folder.path(), Seeder::kDefaultSeed, &error);
    ASSERT_TRUE(again) << error.toStdString();
    EXPECT_EQ(again->upgradedFrom(), 0);
}

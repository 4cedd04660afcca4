// The statements the server's database keeps prepared between requests: every use starts with
// no row and no values, a use never shares its statement with one still under way, and a failed
// use gives back a statement the next one can run.
#include "server/ServerDatabase.h"
#include "server/data/Seeder.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <exception>

using namespace quvan::server;

namespace {

ServerDatabase& database()
{
    static QTemporaryDir folder;
    static const std::unique_ptr<ServerDatabase> db = [] {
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

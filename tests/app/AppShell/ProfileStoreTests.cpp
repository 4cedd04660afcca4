/*
 * Runs the profile store and the house-choice store against real SQLite files and reads back what
 * was written. Both fixtures delete their file before and after each test, so row counts and row
 * order start from a known state. Profiles are built by user(), written through the DAO and
 * compared field by field. House data starts as a nested reply, is spread over linked tables by
 * insertSqliteData() and is then queried by parent id; that store is one shared instance, which
 * has to be closed before its file is removed.
 */
#include "AppShell/Stores/CityDatabase.h"
#include "AppShell/Stores/SqliteManagerObject.h"
#include "AppShell/Stores/UserInfoDao.h"
#include "StoreTestSupport.h"

using kit::Value;

namespace {

// The arguments are positional: the e-mail is read back as user2 and the last one as user5. The
// apostrophe in the signature would end a string literal early if a statement were pasted together
// from values.
UserInfo user(const QString& id, const QString& nickname)
{
    return UserInfo::initUserInfoWhitUserId(id, nickname, "Real " + id, "1", "1990-01-02", "sign'with quote", "3",
                                            "100.50", "7", "/head.jpg", "0", "2", "2024-01-01", "2025-01-01", "0",
                                            "13800138000", id + "@example.com", "u3", "u4", "u5");
}

}  // namespace

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        removeDatabase(CityDatabase::path());
        ASSERT_TRUE(dao.insertUserInfo(user("u1", QString::fromUtf8("小王"))));
        ASSERT_TRUE(dao.insertUserInfo(user("u2", "O'Brien")));
    }
    void TearDown() override { removeDatabase(CityDatabase::path()); }
    UserInfoDao dao;
};

TEST_F(ProfileStoreTest, ProfilesRoundTripInInsertOrder)
{
    const auto users = dao.selectUserInfoAll();
    ASSERT_EQ(users.size(), 2u);
    const UserInfo expected = user("u1", QString::fromUtf8("小王"));
    EXPECT_EQ(users[0].user_id, "u1");
    EXPECT_EQ(users[0].nickname, expected.nickname);
    EXPECT_EQ(users[0].sign, "sign'with quote");
    EXPECT_EQ(users[0].money, "100.50");
    EXPECT_EQ(users[0].user2, "u1@example.com");
    EXPECT_EQ(users[0].user5, "u5");
    EXPECT_EQ(users[1].nickname, "O'Brien");
    // The argument does not pick the user: an unknown id still yields the row inserted last, here
    // u2.
    const auto last = dao.selectUserInfo("ignored");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->user_id, "u2");
}

TEST_F(ProfileStoreTest, UpdatesChangeTheirColumnsOfTheirUserOnly)
{
    EXPECT_TRUE(dao.updateUserPhone("139", "u1"));
    EXPECT_TRUE(dao.updateUserEmail("new@example.com", "u1"));
    EXPECT_TRUE(dao.updateUserMoney("5", "u1"));
    UserInfo part = user("u2", "Part");
    part.money = "999";  // not among the fields of a partial update
    part.user1 = "137";
    EXPECT_TRUE(dao.updateUserInfoPart(part));

    auto users = dao.selectUserInfoAll();
    ASSERT_EQ(users.size(), 2u);
    EXPECT_EQ(users[0].user1, "139");
    EXPECT_EQ(users[0].user2, "new@example.com");
    EXPECT_EQ(users[0].money, "5");
    EXPECT_EQ(users[1].nickname, "Part");
    EXPECT_EQ(users[1].user1, "137");
    // The partial update carried 999, yet the stored amount stays; the whole update below does
    // write it.
    EXPECT_EQ(users[1].money, "100.50");

    UserInfo whole = user("u2", "Whole");
    whole.money = "999";
    whole.user5 = "changed";
    EXPECT_TRUE(dao.updateUserInfo(whole));
    users = dao.selectUserInfoAll();
    EXPECT_EQ(users[1].money, "999");
    EXPECT_EQ(users[1].user5, "changed");
    EXPECT_EQ(users[0].nickname, QString::fromUtf8("小王"));
}

TEST_F(ProfileStoreTest, DeletingAUserRemovesOnlyTheirRow)
{
    EXPECT_TRUE(dao.deleteUserInfo("u1"));
    const auto users = dao.selectUserInfoAll();
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0].user_id, "u2");
    EXPECT_TRUE(dao.deleteUserInfoAll());
    EXPECT_TRUE(dao.selectUserInfoAll().empty());
    EXPECT_FALSE(dao.selectUserInfo("u2"));
}

class RoomChoiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The instance outlives each test; left open, it could go on using the deleted file rather
        // than a new one.
        rooms.closeQuvanHouseChooseSqlite();
        removeDatabase(rooms.getSqlitePath());
    }
    void TearDown() override
    {
        rooms.closeQuvanHouseChooseSqlite();
        removeDatabase(rooms.getSqlitePath());
    }
    // Apartment 7 has buildings 71 and 72 with two units each, numbered building * 10 + 1 and + 2:
    // 711, 712, 721, 722. The second apartment has no buildings key and an id with an apostrophe,
    // so the insert has to cope with a missing list and a quote.
    static Value reply()
    {
        auto unitsOf = [](int building) {
            return Value::array({Value::dictionary({{"UnitName", "1单元"}, {"UnitId", building * 10 + 1}}),
                                 Value::dictionary({{"UnitName", "2单元"}, {"UnitId", building * 10 + 2}})});
        };
        return Value::dictionary(
            {{"data",
              Value::array({Value::dictionary({{"Summary", "三室两厅"},
                                               {"ApartmentId", 7},
                                               {"BuildingsList",
                                                Value::array({Value::dictionary({{"BuildingName", "1栋"},
                                                                                 {"BuildingsId", 71},
                                                                                 {"UnitsList", unitsOf(71)}}),
                                                              Value::dictionary({{"BuildingName", "2栋"},
                                                                                 {"BuildingsId", 72},
                                                                                 {"UnitsList", unitsOf(72)}})})}}),
                            Value::dictionary({{"Summary", "两室一厅"}, {"ApartmentId", "8'"}})})}});
    }
    SqliteManagerObject& rooms = SqliteManagerObject::getInstance();
};

TEST_F(RoomChoiceTest, AReplyFillsTheTablesAndConditionsAreBound)
{
    // Capturing starts before the open, because the copy and open messages are written during it.
    // SetUp removed the file, which is why a copy takes place.
    LogCapture log;
    ASSERT_TRUE(rooms.openQuvanHouseChooseSqlite());
    EXPECT_TRUE(log.contains(QString::fromUtf8("拷贝成功")));
    EXPECT_TRUE(log.contains(QString::fromUtf8("数据库打开")));
    ASSERT_TRUE(rooms.insertSqliteData(reply()));
    EXPECT_EQ(rooms.getAllHouseType().count(), 2);
    const Value buildings = rooms.getAllHouseDongWithWhereCondition(Value::dictionary({{"Pid", 7}}));
    ASSERT_EQ(buildings.count(), 2);
    EXPECT_EQ(buildings.at(0)["BuildingName"], Value(QString::fromUtf8("1栋")));
    EXPECT_EQ(rooms.getAllHouseUnitWithWhereCondition(Value::dictionary({{"Pid", "72"}})).count(), 2);
    // A null condition filters nothing: 2 buildings with 2 units each give 4.
    EXPECT_EQ(rooms.getAllHouseUnitWithWhereCondition(Value()).count(), 4);
    // A condition value is a value, never part of the statement.
    EXPECT_EQ(rooms.getAllHouseDongWithWhereCondition(Value::dictionary({{"Pid", "7' or '1'='1"}})).count(), 0);
    // SQL cannot bind a column name as a parameter, so the key needs its own check: one that names
    // no column gives no rows and a log line.
    EXPECT_EQ(rooms.getAllHouseDongWithWhereCondition(Value::dictionary({{"Pid) or (1", 1}})).count(), 0);
    EXPECT_TRUE(log.contains("has no column"));

    // Floors come with the project's own file; the query links them to the unit and building.
    {
        auto db = kit::Sqlite::open(rooms.getSqlitePath());
        ASSERT_TRUE(db);
        ASSERT_TRUE(db->update("INSERT INTO b2c_floor (pid, floorname, floorid) VALUES (?, ?, ?), (?, ?, ?)",
                               {Value("711"), Value("1F"), Value(1), Value("711"), Value("2F"), Value(2)}));
    }
    EXPECT_EQ(rooms.getAllHouseFloor(Value(), Value(71), Value(711)).count(), 2);
    EXPECT_EQ(rooms.getAllHouseFloor(Value::dictionary({{"floorname", "2F"}}), Value(71), Value(711)).count(), 1);
    // Unit 711 belongs to building 71, so asking for it under 72 finds no floor although the
    // floors exist.
    EXPECT_EQ(rooms.getAllHouseFloor(Value(), Value(72), Value(711)).count(), 0);

    // A second reply replaces the first.
    ASSERT_TRUE(rooms.insertSqliteData(
        Value::dictionary({{"data", Value::array({Value::dictionary({{"Summary", "一室"}, {"ApartmentId", 9}})})}})));
    EXPECT_EQ(rooms.getAllHouseType().count(), 1);
    // The new reply has no buildings, so units left from the first one would show up here.
    EXPECT_EQ(rooms.getAllHouseUnitWithWhereCondition(Value()).count(), 0);
    EXPECT_TRUE(rooms.deleteSqliteData());
    EXPECT_EQ(rooms.getAllHouseType().count(), 0);
    EXPECT_EQ(rooms.getAllHouseRoom().count(), 0);
}

TEST_F(RoomChoiceTest, AFileOfAnotherLayoutIsReplacedByTheShippedOne)
{
    struct Case {
        const char* name;
        const char* sql;  // nullptr: a zero-length file
        // How many set-aside copies of the old file are expected: one if it held tables, none if
        // it was empty.
        int keptAside;
    };
    const Case cases[] = {
        {"zero-length", nullptr, 0},
        {"units without their id", "CREATE TABLE b2c_unit (id INTEGER PRIMARY KEY, Pid TEXT, UnitName TEXT)", 1},
        {"no rooms",
         "CREATE TABLE b2c_housetype (id INTEGER PRIMARY KEY, Summary TEXT, ApartmentId TEXT);"
         "CREATE TABLE b2c_housedong (id INTEGER PRIMARY KEY, Pid TEXT, BuildingName TEXT, BuildingsId TEXT);"
         "CREATE TABLE b2c_unit (id INTEGER PRIMARY KEY, Pid TEXT, UnitName TEXT, UnitId TEXT);"
         "CREATE TABLE b2c_floor (id INTEGER PRIMARY KEY, pid TEXT, floorname TEXT, floorid TEXT)",
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rooms.closeQuvanHouseChooseSqlite();
        removeDatabase(rooms.getSqlitePath());
        if (c.sql) {
            ASSERT_TRUE(kit::Sqlite::open(rooms.getSqlitePath())->exec(c.sql));
        } else {
            // Opening for writing creates the file with no bytes. SQLite accepts that as an empty
            // database, so a successful open alone does not prove that the tables are there.
            QFile f(rooms.getSqlitePath());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        LogCapture log;
        // No open call comes first: the insert itself has to open the store and replace the
        // unsuitable file.
        ASSERT_TRUE(rooms.insertSqliteData(reply()));
        EXPECT_EQ(rooms.getAllHouseUnitWithWhereCondition(Value::dictionary({{"Pid", "72"}})).count(), 2);
        EXPECT_EQ(rooms.getAllHouseRoom().count(), 0);
        // A count of 0 could also come from a failed query; the log tells an empty table from a
        // missing one.
        EXPECT_FALSE(log.contains("no such table"));
        EXPECT_EQ(setAsideCopies(rooms.getSqlitePath()).size(), c.keptAside);
    }
}

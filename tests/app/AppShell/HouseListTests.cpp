#include "AppShell/HouseListSQ.h"
#include "StoreTestSupport.h"
#include "kit/foundation/Clock.h"
#include "kit/testing/Pump.h"

#include <QTemporaryDir>

using kit::Value;

namespace {

Value project(const QString& hid, const QString& name = QStringLiteral("Project"))
{
    return Value::dictionary({{"hid", hid},
                              {"name", name},
                              {"address", "1 Road"},
                              {"averageprice", 12000},
                              {"htype", 1},
                              {"htypes", Value::dictionary({{"hasdwell", 1}, {"hasoffice", 0}, {"hasshop", 1}})}});
}

QStringList hidsOf(const Value& rows)
{
    QStringList hids;
    for (const Value& row : rows.elements())
        hids << row["hid"].toString();
    return hids;
}

}  // namespace

class HouseListTest : public ::testing::Test {
protected:
    void SetUp() override { removeDatabase(store.path()); }
    void TearDown() override { removeDatabase(store.path()); }
    // Saves a second apart, so that the compare list's time order is plain to see.
    void saveAt(const Value& house, int list)
    {
        clock.advance(1);
        store.saveHouseList(house, list);
    }

    kit::testing::VirtualClock clock;
    HouseListSQ store;
};

TEST_F(HouseListTest, ViewingAComparedProjectKeepsItInTheCompareList)
{
    saveAt(project("h1", "Compared"), HouseListSQ::ContrastList);
    saveAt(project("h1", "Viewed"), HouseListSQ::HistoryList);
    EXPECT_EQ(hidsOf(store.readHouseContrastList()), QStringList{"h1"});
    EXPECT_EQ(hidsOf(store.readHouseHistoryList()), QStringList{"h1"});
    EXPECT_EQ(store.readHouseContrastList().at(0)["name"], Value("Compared"));
    EXPECT_EQ(store.readHouseHistoryList().at(0)["name"], Value("Viewed"));

    // And the other way round: comparing a viewed project leaves it in the history.
    saveAt(project("h2"), HouseListSQ::HistoryList);
    saveAt(project("h2"), HouseListSQ::ContrastList);
    EXPECT_EQ(hidsOf(store.readHouseHistoryList()), QStringList({"h2", "h1"}));
    EXPECT_EQ(hidsOf(store.readHouseContrastList()), QStringList({"h2", "h1"}));

    // Deleting from the history never touches the compare list.
    store.deleteHistory("h1");
    store.deleteHistory("h2");
    EXPECT_EQ(hidsOf(store.readHouseHistoryList()), QStringList());
    EXPECT_EQ(hidsOf(store.readHouseContrastList()), QStringList({"h2", "h1"}));
}

TEST_F(HouseListTest, ASecondSaveInOneListUpdatesItsRow)
{
    saveAt(project("h1", "Old name"), HouseListSQ::ContrastList);
    const QString firstTime = store.readHouseContrastList().at(0)["addtime"].toString();
    saveAt(project("h1", "New name"), HouseListSQ::ContrastList);
    const Value list = store.readHouseContrastList();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)["name"], Value("New name"));
    EXPECT_GT(list.at(0)["addtime"].toString(), firstTime);
    EXPECT_EQ(list.at(0)["addtime"], Value(kit::Date::now().description()));
    EXPECT_TRUE(list.at(0)["addtime"].toString().endsWith(" +0000"));
}

TEST_F(HouseListTest, CompareListIsLatestSaveFirstAndHistoryLatestInsertFirst)
{
    for (const char* hid : {"a", "b", "c"}) {
        saveAt(project(hid), HouseListSQ::ContrastList);
        saveAt(project(hid), HouseListSQ::HistoryList);
    }
    saveAt(project("a", "again"), HouseListSQ::ContrastList);
    saveAt(project("a", "again"), HouseListSQ::HistoryList);
    EXPECT_EQ(hidsOf(store.readHouseContrastList()), QStringList({"a", "c", "b"}));
    // An update keeps its row's place in the history.
    EXPECT_EQ(hidsOf(store.readHouseHistoryList()), QStringList({"c", "b", "a"}));
    EXPECT_EQ(store.readHouseHistoryList().at(2)["name"], Value("again"));

    // Within one second the later save still comes first.
    store.saveHouseList(project("d"), HouseListSQ::ContrastList);
    store.saveHouseList(project("e"), HouseListSQ::ContrastList);
    EXPECT_EQ(hidsOf(store.readHouseContrastList()).mid(0, 2), QStringList({"e", "d"}));
}

TEST_F(HouseListTest, TheResidentialListKeepsTwentyViewedProjects)
{
    // What the residential list does on a tap: drop the project's old history row, drop the
    // oldest row when the history is full, then record the view.
    auto view = [this](const QString& hid) {
        const Value history = store.readHouseHistoryList();
        store.deleteHistory(hid);
        if (history.count() == 20)
            store.deleteHistory(history.at(19)["hid"].toString());
        saveAt(project(hid), HouseListSQ::HistoryList);
    };
    saveAt(project("p1"), HouseListSQ::ContrastList);
    for (int n = 1; n <= 25; ++n)
        view(QString("p%1").arg(n));
    QStringList expected;
    for (int n = 25; n >= 6; --n)
        expected << QString("p%1").arg(n);
    EXPECT_EQ(hidsOf(store.readHouseHistoryList()), expected);

    // Seen again, it moves to the front; the list read before held 20, so the oldest goes too.
    view("p10");
    expected.removeAll("p10");
    expected.removeLast();
    expected.prepend("p10");
    EXPECT_EQ(hidsOf(store.readHouseHistoryList()), expected);
    EXPECT_EQ(hidsOf(store.readHouseContrastList()), QStringList{"p1"});
}

TEST_F(HouseListTest, SummaryValuesAreStoredByTheNullSafeRules)
{
    struct Case {
        const char* what;
        Value summary;
        const char* column;
        Value stored;
    };
    const Case cases[] = {
        {"missing text", Value::dictionary({{"hid", "x"}}), "address", Value("")},
        {"null text", Value::dictionary({{"hid", "x"}, {"business", Value::null()}}), "business", Value("")},
        {"<null> text", Value::dictionary({{"hid", "x"}, {"coord", "<null>"}}), "coord", Value("")},
        {"apostrophe", Value::dictionary({{"hid", "x"}, {"name", "O'Neil's \"Court\""}}), "name",
         Value("O'Neil's \"Court\"")},
        {"number as text column", Value::dictionary({{"hid", "x"}, {"areaname", 42}}), "areaname", Value("42")},
        {"integer from text", Value::dictionary({{"hid", "x"}, {"averageprice", "12000"}}), "averageprice",
         Value(12000)},
        {"leading digits", Value::dictionary({{"hid", "x"}, {"averageprice", "-12abc"}}), "averageprice", Value(-12)},
        {"no digits", Value::dictionary({{"hid", "x"}, {"averageprice", "abc"}}), "averageprice", Value(0)},
        {"a boolean", Value::dictionary({{"hid", "x"}, {"video", true}}), "video", Value(1)},
        {"a double", Value::dictionary({{"hid", "x"}, {"state", 3.7}}), "state", Value(3)},
        {"past 32 bits", Value::dictionary({{"hid", "x"}, {"dcrc", "99999999999"}}), "dcrc", Value(2147483647)},
        {"no htypes", Value::dictionary({{"hid", "x"}}), "hasshop", Value(0)},
        {"htypes null", Value::dictionary({{"hid", "x"}, {"htypes", Value::null()}}), "hasdwell", Value(0)},
        {"htypes value", project("x"), "hasshop", Value(1)},
        {"summary null", Value::null(), "name", Value("")},
        {"summary empty", Value::dictionary(), "htype", Value(0)},
        {"summary a list", Value::array({1, 2}), "hid", Value("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        removeDatabase(store.path());
        store.saveHouseList(c.summary, HouseListSQ::ContrastList);
        const Value rows = store.readHouseContrastList();
        ASSERT_EQ(rows.count(), 1);
        const Value stored = rows.at(0)[c.column];
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(stored.type(), c.stored.type());
        EXPECT_EQ(rows.at(0)["isContrast"], Value(1));
    }
}

TEST(HouseListHelpers, ChangeStringUsesTheFallbackForUnusableValues)
{
    struct Case {
        Value value;
        const char* withPrefix;  // changeString(value, "<", "?")
        const char* withSuffix;  // changeString_AddPrdfix_AddSuffix(value, ">", "?")
    };
    const Case cases[] = {
        {Value("ab"), "<ab", "ab>"}, {Value(12), "<12", "12>"}, {Value(), "<?", "?"},
        {Value::null(), "<?", "?"},  {Value(""), "<?", "?"},    {Value("<null>"), "<?", "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.description().toStdString());
        EXPECT_EQ(HouseListSQ::changeString(c.value, "<", "?"), c.withPrefix);
        EXPECT_EQ(HouseListSQ::changeString_AddPrdfix_AddSuffix(c.value, ">", "?"), c.withSuffix);
    }
}

TEST_F(HouseListTest, AnUnreachableFileReadsAsNothing)
{
    QTemporaryDir scratch;
    QFile blocker(scratch.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    HomeOverride home(scratch.filePath("file/home"));
    LogCapture log;
    store.saveHouseList(project("h"), HouseListSQ::ContrastList);
    store.deleteHistory("h");
    EXPECT_TRUE(store.readHouseContrastList().isAbsent());
    EXPECT_TRUE(store.readHouseHistoryList().isAbsent());
    EXPECT_EQ(log.count("Could not open db."), 4);
}

TEST_F(HouseListTest, ADamagedFileIsSetAsideAndStartedAfresh)
{
    {
        QFile f(store.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, '\x01'));
    }
    LogCapture log;
    saveAt(project("h"), HouseListSQ::ContrastList);
    EXPECT_EQ(hidsOf(store.readHouseContrastList()), QStringList{"h"});
    EXPECT_TRUE(log.contains("is damaged"));
    EXPECT_EQ(setAsideCopies(store.path()).size(), 1);
}

TEST_F(HouseListTest, AListTableOfAnotherLayoutIsSetAsideAndStartedAfresh)
{
    struct Case {
        const char* name;
        const char* sql;
        int keptAside;
    };
    const Case cases[] = {
        {"a list without most columns", "CREATE TABLE HouseList (isContrast integer, hid text, name text)", 1},
        {"a list without the flag", "CREATE TABLE HouseList (hid text, name text, address text)", 1},
        // Neither is another layout: the list comes with the first save, extra columns are fine.
        {"other tables only", "CREATE TABLE notes (id integer)", 0},
        {"a list with a column more",
         "CREATE TABLE HouseList (isContrast integer,name text,hid text,address text,openingtime text,features "
         "text,averageprice integer,imgurl text,yesmarket integer,tagtype integer,dcrc integer,video integer,htype "
         "integer,hasdwell integer,hasoffice integer,hasshop integer,state integer,coord text,areaname text,addtime "
         "text,business text,submittedtime text,extra text)",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        removeDatabase(store.path());
        ASSERT_TRUE(kit::Sqlite::open(store.path())->exec(c.sql));
        LogCapture log;
        saveAt(project("h1"), HouseListSQ::ContrastList);
        saveAt(project("h2"), HouseListSQ::HistoryList);
        EXPECT_EQ(hidsOf(store.readHouseContrastList()), QStringList{"h1"});
        EXPECT_EQ(hidsOf(store.readHouseHistoryList()), QStringList{"h2"});
        EXPECT_FALSE(log.contains("has no column named"));  // SQLite's refusal of the insert
        EXPECT_EQ(setAsideCopies(store.path()).size(), c.keptAside);
    }
}

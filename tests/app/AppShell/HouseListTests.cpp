/*
 * Saves projects in a compare list and a viewing history, reads them back and checks order, limits
 * and stored values. Both lists share one table, told apart by a number in isContrast, so a
 * project may have a row in each. Writes and reads run on the store's own queue in the order they
 * were asked for, and answers arrive on a later turn of the main loop, so the tests pump that loop
 * before they look. The virtual clock supplies the save times that order the compare list.
 */
#include "../HouseListTestSupport.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "AppShell/Stores/ProjectSummary.h"
#include "StoreTestSupport.h"
#include "kit/db/Sqlite.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/testing/Pump.h"

#include <QTemporaryDir>

using houselist::hidsOf;
using kit::Value;

namespace {

// The building kinds sit in a dictionary of their own, while the table keeps each as a plain
// column. That lets the tests check that hasshop and the others are taken from the inner
// dictionary.
Value project(const QString& hid, const QString& name = QStringLiteral("Project"))
{
    return Value::dictionary({{"hid", hid},
                              {"name", name},
                              {"address", "1 Road"},
                              {"averageprice", 12000},
                              {"htype", 1},
                              {"htypes", Value::dictionary({{"hasdwell", 1}, {"hasoffice", 0}, {"hasshop", 1}})}});
}

}  // namespace

class HouseListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Settled first and removed second, both here and in TearDown, so that each test begins
        // without rows from another.
        houselist::settle();
        removeDatabase(store.path());
    }
    void TearDown() override
    {
        houselist::settle();
        removeDatabase(store.path());
    }
    // Saves a second apart, so that the compare list's time order is plain to see.
    void saveAt(const Value& house, int list)
    {
        clock.advance(1);
        EXPECT_TRUE(houselist::save(house, list));
    }
    // Records a view the way a list does, and waits for it.
    static bool record(const Value& house, HouseListSQ::EarlierEntry earlier, int keep = 20)
    {
        // The outcome is shared with the completion, so a late answer still has somewhere to go if
        // the wait gives up and this function returns. The optional keeps "not heard yet" apart
        // from "heard, and it failed".
        auto outcome = std::make_shared<std::optional<bool>>();
        // The store object is a temporary that is gone before the wait begins, so the queued work
        // has to manage without it.
        HouseListSQ().recordInHistory(house, earlier, keep, [outcome](bool ok) { *outcome = ok; });
        EXPECT_TRUE(kit::testing::pumpUntil([&] { return outcome->has_value(); }));
        // An answer that never came counts as a failure.
        return outcome->value_or(false);
    }

    // Declared before the store, so virtual time is in place when the store is made.
    kit::testing::VirtualClock clock;
    HouseListSQ store;
};

TEST_F(HouseListTest, ViewingAComparedProjectKeepsItInTheCompareList)
{
    // The same hid goes into both lists under different names. If a save looked for its row by hid
    // alone, the second would overwrite the first and both lists would show one name.
    saveAt(project("h1", "Compared"), HouseListSQ::ContrastList);
    saveAt(project("h1", "Viewed"), HouseListSQ::HistoryList);
    EXPECT_EQ(hidsOf(houselist::contrastList()), QStringList{"h1"});
    EXPECT_EQ(hidsOf(houselist::history()), QStringList{"h1"});
    EXPECT_EQ(houselist::contrastList().at(0)["name"], Value("Compared"));
    EXPECT_EQ(houselist::history().at(0)["name"], Value("Viewed"));

    // And the other way round: comparing a viewed project leaves it in the history.
    saveAt(project("h2"), HouseListSQ::HistoryList);
    saveAt(project("h2"), HouseListSQ::ContrastList);
    EXPECT_EQ(hidsOf(houselist::history()), QStringList({"h2", "h1"}));
    EXPECT_EQ(hidsOf(houselist::contrastList()), QStringList({"h2", "h1"}));

    // Deleting from the history never touches the compare list.
    store.deleteHistory("h1");
    store.deleteHistory("h2");
    EXPECT_EQ(hidsOf(houselist::history()), QStringList());
    EXPECT_EQ(hidsOf(houselist::contrastList()), QStringList({"h2", "h1"}));
}

TEST_F(HouseListTest, ASecondSaveInOneListUpdatesItsRow)
{
    saveAt(project("h1", "Old name"), HouseListSQ::ContrastList);
    const QString firstTime = houselist::contrastList().at(0)["addtime"].toString();
    saveAt(project("h1", "New name"), HouseListSQ::ContrastList);
    const Value list = houselist::contrastList();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.at(0)["name"], Value("New name"));
    // The times are texts of one fixed format with the largest unit first, so comparing them as
    // text also compares them as times.
    EXPECT_GT(list.at(0)["addtime"].toString(), firstTime);
    // The virtual clock stands still after the save, so the time can be expected exactly.
    EXPECT_EQ(list.at(0)["addtime"], Value(kit::Date::now().description()));
    EXPECT_TRUE(list.at(0)["addtime"].toString().endsWith(" +0000"));
}

TEST_F(HouseListTest, CompareListIsLatestSaveFirstAndHistoryLatestInsertFirst)
{
    for (const char* hid : {"a", "b", "c"}) {
        saveAt(project(hid), HouseListSQ::ContrastList);
        saveAt(project(hid), HouseListSQ::HistoryList);
    }
    // The second save of a gives its rows a new time and name. The compare list sorts by time, so
    // a moves from last to first; the history sorts by when the row was inserted, so a stays last.
    saveAt(project("a", "again"), HouseListSQ::ContrastList);
    saveAt(project("a", "again"), HouseListSQ::HistoryList);
    EXPECT_EQ(hidsOf(houselist::contrastList()), QStringList({"a", "c", "b"}));
    // An update keeps its row's place in the history.
    EXPECT_EQ(hidsOf(houselist::history()), QStringList({"c", "b", "a"}));
    EXPECT_EQ(houselist::history().at(2)["name"], Value("again"));

    // Within one second the later save still comes first.
    store.saveHouseList(project("d"), HouseListSQ::ContrastList);
    store.saveHouseList(project("e"), HouseListSQ::ContrastList);
    EXPECT_EQ(hidsOf(houselist::contrastList()).mid(0, 2), QStringList({"e", "d"}));
}

TEST_F(HouseListTest, AViewBecomesTheNewestEntryAndTheHistoryKeepsItsNewest)
{
    // p1 is also the first project to be cut from the history below, so its row in the compare
    // list shows that the cut keeps to its own list.
    saveAt(project("p1"), HouseListSQ::ContrastList);
    for (int n = 1; n <= 25; ++n) {
        clock.advance(1);
        ASSERT_TRUE(record(project(QString("p%1").arg(n)), HouseListSQ::EarlierEntry::MovesToFront));
    }
    QStringList expected;
    // 25 views with a limit of 20 leave p25 down to p6.
    for (int n = 25; n >= 6; --n)
        expected << QString("p%1").arg(n);
    EXPECT_EQ(hidsOf(houselist::history()), expected);

    // Seen again, it moves to the front, listed once; the history stays at its limit.
    ASSERT_TRUE(record(project("p10", "again"), HouseListSQ::EarlierEntry::MovesToFront));
    expected.removeAll("p10");
    expected.prepend("p10");
    EXPECT_EQ(hidsOf(houselist::history()), expected);
    EXPECT_EQ(houselist::history().at(0)["name"], Value("again"));

    // Recorded only when absent: a listed project keeps its place, a new one goes first and the
    // oldest goes.
    ASSERT_TRUE(record(project("p20", "ignored"), HouseListSQ::EarlierEntry::Stays));
    EXPECT_EQ(hidsOf(houselist::history()), expected);
    ASSERT_TRUE(record(project("p30"), HouseListSQ::EarlierEntry::Stays));
    // The last entry is p6, as p10 moved to the front earlier. Adding p30 to a full history of 20
    // pushes it out.
    expected.removeLast();
    expected.prepend("p30");
    EXPECT_EQ(hidsOf(houselist::history()), expected);

    // A smaller limit cuts at once; the compare list never changes.
    ASSERT_TRUE(record(project("p31"), HouseListSQ::EarlierEntry::MovesToFront, 3));
    EXPECT_EQ(hidsOf(houselist::history()), QStringList({"p31", "p30", "p10"}));
    EXPECT_EQ(hidsOf(houselist::contrastList()), QStringList{"p1"});
}

TEST_F(HouseListTest, AHistoryOfAHundredThousandRowsIsCutOffTheMainThread)
{
    // A history that grew without a limit, one statement to seed it.
    ASSERT_TRUE(houselist::save(project("compared"), HouseListSQ::ContrastList));
    {
        auto db = kit::Sqlite::open(store.path());
        ASSERT_TRUE(db);
        // The number 3 in isContrast marks a history row. The rows go in from old1 to old100000,
        // so the highest number is the newest.
        ASSERT_TRUE(db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 100000) "
                             "INSERT INTO HouseList (isContrast, hid, name) SELECT 3, 'old' || i, 'Old' FROM n"));
    }

    // The store's queue is held: the save is asked for, and the main thread goes on at once.
    QueueGate gate(HouseListSQ::queue());
    auto outcome = std::make_shared<std::optional<bool>>();
    ProjectSummaries::recordInHistory(project("tapped"), [outcome](bool ok) { *outcome = ok; });
    EXPECT_FALSE(outcome->has_value());
    bool turned = false;
    // This block can run only if the main loop turns. It does so while the queue is still held,
    // which shows that the request isn't waiting for the queue on the main thread.
    kit::dispatch::main([&turned] { turned = true; });
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return turned; }));
    EXPECT_FALSE(outcome->has_value());

    gate.release();
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return outcome->has_value(); }));
    EXPECT_TRUE(**outcome);
    QStringList expected{"tapped"};
    // The tapped project takes one of the kHistoryLimit places, and the rest go to old100000,
    // old99999 and so on downwards.
    for (int n = 100000; expected.size() < ProjectSummaries::kHistoryLimit; --n)
        expected << QString("old%1").arg(n);
    EXPECT_EQ(hidsOf(houselist::history()), expected);
    EXPECT_EQ(hidsOf(houselist::contrastList()), QStringList{"compared"});
}

TEST_F(HouseListTest, AReadAskedForAfterAChangeHearsIt)
{
    // Neither change is waited for: the read queued behind them sees both, in its completion on
    // a later turn of the main loop.
    store.saveHouseList(project("a"), HouseListSQ::ContrastList);
    store.saveHouseList(project("b"), HouseListSQ::HistoryList);
    auto compared = std::make_shared<std::optional<Value>>();
    store.readHouseContrastList([compared](const Value& rows) { *compared = rows; });
    // The completion can't have run yet, because it needs a turn of the main loop and this test
    // hasn't given it one. Callers can count on it not running inside the call.
    EXPECT_FALSE(compared->has_value());
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return compared->has_value(); }));
    EXPECT_EQ(hidsOf(**compared), QStringList{"a"});

    // Two quick additions of one project: the second, asked for before the first was written,
    // finds it listed. Without a summary only the check runs.
    std::vector<HouseListSQ::ContrastAddition> heard;
    auto note = [&heard](const HouseListSQ::ContrastAddition& outcome) { heard.push_back(outcome); };
    store.addToContrastList("c", project("c"), note);
    store.addToContrastList("c", project("c", "again"), note);
    store.addToContrastList("d", Value(), note);
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return heard.size() == 3; }));
    // The count takes in the project just added: a was there already, and c makes two. b isn't
    // counted, as it is in the history only.
    EXPECT_TRUE(!heard[0].listedBefore && heard[0].added && heard[0].count == 2);
    // Being listed already is an answer of its own and not an error: nothing is added, and the
    // count is still the true one.
    EXPECT_TRUE(heard[1].listedBefore && !heard[1].added && heard[1].count == 2);
    EXPECT_TRUE(!heard[2].listedBefore && !heard[2].added && heard[2].count == 2);
    const Value list = houselist::contrastList();
    EXPECT_EQ(hidsOf(list), QStringList({"c", "a"}));
    // The name from the first request is kept; the second project was called "again" and left no
    // trace.
    EXPECT_EQ(list.at(0)["name"], Value("Project"));
}

TEST_F(HouseListTest, SummaryValuesAreStoredByTheNullSafeRules)
{
    struct Case {
        const char* what;
        Value summary;
        const char* column;
        Value stored;
    };
    // Text columns turn anything missing, null or "<null>" into an empty text. Integer columns
    // read the leading digits of a text, so "-12abc" gives -12 and "abc" gives 0, drop the
    // fraction of 3.7, and stop at the 32-bit limit, so 99999999999 becomes 2147483647. A summary
    // that isn't a dictionary still makes a row, filled with these empty values.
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
        // A fresh file for each case, as most of them share the hid x and would otherwise update
        // the row of the case before.
        removeDatabase(store.path());
        ASSERT_TRUE(houselist::save(c.summary, HouseListSQ::ContrastList));
        const Value rows = houselist::contrastList();
        ASSERT_EQ(rows.count(), 1);
        const Value stored = rows.at(0)[c.column];
        EXPECT_EQ(stored, c.stored);
        // The type is compared as well, so that a number kept as text, or the reverse, is noticed.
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
    // The two functions treat the fallback differently: the first puts the prefix before it as
    // well, giving "<?", while the second returns it bare, as "?", without the suffix.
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
    // The home lies below a plain file, so its folder can't be created and no database can be
    // opened there. The store was made before the home moved, yet its calls must fail too, so the
    // path has to be worked out at each call.
    HomeOverride home(scratch.filePath("file/home"));
    LogCapture log;
    store.saveHouseList(project("h"), HouseListSQ::ContrastList);
    store.deleteHistory("h");
    EXPECT_TRUE(houselist::contrastList().isAbsent());
    EXPECT_TRUE(houselist::history().isAbsent());
    // Two writes and two reads each try to open the file and log once. None of them throws or
    // stops the test, so the log is where a failed save shows.
    EXPECT_EQ(log.count("Could not open db."), 4);
}

TEST_F(HouseListTest, ADamagedFileIsSetAsideAndStartedAfresh)
{
    {
        QFile f(store.path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // An SQLite file starts with a fixed header, and these bytes don't have it, so the file
        // can't be read as a database.
        f.write(QByteArray(3000, '\x01'));
    }
    LogCapture log;
    saveAt(project("h"), HouseListSQ::ContrastList);
    EXPECT_EQ(hidsOf(houselist::contrastList()), QStringList{"h"});
    EXPECT_TRUE(log.contains("is damaged"));
    // The damaged file is kept under another name and not deleted, and the save that met it still
    // goes through into the new file.
    EXPECT_EQ(setAsideCopies(store.path()).size(), 1);
}

TEST_F(HouseListTest, AListTableOfAnotherLayoutIsSetAsideAndStartedAfresh)
{
    struct Case {
        const char* name;
        const char* sql;
        int keptAside;
    };
    // The last number is how many set-aside copies there should be. It is 1 where the store
    // couldn't write its rows into what it finds, and 0 where the file can be used as it is.
    const Case cases[] = {
        {"a list without most columns", "CREATE TABLE HouseList (isContrast integer, hid text, name text)", 1},
        {"a list without the flag", "CREATE TABLE HouseList (hid text, name text, address text)", 1},
        // Neither is another layout: the list comes with the first save, extra columns are fine.
        // Its name taken by a view, the list could never be made: every save would fail.
        {"a view named like the list",
         "CREATE TABLE notes (hid text); CREATE VIEW HouseList AS SELECT hid, 1 AS isContrast FROM notes", 1},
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
        // The second save finds the table that the first one left usable, so it must not set the
        // file aside again: the count stays at 1, or at 0, after both.
        saveAt(project("h2"), HouseListSQ::HistoryList);
        EXPECT_EQ(hidsOf(houselist::contrastList()), QStringList{"h1"});
        EXPECT_EQ(hidsOf(houselist::history()), QStringList{"h2"});
        EXPECT_FALSE(log.contains("has no column named"));  // SQLite's refusal of the insert
        EXPECT_EQ(setAsideCopies(store.path()).size(), c.keptAside);
    }
}

/*
 * Checks the store that keeps each buyer's chat messages in an SQLite file of its own, named after
 * the buyer. The fixture gives a test a fresh name and a shared set of rows; the tests then write
 * through the dao and compare what its queries return. Most dao calls take the name that picks the
 * file first and the two parties after it, so the buyer's name often appears twice in one call.
 * Where the dao's own answers would prove too little, a test opens the file directly or looks in
 * the folder around it.
 */
#include "ChatTestSupport.h"

#include "kit/db/Sqlite.h"
#include "kit/foundation/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Builds a message in which only the parties, time, text and status vary. Status 1 is what the
// unread count counts, and marking as read turns it to 0, so the default stands for an unread
// message and the buyer's own rows pass 0.
IMmessage message(const QString& from, const QString& to, const QString& time, const QString& content, int status = 1)
{
    const QString e = QStringLiteral("");
    return IMmessage(content, e, e, from, to, time, 3, 1, status, e, e, e, e, e);
}

class ChatHistory : public ::testing::Test {
protected:
    // Moves to a name not used before in this process and removes a file that an earlier run may
    // have left under it. The last test also calls this inside its loop, to get a new database for
    // each case.
    void SetUp() override
    {
        db = QStringLiteral("buyer%1").arg(++counter);
        QFile::remove(IMmessageDao::databasePath(db));
    }
    // The buyer's history with two consultants; times are text, so their order is the text's.
    void fill()
    {
        // Rows go in out of time order on purpose: w3 before w2, and l1 before l0. A query that
        // returned insertion order, or took the last row inserted as the newest, would give l0 for
        // Li_x and fail.
        const IMmessage rows[] = {
            message(QStringLiteral("wang"), db, QStringLiteral("2026-03-01 00:00:00"), QStringLiteral("w1")),
            message(db, QStringLiteral("wang"), QStringLiteral("2026-03-01 09:00:00"), QStringLiteral("me to wang"), 0),
            message(QStringLiteral("wang"), db, QStringLiteral("2026-03-02 10:00:00"), QStringLiteral("w3")),
            message(QStringLiteral("wang"), db, QStringLiteral("2026-03-01 12:00:00"), QStringLiteral("w2")),
            message(QStringLiteral("Li_x"), db, QStringLiteral("2026-03-01 00:00:01"), QStringLiteral("l1")),
            message(QStringLiteral("Li_x"), db, QStringLiteral("2026-02-28 23:00:00"), QStringLiteral("l0")),
            message(db, QStringLiteral("zhao"), QStringLiteral("2026-03-03 08:00:00"), QStringLiteral("only mine"), 0),
        };
        for (const IMmessage& m : rows)
            ASSERT_TRUE(dao.insertIMmessageWithDboName(db, m));
    }
    IMmessageDao dao;
    QString db;
    // Static because gtest builds a new fixture object for each test; an ordinary member would
    // start at 0 again and every test would share buyer1.
    static inline int counter = 0;
};

}  // namespace

TEST_F(ChatHistory, FirstInsertMakesTheTableAndReadsBeforeThatAreEmpty)
{
    EXPECT_TRUE(dao.selectHistoryGroupMsgsWithDboName(db, db).empty());
    EXPECT_TRUE(dao.selectMsgsWithDboName(db, db, QStringLiteral("wang")).empty());
    EXPECT_EQ(dao.selectNoReadedMsgsWithDboName(db, db), 0);
    EXPECT_TRUE(QFileInfo::exists(IMmessageDao::databasePath(db)));  // made empty by the reads

    // The text mixes Chinese with a bracket that is never closed, so the comparison at the end
    // also shows that such content comes back unchanged.
    const IMmessage first =
        message(QStringLiteral("wang"), db, QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("你好[001"));
    ASSERT_TRUE(dao.insertIMmessageWithDboName(db, first));
    // A direct connection looks past the dao at what was written: the first row's _id is 1, and
    // the table's columns stand in exactly this order.
    auto raw = kit::Sqlite::open(IMmessageDao::databasePath(db));
    ASSERT_TRUE(raw);
    const kit::ValueArray rows = raw->query(QStringLiteral("select _id from im_msg_his"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows.front()["_id"].intValue(), 1);
    EXPECT_EQ(raw->columnsOfTable(QStringLiteral("im_msg_his")).join(QLatin1Char(',')),
              QStringLiteral("_id,content,nickname,headimg,msg_from,msg_to,msg_time,msg_type,content_type,status,"
                             "other1,other2,other3,other4,other5"));
    const std::vector<IMmessage> back = dao.selectMsgsWithDboName(db, db, QStringLiteral("wang"));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back.front(), first);
}

TEST_F(ChatHistory, ConversationHoldsBothDirectionsOldestFirst)
{
    fill();
    const QStringList expected{QStringLiteral("w1"), QStringLiteral("me to wang"), QStringLiteral("w2"),
                               QStringLiteral("w3")};
    EXPECT_EQ(contents(dao.selectMsgsWithDboName(db, db, QStringLiteral("wang"))), expected);
    // Swapping the two parties must not change the result, since a conversation has no first side.
    EXPECT_EQ(contents(dao.selectMsgsWithDboName(db, QStringLiteral("wang"), db)), expected);
    EXPECT_EQ(contents(dao.selectMsgsWithDboName(db, db, QStringLiteral("zhao"))),
              QStringList{QStringLiteral("only mine")});
}

TEST_F(ChatHistory, GroupedListsStandForEachSenderWithTheNewestMessage)
{
    fill();
    struct Case {
        const char* name;
        std::function<std::vector<IMmessage>()> query;
        QStringList expected;  // by sender (the grouping's order)
    };
    // Each expected list has one entry per sender, Li_x before wang because "L" sorts before "w".
    // The time bound is strict: l1 was sent at 00:00:01, so a bound of that same second drops it
    // and leaves w3. A search matches the sender's name anywhere within it, so "an" finds wang.
    // zhao only ever received a message, so no search finds that name.
    const Case cases[] = {
        {"history", [&] { return dao.selectHistoryGroupMsgsWithDboName(db, db); }, {"l1", "w3"}},
        {"new since midnight",
         [&] { return dao.selectNewGroupMsgsWithDboName(db, db, QStringLiteral("2026-03-01 00:00:00")); },
         {"l1", "w3"}},
        {"new since 00:00:01 excludes that second",
         [&] { return dao.selectNewGroupMsgsWithDboName(db, db, QStringLiteral("2026-03-01 00:00:01")); },
         {"w3"}},
        {"new since later",
         [&] { return dao.selectNewGroupMsgsWithDboName(db, db, QStringLiteral("2026-03-05 00:00:00")); },
         {}},
        {"search part of a name", [&] { return dao.selectMsgsLikedWithDboName(db, QStringLiteral("an"), db); }, {"w3"}},
        {"search ignores ASCII case",
         [&] { return dao.selectMsgsLikedWithDboName(db, QStringLiteral("LI"), db); },
         {"l1"}},
        {"search underscore is a wildcard",
         [&] { return dao.selectMsgsLikedWithDboName(db, QStringLiteral("i_x"), db); },
         {"l1"}},
        {"search percent is a wildcard",
         [&] { return dao.selectMsgsLikedWithDboName(db, QStringLiteral("w%g"), db); },
         {"w3"}},
        {"empty search matches everyone",
         [&] { return dao.selectMsgsLikedWithDboName(db, QString(), db); },
         {"l1", "w3"}},
        {"only the user's own messages: in no list",
         [&] { return dao.selectMsgsLikedWithDboName(db, QStringLiteral("zhao"), db); },
         {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(contents(c.query()), c.expected) << c.name;
}

TEST_F(ChatHistory, SameSecondMessagesGroupByTheLaterArrival)
{
    // Both messages carry the same time text, so time alone cannot pick the newest; the row
    // inserted second has to win.
    ASSERT_TRUE(dao.insertIMmessageWithDboName(
        db, message(QStringLiteral("wang"), db, QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("a"))));
    ASSERT_TRUE(dao.insertIMmessageWithDboName(
        db, message(QStringLiteral("wang"), db, QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("b"))));
    EXPECT_EQ(contents(dao.selectHistoryGroupMsgsWithDboName(db, db)), QStringList{QStringLiteral("b")});
}

TEST_F(ChatHistory, MarkingReadChangesOnlyThePeersMessagesToTheUser)
{
    fill();
    // Five rows are addressed to the user with status 1: w1, w2, w3, l0 and l1. Marking wang's as
    // read takes away three and leaves two.
    EXPECT_EQ(dao.selectNoReadedMsgsWithDboName(db, db), 5);
    ASSERT_TRUE(dao.updateMsgsReadedWithWithDboName(db, QStringLiteral("wang"), db));
    EXPECT_EQ(dao.selectNoReadedMsgsWithDboName(db, db), 2);  // Li_x's two
    for (const IMmessage& m : dao.selectMsgsWithDboName(db, db, QStringLiteral("wang")))
        EXPECT_EQ(m.status, 0) << m.content.toStdString();
    // A message of the user's own that was stored unread stays so.
    ASSERT_TRUE(dao.insertIMmessageWithDboName(
        db, message(db, QStringLiteral("wang"), QStringLiteral("2026-03-04 00:00:00"), QStringLiteral("x"), 1)));
    ASSERT_TRUE(dao.updateMsgsReadedWithWithDboName(db, QStringLiteral("wang"), db));
    // The added message has the latest time in the conversation, so back() is that row and not one
    // of those already marked.
    EXPECT_EQ(dao.selectMsgsWithDboName(db, db, QStringLiteral("wang")).back().status, 1);
}

TEST_F(ChatHistory, DeletingAConversationRemovesBothDirectionsAndNothingElse)
{
    fill();
    ASSERT_TRUE(dao.deleteMsgsWithDboName(db, QStringLiteral("wang"), db));
    EXPECT_TRUE(dao.selectMsgsWithDboName(db, db, QStringLiteral("wang")).empty());
    // Li_x's messages and the one to zhao must outlive the deletion; the next call then empties
    // the whole table.
    EXPECT_EQ(contents(dao.selectHistoryGroupMsgsWithDboName(db, db)), QStringList{QStringLiteral("l1")});
    EXPECT_EQ(dao.selectMsgsWithDboName(db, db, QStringLiteral("zhao")).size(), 1u);
    ASSERT_TRUE(dao.deleteIMmessageAllWithDboName(db));
    EXPECT_TRUE(dao.selectMsgsWithDboName(db, db, QStringLiteral("zhao")).empty());
    // A write on a file without the table is an error, not a success.
    const QString other = db + QStringLiteral("x");
    // This read comes first because it creates the file without the table, as the first test
    // shows, which is the state the delete below has to meet.
    EXPECT_TRUE(dao.selectHistoryGroupMsgsWithDboName(other, other).empty());
    EXPECT_FALSE(dao.deleteIMmessageAllWithDboName(other));
}

TEST_F(ChatHistory, NamesNeverReachOutsideTheDocumentsFolder)
{
    // Canonical on both sides of the later comparison, so that a symbolic link in the path to the
    // folder does not make equal folders look different.
    const QString documents = QDir(kit::Paths::documents()).canonicalPath();
    struct Case {
        QString name;
        QString file;  // under Documents
    };
    // Slash, backslash and percent are written as % and their hex code, while Chinese stays as it
    // is. Encoding the percent sign too keeps "a/b" and a name spelled "a%2Fb" from meeting in one
    // file. Dots are encoded for the name ".." but kept in "../escape", where the encoded slash
    // already makes them plain characters.
    const Case cases[] = {
        {QStringLiteral("buyer01"), QStringLiteral("buyer01.db")},
        {QStringLiteral("王先生"), QStringLiteral("王先生.db")},
        {QStringLiteral("../escape"), QStringLiteral("..%2Fescape.db")},
        {QStringLiteral("a/b\\c"), QStringLiteral("a%2Fb%5Cc.db")},
        {QStringLiteral(".."), QStringLiteral("%2E%2E.db")},
        {QStringLiteral("100%"), QStringLiteral("100%25.db")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IMmessageDao::databasePath(c.name), kit::Paths::documents() + QLatin1Char('/') + c.file);
        ASSERT_TRUE(dao.insertIMmessageWithDboName(
            c.name,
            message(QStringLiteral("wang"), c.name, QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("hi"))))
            << c.name.toStdString();
        const QFileInfo info(IMmessageDao::databasePath(c.name));
        EXPECT_EQ(QDir(info.absolutePath()).canonicalPath(), documents) << c.name.toStdString();
        EXPECT_EQ(dao.selectMsgsWithDboName(c.name, c.name, QStringLiteral("wang")).size(), 1u);
    }
    // Joining the raw name "../escape" to the folder would have put the file here, one level up.
    EXPECT_FALSE(QFileInfo::exists(QDir(kit::Paths::documents()).filePath(QStringLiteral("../escape.db"))));
    // No name, no file: nothing is stored for nobody.
    EXPECT_FALSE(dao.insertIMmessageWithDboName(
        QString(), message(QStringLiteral("wang"), QString(), QString(), QStringLiteral("x"))));
}

TEST_F(ChatHistory, AHistoryThatRefusesMessagesIsSetAsideAndTheMessageKept)
{
    struct Case {
        const char* name;
        const char* sql;
    };
    const Case cases[] = {
        // Another program's table under the same name: caught by the check at opening.
        {"another layout",
         "CREATE TABLE im_msg_his (_id INTEGER PRIMARY KEY, body TEXT); INSERT INTO im_msg_his (body) VALUES ('old')"},
        // The right columns, but the table refuses every row: caught by the insert itself.
        {"a table that refuses rows",
         "CREATE TABLE im_msg_his (_id INTEGER PRIMARY KEY, content, nickname, headimg, msg_from, msg_to, msg_time, "
         "msg_type, content_type, status, other1, other2, other3, other4, other5);"
         "INSERT INTO im_msg_his (content) VALUES ('old');"
         "CREATE TRIGGER refuse BEFORE INSERT ON im_msg_his BEGIN SELECT RAISE(ABORT, 'refused'); END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest runs SetUp once per test, not once per case; without this call the second case
        // would create its table in the file the first has already filled.
        SetUp();
        const QString path = IMmessageDao::databasePath(db);
        ASSERT_TRUE(kit::Sqlite::open(path)->exec(c.sql));
        const IMmessage incoming =
            message(QStringLiteral("wang"), db, QStringLiteral("2026-03-01 10:00:00"), QStringLiteral("到了吗"));
        // storeIncoming is given no database name, yet the message is found in the file of its
        // recipient, db. It has to succeed even though the table in place cannot take the row.
        ASSERT_TRUE(dao.storeIncoming(incoming));
        EXPECT_EQ(contents(dao.selectMsgsWithDboName(db, db, QStringLiteral("wang"))),
                  QStringList{QStringLiteral("到了吗")});
        const QFileInfo info(path);
        // The old file stays in the same folder under its own name plus ".corrupt-" and a varying
        // ending, hence the wildcard. Exactly one match means that one store sets the file aside
        // once.
        const QStringList aside =
            info.absoluteDir().entryList({info.fileName() + QStringLiteral(".corrupt-*")}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        auto old = kit::Sqlite::open(info.absoluteDir().filePath(aside.front()));
        // In both cases the SQL put one row in the table before the message came; in the second,
        // the trigger is created after that row, so it did not refuse it.
        EXPECT_EQ(old->query(QStringLiteral("select * from im_msg_his")).size(), 1u);  // what it held, kept
        // The replacement takes ordinary inserts as well. Storing the same message again adds a
        // second row, as equal messages are not merged.
        ASSERT_TRUE(dao.insertIMmessageWithDboName(db, incoming));
        EXPECT_EQ(dao.selectMsgsWithDboName(db, db, QStringLiteral("wang")).size(), 2u);
    }
}

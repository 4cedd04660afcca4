/*
 * Drives the kit's Sqlite wrapper against real files in temporary directories: first the check
 * that an opening makes of the tables it is told to expect, then texts bound straight into
 * prepared statements. The schema tests write a file with plain SQL, open it with a schema and a
 * createMissing callback, and look at what that left behind: template copies, *.corrupt-* files
 * and log lines. The log sink must be installed after the file is prepared and before the opening
 * it watches. The statement tests compare rows read back through SQL.
 */
#include "kit/db/Sqlite.h"
#include "kit/foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::Sqlite;
using kit::Value;

namespace {

// Collects the log lines written while it is alive. The sink captures this, so the destructor's
// body removes it before the list and the mutex are destroyed.
class Lines {
public:
    Lines()
        : id_(kit::addLogSink([this](const QString& line) {
              QMutexLocker lock(&mutex_);
              lines_ << line;
          }))
    {
    }
    ~Lines() { kit::removeLogSink(id_); }
    // Counts lines that contain the text, not occurrences; filter() matches substrings and minds
    // case.
    qsizetype count(const QString& text) const
    {
        QMutexLocker lock(&mutex_);
        return lines_.filter(text).size();
    }

private:
    // Must stay above id_: members are built in declaration order, and the initialiser of id_
    // registers a sink that uses the mutex and the list.
    mutable QMutex mutex_;
    QStringList lines_;
    int id_;
};

// Starts from no file and runs the SQL through a handle opened without options, released on
// return. A failed ASSERT leaves only this function: the test is marked failed, but its caller
// goes on.
void make(const QString& path, const QString& sql)
{
    QFile::remove(path);
    auto db = Sqlite::open(path);
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec(sql));
}

QStringList asideCopies(const QTemporaryDir& dir)
{
    return QDir(dir.path()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
}

// A store with a template-made table, a table it makes itself and one its first write makes.
struct Store {
    QString path;
    int templateCopies = 0;
    Sqlite::Options options()
    {
        Sqlite::Options o;
        // An entry gives a table's name, the columns it must have, the SQL that makes it at
        // opening, if any, and whether it may be absent.
        o.schema = {
            {QStringLiteral("site"), {QStringLiteral("wid"), QStringLiteral("name")}, QString(), false},
            {QStringLiteral("note"),
             {QStringLiteral("text")},
             QStringLiteral("CREATE TABLE IF NOT EXISTS note (text TEXT)"),
             false},
            {QStringLiteral("area"), {QStringLiteral("aname")}, QString(), true},
        };
        // Makes only site, with one row, so note has to come from its own SQL. The lambda holds
        // this, so the Store must outlive the options.
        o.createMissing = [this](const QString& at) {
            ++templateCopies;
            auto db = Sqlite::open(at);
            db->exec(QStringLiteral("CREATE TABLE site (wid TEXT, name TEXT); INSERT INTO site VALUES ('1', 'seed')"));
        };
        return o;
    }
    std::unique_ptr<Sqlite> open() { return Sqlite::open(path, options()); }
};

}  // namespace

TEST(SqliteSchema, AFileThatIsNotTheStoresIsRebuiltAndOnlyOneWithContentIsKeptAside)
{
    struct Case {
        const char* name;
        const char* contents;  // SQL run on the file first; nullptr: a zero-length file
        bool keptAside;
    };
    // The first two files hold no table, view, index or trigger, so nothing is kept of them. Being
    // optional excuses a table's absence, not another layout: area with id and title fails
    // although site is right.
    const Case cases[] = {
        {"zero-length", nullptr, false},
        {"no tables at all", "PRAGMA user_version = 3", false},
        {"a required table missing", "CREATE TABLE other (x); INSERT INTO other VALUES (1)", true},
        {"a column missing", "CREATE TABLE site (wid TEXT, title TEXT); INSERT INTO site VALUES ('9', 'old')", true},
        {"an optional table of another layout",
         "CREATE TABLE site (wid, name); CREATE TABLE area (id, title); INSERT INTO area VALUES (1, 'x')", true},
        // A name another kind of object holds: the table can never be made under it.
        {"a view where the opening makes a table",
         "CREATE TABLE site (wid, name); CREATE VIEW note AS SELECT name AS text FROM site", true},
        {"a view with the columns where the first write makes a table",
         "CREATE TABLE site (wid, name); CREATE VIEW area AS SELECT name AS aname FROM site", true},
        {"an index under a table's name", "CREATE TABLE site (wid, name); CREATE INDEX note ON site (wid)", true},
        {"a trigger under a table's name",
         "CREATE TABLE site (wid, name); CREATE TRIGGER area AFTER INSERT ON site BEGIN SELECT 1; END", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Store store{dir.filePath("city.db")};
        if (c.contents) {
            make(store.path, c.contents);
        } else {
            QFile f(store.path);
            // Opening for writing is enough to create the file with zero bytes; f closes at the
            // end of this block, before the store opens the path.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        Lines log;
        auto db = store.open();
        ASSERT_TRUE(db);
        EXPECT_EQ(store.templateCopies, 1);
        EXPECT_EQ(log.count("is damaged"), 1);
        // The one row is the template's seed; the old site tables were empty, lacked the name
        // column or did not exist.
        EXPECT_EQ(db->query("SELECT name FROM site").size(), 1u);
        // The template makes no note table, so this insert works only if the opening ran that
        // entry's SQL after the rebuild.
        EXPECT_TRUE(db->update("INSERT INTO note (text) VALUES (?)", {Value("made at opening")}));
        // Without IF NOT EXISTS this fails if an area table or view of the old file is still
        // there.
        EXPECT_TRUE(db->exec("CREATE TABLE area (aname TEXT)"));  // what the first write makes
        const QStringList aside = asideCopies(dir);
        ASSERT_EQ(aside.size(), c.keptAside ? 1 : 0);
        if (c.keptAside) {
            auto old = Sqlite::open(dir.filePath(aside.front()));
            EXPECT_FALSE(old->query("SELECT * FROM sqlite_master").empty());  // the old content, intact
        }
        // Closed first, so that the second opening reads the file afresh. It now holds an area
        // table too, and passes: both counts stay at 1.
        db.reset();
        EXPECT_TRUE(store.open());
        EXPECT_EQ(store.templateCopies, 1);
        EXPECT_EQ(log.count("is damaged"), 1);
    }
}

TEST(SqliteSchema, WhatTheStoreAcceptsIsLeftAlone)
{
    struct Case {
        const char* name;
        const char* contents;
    };
    const Case cases[] = {
        {"extra columns, names in another case", "CREATE TABLE SITE (WID TEXT, Name TEXT, ishot INTEGER)"},
        {"its own tables missing, made at opening", "CREATE TABLE site (wid, name)"},
        {"an optional table absent", "CREATE TABLE site (wid, name); CREATE TABLE note (text)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Store store{dir.filePath("city.db")};
        make(store.path, c.contents);
        Lines log;
        auto db = store.open();
        ASSERT_TRUE(db);
        EXPECT_EQ(store.templateCopies, 0);
        // Stricter than looking for the damage message: an accepted file leaves no line that names
        // Sqlite at all.
        EXPECT_EQ(log.count("Sqlite"), 0);
        EXPECT_TRUE(asideCopies(dir).isEmpty());
        EXPECT_TRUE(db->update("INSERT INTO note (text) VALUES (?)", {Value("x")}));
    }
}

// The template lacks the required table too, so the rebuilt file fails as the old one did. The
// first opening sets the old file aside; the next two still return a database, but add neither a
// copy nor a message.
TEST(SqliteSchema, ATemplateThatFailsTheCheckIsNotSetAsideAgainAndAgain)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("store.db");
    make(path, "CREATE TABLE wrong (x); INSERT INTO wrong VALUES (1)");
    Sqlite::Options options;
    options.schema = {{QStringLiteral("right"), {QStringLiteral("x")}, QString(), false}};
    options.createMissing = [](const QString& at) { Sqlite::open(at)->exec("CREATE TABLE wrong (x)"); };
    Lines log;
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(Sqlite::open(path, options));
    EXPECT_EQ(asideCopies(dir).size(), 1);
    EXPECT_EQ(log.count("still fails its check"), 1);
    Sqlite::forgetCheckedFiles();
}

TEST(SqliteSchema, AStoreCanSetItsFileAsideWithItsJournal)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("history.db");
    make(path, "CREATE TABLE t (x); INSERT INTO t VALUES (1)");
    // SQLite pairs a rollback journal with its database by name, so one left behind would be taken
    // for the journal of the next database made at this path.
    QFile journal(path + "-journal");
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();
    Lines log;
    EXPECT_TRUE(Sqlite::setAside(path, QStringLiteral("refuses rows")));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + "-journal"));
    // Both moved files begin with history.db.corrupt-, the journal's included, so one pattern
    // finds the pair.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("history.db.corrupt-*")}, QDir::Files).size(), 2);
    EXPECT_EQ(log.count("refuses rows"), 1);
}

// Texts bound in place store the bytes that bound text values store, whatever they hold, also
// when one statement runs again and again with longer, shorter and null texts: each run stores
// its own texts, none overwritten by a later one.
TEST(SqliteStatement, TextsBoundInPlaceStoreWhatBoundValuesStore)
{
    QTemporaryDir dir;
    auto db = Sqlite::open(dir.filePath("texts.db"));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("CREATE TABLE t (way TEXT, n INTEGER, a TEXT, b)"));
    // Points where the two ways could part: null against empty, text that needs UTF-8 conversion,
    // a surrogate without its partner, a zero character inside the text, a long text followed by a
    // short one, and digits whose leading zero must survive.
    const QString texts[] = {
        QString(),
        QStringLiteral(""),
        QStringLiteral("plain"),
        QString::fromUtf8("锦江区"),
        QString::fromUtf8("café Ω"),
        QString::fromUtf8("😀 and text"),
        QString(QChar(0xD800)) + QStringLiteral("lone"),  // half a surrogate pair
        QString::fromLatin1("a\0b", 3),
        QString(300, u'y'),
        QStringLiteral("0123"),
    };
    const int count = static_cast<int>(std::size(texts));
    auto byValue = db->prepare("INSERT INTO t VALUES ('value', ?, ?, ?)");
    auto byText = db->prepare("INSERT INTO t VALUES ('text', ?, ?, ?)");
    ASSERT_TRUE(byValue && byText);
    EXPECT_EQ(byText->parameterCount(), 3);
    auto value = [](const QString& text) { return text.isNull() ? Value::null() : Value(text); };
    for (int n = 0; n < count; ++n) {
        SCOPED_TRACE(n);
        const QString& a = texts[n];
        // The next text, wrapping round, so each one passes through both columns: n = 8 stores the
        // 300 letters and "0123", n = 9 stores "0123" and the null text.
        const QString& b = texts[(n + 1) % count];
        ASSERT_TRUE(byValue->bind({n, value(a), value(b)}) && byValue->execute());
        // SQLite takes no new bindings on a statement that has run until it is reset.
        byText->reset();
        // Out of order, as a caller may bind them.
        ASSERT_TRUE(byText->bindText(2, b) && byText->bindText(0, QString::number(n)) && byText->bindText(1, a));
        ASSERT_TRUE(byText->execute());
    }
    // typeof() stands beside hex() because hex() gives an empty string for NULL and for an empty
    // text alike. One side binds n as a number and the other as digits; the INTEGER column turns
    // both into integers, while b has no type and keeps what it is given.
    auto stored = [&db](const char* way) {
        QStringList rows;
        for (const Value& row :
             db->query("SELECT n, typeof(n) AS tn, typeof(a) AS ta, hex(a) AS a, typeof(b) AS tb, hex(b) AS b FROM t "
                       "WHERE way = ? ORDER BY rowid",
                       {Value(way)}))
            rows << QString::fromUtf8(row.toJson());
        return rows;
    };
    const QStringList byValues = stored("value");
    // Asserted so that two failed queries, both empty, cannot pass as equal.
    ASSERT_EQ(byValues.size(), count);
    EXPECT_EQ(stored("text"), byValues);
    // A bound null is NULL and an empty text is not; numbers in an INTEGER column are numbers.
    const kit::ValueArray first = db->query("SELECT typeof(a) AS a, typeof(n) AS n FROM t WHERE way = 'text' "
                                            "ORDER BY rowid LIMIT 2");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first[0]["a"], Value("null"));
    EXPECT_EQ(first[1]["a"], Value("text"));
    EXPECT_EQ(first[0]["n"], Value("integer"));
}

TEST(SqliteStatement, ATextForAParameterThatIsNotThereFailsTheRun)
{
    QTemporaryDir dir;
    auto db = Sqlite::open(dir.filePath("texts.db"));
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec("CREATE TABLE t (a, b)"));
    auto insert = db->prepare("INSERT INTO t VALUES (?, ?)", kit::SqliteReport::Quiet);
    ASSERT_TRUE(insert);
    // Parameters count from 0, so with two of them -1 and 2 are the nearest misses on either side.
    for (const int index : {-1, 2}) {
        SCOPED_TRACE(index);
        insert->reset();
        EXPECT_TRUE(insert->bindText(0, "kept"));
        EXPECT_FALSE(insert->bindText(index, "nowhere"));
        EXPECT_EQ(db->lastErrorCode(), 25);  // SQLITE_RANGE
        // The refused text spoils the whole run although parameter 0 was bound, so no row with
        // "kept" and a NULL goes in.
        EXPECT_FALSE(insert->execute());
    }
    EXPECT_EQ(db->query("SELECT count(*) AS n FROM t")[0]["n"], Value(0));
    // The next run starts clean.
    insert->reset();
    EXPECT_TRUE(insert->bindText(0, "a") && insert->bindText(1, "b") && insert->execute());
    EXPECT_EQ(db->query("SELECT count(*) AS n FROM t")[0]["n"], Value(1));
}

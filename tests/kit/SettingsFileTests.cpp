/*
 * Exercises the settings store against real files in temporary directories, so that each answer
 * can be traced to memory or to disk. The usual path is to open a path, write through the archived
 * or the plain setter, then synchronize or let the handle go out of scope, and open the same path
 * again to see what reached the file. Other tests put something unusable at that path first and
 * use a log sink to count the messages it causes. A sink holds references to a test's locals, so
 * it is removed before they are gone.
 */
#include "kit/foundation/Log.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/testing/Pump.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <thread>

using kit::SettingsFile;
using kit::Value;

TEST(SettingsFile, ArchivedAndPlainValuesAreKeptApart)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    {
        // The inner scope drops this handle before the path is opened again, so the later checks
        // are about what was saved.
        auto store = SettingsFile::open(path);
        store->setArchivedObject(Value("abc"), "usercod");
        store->setObject(Value(true), "FIRSTRUN");
        EXPECT_TRUE(store->objectForKey("usercod").isAbsent());
        EXPECT_TRUE(store->archivedObjectForKey("FIRSTRUN").isAbsent());
        EXPECT_EQ(store->archivedObjectForKey("usercod").toString(), "abc");
        EXPECT_TRUE(store->boolForKey("FIRSTRUN"));
        store->synchronize();  // plain writes land soon after; make it now
    }
    auto reopened = SettingsFile::open(path);
    EXPECT_EQ(reopened->archivedObjectForKey("usercod").toString(), "abc");
    EXPECT_TRUE(reopened->boolForKey("FIRSTRUN"));
}

TEST(SettingsFile, ValuesReadBackAsTheSameTypes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    // The list pairs values that are easily confused once written as text: true, 0 and 2.0, or an
    // empty string and null. The containers repeat the question for nested nulls and fractions.
    const Value values[] = {
        Value(true),
        Value(0),
        Value(-12),
        Value(2.0),
        Value(0.1),
        Value(QString::fromUtf8("成都")),
        Value(""),
        Value::null(),
        Value::array({1, "a", Value::null()}),
        Value::dictionary({{"userid", "42"}, {"nested", Value::dictionary({{"x", 1.5}})}}),
    };
    {
        auto store = SettingsFile::open(path);
        int i = 0;
        for (const Value& v : values)
            store->setArchivedObject(v, QStringLiteral("k%1").arg(i++));
    }
    auto store = SettingsFile::open(path);
    // Counting restarts at 0 and walks the same array, so k0 is compared with the first value, k1
    // with the second, and so on.
    int i = 0;
    for (const Value& v : values) {
        const Value back = store->archivedObjectForKey(QStringLiteral("k%1").arg(i++));
        EXPECT_EQ(back, v) << v.description().toStdString();
        // Type is checked apart from equality, so a 2.0 that comes back as an integer 2 fails here
        // however equality treats the two.
        EXPECT_EQ(back.type(), v.type()) << v.description().toStdString();
    }
}

TEST(SettingsFile, WritingNothingChangesNothing)
{
    QTemporaryDir dir;
    auto store = SettingsFile::open(dir.filePath("defaults.json"));
    store->setArchivedObject(Value("code-1"), "usercod");
    // An absent value is not a way to delete: neither setter may disturb "code-1". Removal has its
    // own call, tested below.
    store->setArchivedObject(Value(), "usercod");
    store->setObject(Value(), "usercod");
    // A null key must be ignored too, even with a real value.
    store->setArchivedObject(Value("x"), QString());
    EXPECT_EQ(store->archivedObjectForKey("usercod").toString(), "code-1");
    store->removeObjectForKey("usercod");
    EXPECT_FALSE(store->hasKey("usercod"));
    store->synchronize();
}

TEST(SettingsFile, ReturnedContainersAreCopies)
{
    QTemporaryDir dir;
    auto store = SettingsFile::open(dir.filePath("defaults.json"));
    store->setObject(Value::array({1}), "record");
    Value list = store->objectForKey("record");
    // The local list now has two elements, while the stored one must still count 1.
    list.append(2);
    EXPECT_EQ(store->objectForKey("record").count(), 1);
    store->synchronize();
}

TEST(SettingsFile, AFileThatIsNotSettingsIsSetAsideNotLost)
{
    // Each row breaks a different requirement: complete JSON, an object at the top, the expected
    // layout, version 1, an object for each section, and archived entries that decode. The last
    // row has a usable plain "a", yet the key must not be found afterwards, so one bad archived
    // entry rejects the whole file.
    const char* files[] = {
        "{\"plain\": {\"a\": tru",  // cut off mid-write by something other than us
        "[\"username\", \"buyer\"]",
        "{\"username\": \"buyer\", \"islogin\": true}",  // settings of another shape
        "{\"version\": 2, \"plain\": {}, \"archived\": {}}",
        "{\"version\": 1, \"plain\": [], \"archived\": {}}",
        "{\"version\": 1, \"plain\": {}, \"archived\": {\"username\": \"buyer\"}}",  // not an archive
        "{\"version\": 1, \"plain\": {\"a\": 1}, \"archived\": {\"username\": 5}}",
    };
    for (const char* bytes : files) {
        SCOPED_TRACE(bytes);
        // A fresh directory for each row keeps the count of set-aside files at one.
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QStringList lines;
        // The sink is registered only around open, so the message has to come from opening and not
        // from the later write.
        const int sink = kit::addLogSink([&lines](const QString& line) { lines << line; });
        auto store = SettingsFile::open(path);
        kit::removeLogSink(sink);
        EXPECT_EQ(lines.filter("set aside as").size(), 1);
        EXPECT_FALSE(store->hasKey("a"));
        EXPECT_FALSE(store->hasKey("username"));
        store->setArchivedObject(Value(1), "b");
        ASSERT_TRUE(store->synchronize());
        const QStringList aside = QDir(dir.path()).entryList({"defaults.json.corrupt-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1);
        QFile kept(dir.filePath(aside.front()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        // The set-aside file must hold the original bytes even after a new file has been written
        // at the old path.
        EXPECT_EQ(kept.readAll(), QByteArray(bytes));
        EXPECT_EQ(SettingsFile::open(path)->archivedObjectForKey("b").intValue(), 1);
    }
}

TEST(SettingsFile, AFolderInTheFilesPlaceIsSetAsideOnceAndWritingGoesOn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    // This makes defaults.json itself a directory with a child, so the later check can tell that
    // the folder was moved with its contents.
    ASSERT_TRUE(QDir().mkpath(path + "/inside"));
    QStringList lines;
    QMutex mutex;
    const int sink = kit::addLogSink([&](const QString& line) {
        // The lock allows log lines to arrive from a thread other than the test's own.
        QMutexLocker lock(&mutex);
        lines << line;
    });
    {
        auto store = SettingsFile::open(path);
        EXPECT_FALSE(store->hasKey("usercod"));
        store->setArchivedObject(Value("code"), "usercod");
        EXPECT_TRUE(store->synchronize());
    }
    // The next start reads what was written, and sets nothing more aside.
    EXPECT_EQ(SettingsFile::open(path)->archivedObjectForKey("usercod").toString(), "code");
    kit::removeLogSink(sink);
    QMutexLocker lock(&mutex);
    EXPECT_EQ(lines.filter("set aside as").size(), 1) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.filter("cannot write").isEmpty()) << lines.join('\n').toStdString();
    const QStringList aside = QDir(dir.path()).entryList({"defaults.json.corrupt-*"}, QDir::Dirs);
    ASSERT_EQ(aside.size(), 1);
    EXPECT_TRUE(QDir(dir.filePath(aside.front())).exists("inside"));
}

TEST(SettingsFile, WritesAreReadBackAtOnceAndOnDiskAfterSynchronizeOrClose)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    {
        auto store = SettingsFile::open(path);
        for (int i = 0; i < 200; ++i) {
            store->setArchivedObject(QStringLiteral("code-%1").arg(i), "usercod");
            ASSERT_EQ(store->archivedObjectForKey("usercod").toString(), QStringLiteral("code-%1").arg(i));
        }
        ASSERT_TRUE(store->synchronize());
        // The first handle is still open here, so "code-199" can only be on disk through
        // synchronize, not through closing.
        EXPECT_EQ(SettingsFile::open(path)->archivedObjectForKey("usercod").toString(), "code-199");
        store->setArchivedObject(Value("last"), "usercod");
        // Removing a key that was never set must not upset the pending write of "last".
        store->removeObjectForKey("absent");
    }  // closing the domain saves what is pending
    EXPECT_EQ(SettingsFile::open(path)->archivedObjectForKey("usercod").toString(), "last");
}

TEST(SettingsFile, AFileThatCannotBeWrittenKeepsTheValuesAndSaysSoOnce)
{
    QTemporaryDir dir;
    // An ordinary file used as a parent directory makes every write fail, even for a user whom
    // permissions would not stop.
    QFile blocker(dir.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QStringList lines;
    QMutex mutex;
    const int sink = kit::addLogSink([&](const QString& line) {
        QMutexLocker lock(&mutex);
        lines << line;
    });
    {
        auto store = SettingsFile::open(dir.filePath("file/defaults.json"));  // under a file: never writable
        for (int i = 0; i < 50; ++i) {
            store->setArchivedObject(Value(i), "n");
            // Synchronize runs at 0, 10, 20, 30 and 40, so five failed attempts must still yield a
            // single "cannot write" line.
            if (i % 10 == 0) {
                EXPECT_FALSE(store->synchronize());
            }
        }
        // Failed saves must not roll back memory: the last value set, 49, is still readable.
        EXPECT_EQ(store->archivedObjectForKey("n").intValue(), 49);
    }
    kit::removeLogSink(sink);
    QMutexLocker lock(&mutex);
    EXPECT_EQ(lines.filter("cannot write").size(), 1);
}

TEST(SettingsFile, ConcurrentWritersAllLand)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("defaults.json");
    {
        auto store = SettingsFile::open(path);
        std::vector<std::thread> threads;
        threads.reserve(4);
        for (int t = 0; t < 4; ++t) {
            // Both captures are by value: each thread keeps its own handle and its own t, which
            // the loop goes on changing. Thread number and index make the keys distinct, so 4
            // threads with 50 archived and 50 plain writes each give 400 entries, none overwriting
            // another.
            threads.emplace_back([store, t] {
                for (int i = 0; i < 50; ++i) {
                    store->setArchivedObject(Value(i), QStringLiteral("t%1-%2").arg(t).arg(i));
                    store->setObject(Value(i), QStringLiteral("p%1-%2").arg(t).arg(i));
                }
            });
        }
        for (auto& th : threads)
            th.join();
        store->synchronize();
    }
    auto store = SettingsFile::open(path);
    for (int t = 0; t < 4; ++t) {
        // Index 49 is the last write of each thread, looked up once in each section.
        EXPECT_EQ(store->archivedObjectForKey(QStringLiteral("t%1-49").arg(t)).intValue(), 49);
        EXPECT_EQ(store->objectForKey(QStringLiteral("p%1-49").arg(t)).intValue(), 49);
    }
}

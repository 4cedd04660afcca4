/*
 * Keeps each user's chat messages in a SQLite file of their own, and reads, marks and deletes them
 * there. Each read or change opens the file through openDatabase(), which first waits for the
 * writes queued for that file, then runs its SQL and closes the file when the handle goes out of
 * scope. Reads share select() and recordOfRow(), simple changes share write(), and inserts go
 * through insert(), which can make the table or replace a file whose layout refuses the row.
 * Incoming messages come by queueIncoming() and storeIncoming(), which records the refusing
 * histories so that a lasting failure is not logged for every message.
 */
#include "IMmessageDao.h"

#include "kit/db/Sqlite.h"
#include "kit/db/WriteQueue.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <QHash>
#include <QMutex>

namespace {

// The same column names stand in the schema check of openDatabase(), in the insert statement and
// in recordOfRow(); a column changed here must be changed in all of them.
const QString kCreateTable = QStringLiteral(
    "CREATE TABLE [im_msg_his] ([_id] INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, [content] NVARCHAR, "
    "[nickname] NVARCHAR, [headimg] NVARCHAR, [msg_from] NVARCHAR, [msg_to] NVARCHAR, [msg_time] TEXT, "
    "[msg_type] INTEGER, [content_type] INTEGER, [status] INTEGER, [other1] NVARCHAR, [other2] NVARCHAR, "
    "[other3] NVARCHAR, [other4] NVARCHAR, [other5] NVARCHAR)");

// The grouped lists stand for each sender with the sender's newest message: SQLite takes the
// bare columns of an aggregate query from the row that gives max(), and the key orders by time,
// then by arrival for messages of the same second.
const QString kNewest = QStringLiteral("max(msg_time || '#' || printf('%020d', _id)) as newest_key");

// Keeps null and empty apart: a null text is bound as NULL, an empty one as ''. As a search
// argument a null text therefore finds nothing, since "=" with NULL is not true for any row.
kit::Value text(const QString& s)
{
    return s.isNull() ? kit::Value::null() : kit::Value(s);
}

// Reads the cells by name, not by position, so the extra newest_key column of the grouped queries
// does no harm. A NULL text comes back as a null QString, which text() turns into NULL again on
// the next insert.
IMmessage recordOfRow(const kit::Value& row)
{
    auto textOf = [&](const char* column) {
        const kit::Value v = row[column];
        return v.isNothing() ? QString() : (v.isString() ? v.toString() : v.description());
    };
    IMmessage m;
    m.content = textOf("content");
    m.nickname = textOf("nickname");
    m.headimg = textOf("headimg");
    m.msg_from = textOf("msg_from");
    m.msg_to = textOf("msg_to");
    m.msg_time = textOf("msg_time");
    m.msg_type = row["msg_type"].intValue();
    m.content_type = row["content_type"].intValue();
    m.status = row["status"].intValue();
    m.other1 = textOf("other1");
    m.other2 = textOf("other2");
    m.other3 = textOf("other3");
    m.other4 = textOf("other4");
    m.other5 = textOf("other5");
    return m;
}

}  // namespace

// Turns a user name into a file name without letting two names share a file. "a/b" becomes
// "a%2Fb"; because "%" is escaped as well, the name "a%2Fb" becomes "a%252Fb" and stays distinct.
// A name such as ".." passes the loop unchanged and is rewritten after it to "%2E%2E".
QString IMmessageDao::escapedName(const QString& dboName)
{
    QString out;
    for (const QChar c : dboName) {
        const char16_t u = c.unicode();
        if (u == '%' || u == '/' || u == '\\' || u < 0x20 || u == 0x7f)
            out += QStringLiteral("%%1").arg(static_cast<int>(u), 2, 16, QLatin1Char('0')).toUpper();
        else
            out += c;
    }
    // "." and ".." alone would name the folder itself or its parent once a suffix is dropped.
    if (!out.isEmpty() && out.count(QLatin1Char('.')) == out.size())
        out.replace(QLatin1Char('.'), QStringLiteral("%2E"));
    return out;
}

QString IMmessageDao::databasePath(const QString& dboName)
{
    // Without this check an empty name would give the path of a file called ".db", shared by every
    // caller without a user name.
    if (dboName.isEmpty())
        return QString();
    return kit::Paths::documents() + QStringLiteral("/%1.db").arg(escapedName(dboName));
}

kit::WriteQueue& IMmessageDao::queue(const QString& dboName)
{
    // Named by the file, so that a test pointing the home elsewhere gets the queue of that file.
    return kit::WriteQueue::named(QStringLiteral("chat history ") + databasePath(dboName));
}

void IMmessageDao::queueIncoming(const IMmessage& message)
{
    // The lambda holds its own copy of the message, since the caller's object may be gone by the
    // time the job runs. A fresh object does for the job because the class keeps no state between
    // calls.
    queue(message.msg_to).async([message] { return IMmessageDao().storeIncoming(message); });
}

std::unique_ptr<kit::Sqlite> IMmessageDao::openDatabase(const QString& dboName) const
{
    return openDatabase(dboName, false);
}

// Returns null when the name is empty or the file does not open, so callers have to check before
// use. With quiet set nothing is warned here: storeIncoming() then does the reporting, once per
// failing history.
std::unique_ptr<kit::Sqlite> IMmessageDao::openDatabase(const QString& dboName, bool quiet) const
{
    // At once inside a job of this history's queue.
    queue(dboName).waitForWrites();
    const QString path = databasePath(dboName);
    kit::log(path);
    if (path.isEmpty()) {
        if (!quiet)
            kit::logWarning(QStringLiteral("Could not open db."));
        return nullptr;
    }
    kit::Paths::ensureDirectory(kit::Paths::documents());
    kit::Sqlite::Options options;
    // The opening itself stays silent because the warning below, governed by quiet, stands for it.
    options.openFailure = kit::SqliteReport::Quiet;
    // A history table of another layout would refuse every message: the opening check sets such
    // a file aside and starts a new one (the table itself comes with the first insert).
    options.schema = {
        {QStringLiteral("im_msg_his"),
         QStringLiteral("_id,content,nickname,headimg,msg_from,msg_to,msg_time,msg_type,content_type,status,other1,"
                        "other2,other3,other4,other5")
             .split(u','),
         QString(), true}};
    std::unique_ptr<kit::Sqlite> db = kit::Sqlite::open(path, options);
    if (!db && !quiet)
        kit::logWarning(QStringLiteral("Could not open db."));
    return db;
}

// Looks the table up in sqlite_master and creates it when the count is 0 or no row comes back.
// insert() calls this before each row, which is how a new, empty file gets its table.
bool IMmessageDao::ensureTable(kit::Sqlite& db, const QString& tableName, bool quiet) const
{
    const kit::ValueArray rows =
        db.query(QStringLiteral("select count(*) as 'count' from sqlite_master where type ='table' and name = ?"),
                 {text(tableName)}, quiet ? kit::SqliteReport::Quiet : kit::SqliteReport::Log);
    if (!rows.empty() && rows.front()["count"].intValue() != 0)
        return true;
    // The statement has no "if not exists", so it fails on a table that is already there; the
    // lookup above has to come first.
    if (!db.exec(kCreateTable, kit::SqliteReport::Quiet)) {
        if (!quiet)
            kit::logWarning(QStringLiteral("Err %1: %2").arg(db.lastErrorCode()).arg(db.lastErrorMessage()));
        return false;
    }
    return true;
}

bool IMmessageDao::isTableOK(const QString& tableName, const QString& dboName) const
{
    std::unique_ptr<kit::Sqlite> db = openDatabase(dboName);
    // A file that does not open also answers true, so true is no proof that the table exists.
    if (!db)
        return true;
    return ensureTable(*db, tableName, false);
}

// Runs one changing statement with its values bound, so a quote in a user name cannot break the
// SQL. True means that the statement ran, not that it touched a row. Unlike insert() it does not
// create the table, so on a file without one it logs the error and returns false.
bool IMmessageDao::write(const QString& dboName, const QString& sql, const std::vector<QString>& arguments) const
{
    std::unique_ptr<kit::Sqlite> db = openDatabase(dboName);
    if (!db)
        return false;
    kit::ValueArray bound;
    for (const QString& a : arguments)
        bound.push_back(text(a));
    if (!db->update(sql, bound, kit::SqliteReport::Quiet)) {
        kit::logWarning(QStringLiteral("Err %1: %2").arg(db->lastErrorCode()).arg(db->lastErrorMessage()));
        return false;
    }
    return true;
}

// An empty result can mean no match, no table yet or a file that did not open; callers cannot tell
// these apart. The db handle lives until the rows have been copied into records.
std::vector<IMmessage> IMmessageDao::select(const QString& dboName, const QString& sql,
                                            const std::vector<QString>& arguments) const
{
    std::vector<IMmessage> out;
    std::unique_ptr<kit::Sqlite> db = openDatabase(dboName);
    if (!db)
        return out;
    kit::ValueArray bound;
    for (const QString& a : arguments)
        bound.push_back(text(a));
    // A file without the table (nothing stored yet) reads as empty.
    for (const kit::Value& row : db->query(sql, bound, kit::SqliteReport::Quiet))
        out.push_back(recordOfRow(row));
    return out;
}

bool IMmessageDao::insertIMmessageWithDboName(const QString& dboName, const IMmessage& m) const
{
    QString failure;
    return insert(dboName, m, false, &failure);
}

// Example: the first attempt fails with a layout error, the file is set aside, and the second
// attempt opens a new file, makes the table and stores the row. With any other error the first
// attempt is the last. On false, *failure holds the reason, so the pointer must not be null.
bool IMmessageDao::insert(const QString& dboName, const IMmessage& m, bool quiet, QString* failure) const
{
    // A file whose table refuses the row in a way the opening check cannot see is set aside
    // once and the message stored in a new one; a file that cannot be written now is left alone.
    for (int attempt = 0; attempt < 2; ++attempt) {
        std::unique_ptr<kit::Sqlite> db = openDatabase(dboName, quiet);
        if (!db) {
            *failure = dboName.isEmpty() ? QStringLiteral("no user name") : QStringLiteral("the file cannot be opened");
            return false;
        }
        // The insert is skipped when the table could not be made, and the error read below is then
        // that of the create statement. The fourteen values follow the column list one for one;
        // _id is left out so that SQLite assigns it.
        const bool ok = ensureTable(*db, QStringLiteral("im_msg_his"), quiet) &&
            db->update(QStringLiteral("insert into im_msg_his (content,nickname,headimg,msg_from,msg_to,msg_time,"
                                      "msg_type,content_type,status,other1,other2,other3,other4,other5) values "
                                      "(?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                       {text(m.content), text(m.nickname), text(m.headimg), text(m.msg_from), text(m.msg_to),
                        text(m.msg_time), kit::Value(m.msg_type), kit::Value(m.content_type), kit::Value(m.status),
                        text(m.other1), text(m.other2), text(m.other3), text(m.other4), text(m.other5)},
                       kit::SqliteReport::Quiet);
        if (ok)
            return true;
        // The code and the text belong to the open connection, so they are taken before it is
        // closed.
        const int code = db->lastErrorCode();
        *failure = db->lastErrorMessage();
        if (!quiet && code != 0)
            kit::logWarning(QStringLiteral("Err %1: %2").arg(code).arg(*failure));
        // The file must be closed before setAside() moves it away.
        db.reset();
        // The order of the tests matters: setAside() runs only on the first attempt and only for a
        // layout error, so a full disk or a locked file does not cost the user the history.
        if (attempt > 0 || !kit::sqliteLayoutFailure(code) ||
            !kit::Sqlite::setAside(databasePath(dboName), QStringLiteral("it refuses messages: ") + *failure))
            return false;
    }
    return false;
}

namespace {

// The histories that refuse incoming messages, by file: what went wrong and how many messages
// were shown without being kept since.
struct Refusals {
    // Each history has a queue of its own, so storeIncoming() may run for two histories at the
    // same time; the lock guards the shared hash.
    QMutex mutex;
    // Keyed by file path; the value is the text of the first refusal and the number of messages
    // lost so far, that first one included.
    QHash<QString, std::pair<QString, qint64>> byPath;
};

Refusals& refusals()
{
    static Refusals r;
    return r;
}

}  // namespace

// Example: three messages in a row are refused. The first is logged and enters the hash with count
// 1, the next two raise it to 3 in silence, and the next message that is stored logs the 3 lost
// ones and removes the entry. A later failure then starts again with a full report.
bool IMmessageDao::storeIncoming(const IMmessage& m) const
{
    QString failure;
    // Done before the lock is taken, so slow file work for one history does not hold up another.
    const bool stored = insert(m.msg_to, m, true, &failure);
    const QString path = databasePath(m.msg_to);
    Refusals& r = refusals();
    QMutexLocker lock(&r.mutex);
    const auto it = r.byPath.find(path);
    if (stored) {
        if (it != r.byPath.end()) {
            kit::logWarning(QStringLiteral("IMmessageDao: %1 takes messages again; %2 received meanwhile were not kept")
                                .arg(path)
                                .arg(it->second));
            r.byPath.erase(it);
        }
        return true;
    }
    if (it == r.byPath.end()) {
        // All five texts go in with one arg() call, so a "%" sequence inside a path or an error
        // text is not taken for a place marker.
        kit::logWarning(
            QStringLiteral("IMmessageDao: cannot keep messages to \"%1\" in %2 (%3); the message from \"%4\" "
                           "at %5 is not kept, nor are the next ones until it can")
                .arg(m.msg_to, path, failure, m.msg_from, m.msg_time));
        r.byPath.insert(path, {failure, 1});
    } else {
        ++it->second;
    }
    return false;
}

std::vector<IMmessage> IMmessageDao::selectMsgsWithDboName(const QString& dboName, const QString& fromUser,
                                                           const QString& toUser) const
{
    // The four arguments name the pair once in each direction. Times have whole seconds, so _id
    // decides between messages of the same second.
    return select(dboName,
                  QStringLiteral("select * from im_msg_his where (msg_from = ? and msg_to=?) or (msg_from = ? and "
                                 "msg_to=?) order by msg_time asc, _id asc"),
                  {fromUser, toUser, toUser, fromUser});
}

std::vector<IMmessage> IMmessageDao::selectNewGroupMsgsWithDboName(const QString& dboName, const QString& toUser,
                                                                   const QString& time) const
{
    // Times are compared as text, which is right because "yyyy-MM-dd HH:mm:ss" has a fixed width
    // with the largest unit first. The comparison is strict: a message of exactly the given time
    // is left out.
    return select(
        dboName,
        QStringLiteral("select *, %1 from im_msg_his where msg_to=? and msg_time>? group by msg_from").arg(kNewest),
        {toUser, time});
}

std::vector<IMmessage> IMmessageDao::selectHistoryGroupMsgsWithDboName(const QString& dboName,
                                                                       const QString& toUser) const
{
    // No "order by" is given, so callers must not count on the order of the senders. kNewest
    // contains "%020d", so no second arg() may follow the one that inserts it.
    return select(dboName,
                  QStringLiteral("select *, %1 from im_msg_his where msg_to=? group by msg_from ").arg(kNewest),
                  {toUser});
}

std::vector<IMmessage> IMmessageDao::selectMsgsLikedWithDboName(const QString& dboName, const QString& fromUser,
                                                                const QString& toUser) const
{
    // "shop" becomes "%shop%" and finds "MyShop12". An empty search text becomes "%%", which
    // matches every sender that is not NULL.
    const QString pattern = QStringLiteral("%") + fromUser + QStringLiteral("%");
    return select(dboName,
                  QStringLiteral("select *, %1 from im_msg_his where msg_from like ? and msg_to=? group by msg_from ")
                      .arg(kNewest),
                  {pattern, toUser});
}

qint32 IMmessageDao::selectNoReadedMsgsWithDboName(const QString& dboName, const QString& toUser) const
{
    // Loads the unread rows and counts them; a history that cannot be opened counts as 0.
    return static_cast<qint32>(
        select(dboName, QStringLiteral("select * from im_msg_his where msg_to=? and status=1 "), {toUser}).size());
}

bool IMmessageDao::updateMsgsReadedWithWithDboName(const QString& dboName, const QString& fromUser,
                                                   const QString& toUser) const
{
    // Only messages from fromUser to toUser are marked as read; the opposite direction keeps its
    // status.
    return write(dboName, QStringLiteral("update im_msg_his set status=0 where msg_from = ? and msg_to=?"),
                 {fromUser, toUser});
}

// A record carries no _id, so the row is found by sender, recipient, time and text. If the same
// text was sent twice within one second, max(_id) picks the later copy only.
bool IMmessageDao::markNotSentWithDboName(const QString& dboName, const IMmessage& m, const QString& mark) const
{
    std::unique_ptr<kit::Sqlite> db = openDatabase(dboName);
    if (!db)
        return false;
    const bool ok = db->update(
        QStringLiteral("update im_msg_his set other1=? where _id = (select max(_id) from im_msg_his where msg_from=? "
                       "and msg_to=? and msg_time=? and content=?)"),
        {text(mark), text(m.msg_from), text(m.msg_to), text(m.msg_time), text(m.content)}, kit::SqliteReport::Quiet);
    if (!ok)
        kit::logWarning(QStringLiteral("Err %1: %2").arg(db->lastErrorCode()).arg(db->lastErrorMessage()));
    // With no matching row the inner select gives NULL, the update succeeds without a change, and
    // changes() is 0. That count belongs to this connection, which is why write(), closing its
    // own, is not used here.
    return ok && db->changes() > 0;
}

bool IMmessageDao::deleteMsgsWithDboName(const QString& dboName, const QString& fromUser, const QString& toUser) const
{
    return write(
        dboName,
        QStringLiteral("delete from im_msg_his where (msg_from = ? and msg_to=?) or (msg_from = ? and msg_to=?)"),
        {fromUser, toUser, toUser, fromUser});
}

bool IMmessageDao::deleteIMmessageAllWithDboName(const QString& dboName) const
{
    // Removes the rows but keeps the file and its table. With AUTOINCREMENT the numbering goes on
    // from the old highest _id, so later messages still sort by arrival.
    return write(dboName, QStringLiteral("delete from im_msg_his"), {});
}

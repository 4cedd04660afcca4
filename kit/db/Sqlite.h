#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace kit {

// Who tells the console about a failed call: this layer (one line with the path, the statement
// and SQLite's message), or the caller, which has a line of its own and reads lastErrorCode() /
// lastErrorMessage(). Either way a failure is logged once.
enum class SqliteReport { Log, Quiet };

class SqliteStatement;

// Whether a failure code says the file's tables cannot take the statement (a table or column of
// another layout, a constraint of a foreign table), as opposed to a file that cannot be written
// now (read-only, full, locked) or cannot be read at all.
bool sqliteLayoutFailure(int code);

// A table a store expects to find in its file. Opening checks every declared table: a table that
// lacks one of its columns (extra columns are fine), a required table that is missing, or a name
// that another kind of object holds (a view, an index, a trigger: the table could never be made
// there, so every write to it would fail) means the file is not the store's, and it is set aside
// and made anew like a damaged one.
struct SqliteTable {
    QString name;
    QStringList columns;
    // Makes the table when it is missing (run at opening; "CREATE TABLE IF NOT EXISTS", as two
    // openings may race). Without it the table comes with the file (a template) or, when
    // `optional`, with the store's first write to it.
    QString create;
    bool optional = false;
};

// Copies the template database at `from` to `to` atomically: the bytes go to a temporary file
// beside `to`, which is flushed and renamed into place, so a crash mid-copy never leaves a
// truncated database for the next opening. Made for Options::createMissing, which runs inside an
// opening; the stores that start from a template open their files off the main thread only. False,
// with the reason in `error`, when it cannot (`to` is then left as it was).
bool copyDatabaseTemplate(const QString& from, const QString& to, QString* error);

// One connection to an SQLite file, over SQLiteCpp. Values are always bound to "?" parameters in
// order, never spliced into statement text. No exception leaves this class: a failure becomes
// false, an empty list or nothing, and its code and message stay readable until the next call.
//
// Opening checks the file: a file that is not a database, or that fails SQLite's quick_check
// the first time this process opens it, is renamed aside ("<path>.corrupt-<ms>", with its
// journal) and a new one is made in its place through Options::createMissing, with a log line.
// A statement that meets a damaged page marks the file for the same check at its next opening.
// A file that lacks what Options::schema declares is set aside and made anew the same way (one
// without any table, such as an empty file, is simply made anew: there is nothing to keep). When
// the new file fails the check too (a template without the tables), it is left as it is for the
// rest of the process, with one log line, instead of being set aside at every opening.
//
// A connection belongs to the thread that uses it; several connections to one file (from
// several threads) wait for each other up to the busy time-out.
class Sqlite {
public:
    struct Options {
        int busyTimeoutMs = 5000;
        bool readOnly = false;
        // Makes the file when there is none at the path: on first use, and after a damaged file
        // was set aside (a template copy goes here). Without it SQLite starts an empty database.
        std::function<void(const QString& path)> createMissing;
        SqliteReport openFailure = SqliteReport::Log;
        // The tables the store expects; checked at every opening (one query). Nothing is checked
        // or made for a read-only connection.
        std::vector<SqliteTable> schema;
    };

    // Nothing when the file cannot be opened.
    static std::unique_ptr<Sqlite> open(const QString& path, const Options& options);
    static std::unique_ptr<Sqlite> open(const QString& path) { return open(path, Options()); }
    ~Sqlite();
    Sqlite(const Sqlite&) = delete;
    Sqlite& operator=(const Sqlite&) = delete;

    const QString& path() const { return path_; }

    // One or more statements without parameters or rows.
    bool exec(const QString& sql, SqliteReport report = SqliteReport::Log);
    // One statement with the arguments bound in order (absent and null bind NULL).
    bool update(const QString& sql, const ValueArray& arguments = {}, SqliteReport report = SqliteReport::Log);
    // Every row of one query, each a dictionary keyed by column name (see SqliteStatement::row).
    // Empty when nothing matched or the query failed (lastErrorCode() tells them apart).
    ValueArray query(const QString& sql, const ValueArray& arguments = {}, SqliteReport report = SqliteReport::Log);
    // A prepared statement, or nothing when the text does not compile. It must not outlive
    // this connection.
    std::unique_ptr<SqliteStatement> prepare(const QString& sql, SqliteReport report = SqliteReport::Log);

    // The result of the last call: 0 / "not an error" after a success.
    int lastErrorCode() const { return lastErrorCode_; }
    QString lastErrorMessage() const { return lastErrorMessage_; }
    bool hadError() const { return lastErrorCode_ != 0; }
    qint64 lastInsertRowId() const;
    int changes() const;

    // BEGIN IMMEDIATE: a writer takes the file's write lock at the start, so two writers queue
    // up (within the busy time-out) instead of failing each other at commit.
    bool beginTransaction();
    bool commit();
    bool rollback();
    bool inTransaction() const;

    // The column names of a table, in order; empty when there is no such table.
    QStringList columnsOfTable(const QString& table);

    // Sets the file at `path` aside as damaged ("<path>.corrupt-<ms>", with its journals), with a
    // log line giving `reason`, so that the next opening makes it anew. For a store that finds
    // its file cannot take a write for a reason the opening check does not see. Connections to
    // the file must be closed first. False when it cannot be moved.
    static bool setAside(const QString& path, const QString& reason);

    // Forgets which files this process has checked, so that the next opening of each checks
    // it again (tests that damage a file behind an open store).
    static void forgetCheckedFiles();

private:
    friend class SqliteStatement;

    Sqlite(QString path, std::unique_ptr<SQLite::Database> db);
    void succeeded();
    void failed(int code, const QString& message, const QString& what, SqliteReport report);

    QString path_;
    std::unique_ptr<SQLite::Database> db_;
    int lastErrorCode_ = 0;
    QString lastErrorMessage_ = QStringLiteral("not an error");
};

// A compiled statement of one connection: bind, step through rows, read columns.
class SqliteStatement {
public:
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Resets the statement and binds the arguments in order; false when their number is not
    // the number of parameters.
    bool bind(const ValueArray& arguments);
    // True while a row is ready; false at the end and on failure (failed() tells them apart).
    bool step();
    bool failed() const { return failed_; }
    // Runs to the end, for statements without rows.
    bool execute();
    // Readies the statement for another run; the values bound stay until bound again.
    void reset();

    // The fast way to run one statement for many rows of texts: after reset(), bind every
    // parameter with bindText (0-based, in any order), then execute(). A text binds as bind()
    // binds a text value (its UTF-8 bytes, a null text NULL), but into buffers this statement
    // keeps and reuses, without a Value or a copy per value. A parameter not bound again keeps
    // its last value. False, with the failure recorded, when there is no such parameter.
    int parameterCount() const;
    bool bindText(int index, const QString& text);

    int columnCount() const;
    QString columnName(int index) const;
    // By storage class: integer, double, text, or JSON null for NULL (a blob reads as text).
    Value column(int index) const;
    // As text (numbers in decimal), a null text for NULL.
    QString text(int index) const;
    qint64 integer(int index) const;
    bool isNull(int index) const;
    // The current row as a dictionary keyed by column name.
    Value row() const;

private:
    friend class Sqlite;
    SqliteStatement(Sqlite& db, std::unique_ptr<SQLite::Statement> statement, SqliteReport report);
    bool validColumn(int index) const;
    QString described() const;
    // A failure SQLiteCpp threw: the statement fails and the connection reports it (its code, or
    // SQLITE_ERROR for anything else thrown).
    void failedWith(const std::exception& e);

    Sqlite& db_;
    // The UTF-8 of the texts bindText bound, one per parameter; SQLite reads them in place, so
    // they are declared before the statement and outlive it.
    std::vector<std::string> texts_;
    std::unique_ptr<SQLite::Statement> statement_;
    SqliteReport report_;
    bool failed_ = false;
    bool hasRow_ = false;
};

// A write transaction that rolls back unless committed (a failure in the middle leaves the file
// as it was).
class SqliteTransaction {
public:
    explicit SqliteTransaction(Sqlite& db) : db_(db), active_(db.beginTransaction()) {}
    ~SqliteTransaction()
    {
        if (active_)
            db_.rollback();
    }
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool isActive() const { return active_; }
    // On failure the transaction stays open (the caller can read the error) and is rolled back
    // when this object goes.
    bool commit()
    {
        if (!active_ || !db_.commit())
            return false;
        active_ = false;
        return true;
    }

private:
    Sqlite& db_;
    bool active_;
};

}  // namespace kit

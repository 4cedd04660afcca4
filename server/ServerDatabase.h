#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <string_view>

namespace SQLite {
class Database;
class Statement;
}  // namespace SQLite

namespace quvan::server {

class KeptStatements;

// One use of a statement kept prepared by its database (ServerDatabase::prepared): it comes with
// no row and no values bound, and goes back reset and cleared when this handle ends, so no read
// stays open past its use.
class PreparedStatement {
public:
    ~PreparedStatement();
    PreparedStatement(const PreparedStatement&) = delete;
    PreparedStatement& operator=(const PreparedStatement&) = delete;

    SQLite::Statement& operator*() const { return *statement_; }
    SQLite::Statement* operator->() const { return statement_; }

private:
    friend class ServerDatabase;
    PreparedStatement(SQLite::Statement* kept, bool* inUse);
    explicit PreparedStatement(std::unique_ptr<SQLite::Statement> own);

    SQLite::Statement* statement_;
    bool* inUse_ = nullptr;  // the kept statement's flag; null for one of its own
    std::unique_ptr<SQLite::Statement> own_;
};

// The server's one SQLite database, "<data folder>/quvan.db": opened once for the life of the
// process, its schema applied and, on first start, seeded. A file seeded under another schema
// version (Schema::kVersion) is converted in place when the schema can (Schema::upgrade), else
// moved aside ("quvan.db.layout-<version>") and the folder seeded anew, its pictures too. Passwords an older server
// kept as the app sends them are stored hashed (UserTable::upgradePasswords).
class ServerDatabase {
public:
    static constexpr const char* kFileName = "quvan.db";
    // Statement texts kept prepared at most; the list filters can combine into many texts.
    static constexpr std::size_t kMaxKeptStatements = 512;

    // Nothing (and the reason in `error`) when the file cannot be opened, created or seeded. With
    // a template folder (makeTemplate) whose database is of this schema and seed, a data folder
    // without a database starts from a copy of it moved to the present (Seeder::shift) and seeds
    // only what the template lacks (the pictures); else it is seeded as usual.
    static std::unique_ptr<ServerDatabase> open(const QString& dataDirectory, std::uint64_t seed, QString* error,
                                                const QString& templateDirectory = QString());
    // Seeds the database of `directory` anew (written beside, then put in place of an older one),
    // without pictures, to be copied by open(). False with the reason in `error`.
    static bool makeTemplate(const QString& directory, std::uint64_t seed, QString* error);
    ~ServerDatabase();

    SQLite::Database& sql() { return *db_; }
    QString path() const { return path_; }
    // The seed modules that ran in this start (empty when the data came from an earlier one).
    QStringList seededNow() const { return seededNow_; }
    // The template the data came from in this start and how many seconds it was moved, if it did.
    QString copiedFrom() const { return copiedFrom_; }
    qint64 shiftedBy() const { return shiftedBy_; }
    // Where a file seeded for another version of the schema was moved in this start, if one was.
    QString setAside() const { return setAside_; }
    // The schema version the data was converted from in this start (0 when it was not).
    int upgradedFrom() const { return upgradedFrom_; }
    // The accounts whose passwords were brought to the stored form in this start.
    int upgradedPasswords() const { return upgradedPasswords_; }

    // A statement of `db` for this text. Preparing costs more than running most of the server's
    // queries, and requests run the same few texts over and over: for a ServerDatabase's
    // connection the statement is prepared once and kept. Any other connection (a test's own
    // database) and a text already in use further up the call get a statement of their own.
    static PreparedStatement prepared(SQLite::Database& db, std::string_view sql);

private:
    ServerDatabase();
    std::unique_ptr<SQLite::Database> db_;
    std::unique_ptr<KeptStatements> kept_;  // after db_: its statements end before the connection
    QString path_;
    QStringList seededNow_;
    QString setAside_;
    QString copiedFrom_;
    qint64 shiftedBy_ = 0;
    int upgradedPasswords_ = 0;
    int upgradedFrom_ = 0;
};

}  // namespace quvan::server

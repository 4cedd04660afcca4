#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace SQLite {
class Database;
}

namespace quvan::server {

// The server's one SQLite database, "<data folder>/quvan.db": opened once for the life of the
// process, its schema applied and, on first start, seeded.
class ServerDatabase {
public:
    static constexpr const char* kFileName = "quvan.db";

    // Nothing (and the reason in `error`) when the file cannot be opened, created or seeded.
    static std::unique_ptr<ServerDatabase> open(const QString& dataDirectory, std::uint64_t seed, QString* error);
    ~ServerDatabase();

    SQLite::Database& sql() { return *db_; }
    QString path() const { return path_; }
    // The seed modules that ran in this start (empty when the data came from an earlier one).
    QStringList seededNow() const { return seededNow_; }

private:
    ServerDatabase() = default;
    std::unique_ptr<SQLite::Database> db_;
    QString path_;
    QStringList seededNow_;
};

}  // namespace quvan::server

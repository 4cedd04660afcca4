#include "ServerDatabase.h"

#include "ServerTime.h"
#include "data/Schema.h"
#include "data/Seeder.h"

#include <SQLiteCpp/Database.h>

#include <QDir>

#include <exception>

namespace quvan::server {

ServerDatabase::~ServerDatabase() = default;

std::unique_ptr<ServerDatabase> ServerDatabase::open(const QString& dataDirectory, std::uint64_t seed, QString* error)
{
    std::unique_ptr<ServerDatabase> database(new ServerDatabase());
    database->path_ = QDir(dataDirectory).filePath(QString::fromLatin1(kFileName));
    try {
        database->db_ = std::make_unique<SQLite::Database>(database->path_.toStdString(),
                                                           SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
        SQLite::Database& db = *database->db_;
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA synchronous = NORMAL");
        db.exec("PRAGMA foreign_keys = ON");
        Schema::apply(db);
        database->seededNow_ = Seeder::standard(seed, dataDirectory).run(db, ServerTime::now());
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(database->path_, QString::fromUtf8(e.what()));
        return nullptr;
    }
    return database;
}

}  // namespace quvan::server

#include "ServerDatabase.h"

#include "ServerKeys.h"
#include "ServerTime.h"
#include "UserTable.h"
#include "data/PictureSeed.h"
#include "data/Schema.h"
#include "data/Seeder.h"

#include <SQLiteCpp/Backup.h>
#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace quvan::server {

namespace {

struct TextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>()(text); }
};

}  // namespace

// The statements kept prepared for one connection, by their text. Like the connection itself,
// they are used from the one thread the server runs its requests on.
class KeptStatements {
public:
    struct Kept {
        std::unique_ptr<SQLite::Statement> statement;
        bool inUse = false;
    };
    std::unordered_map<std::string, Kept, TextHash, std::equal_to<>> byText;
};

namespace {

// The connections whose statements are kept, for prepared(), which routes reach with the bare
// connection only.
std::mutex registryMutex;
std::unordered_map<const SQLite::Database*, KeptStatements*>& registry()
{
    static std::unordered_map<const SQLite::Database*, KeptStatements*> connections;
    return connections;
}

}  // namespace

PreparedStatement::PreparedStatement(SQLite::Statement* kept, bool* inUse) : statement_(kept), inUse_(inUse) {}

PreparedStatement::PreparedStatement(std::unique_ptr<SQLite::Statement> own)
    : statement_(own.get()), own_(std::move(own))
{
}

PreparedStatement::~PreparedStatement()
{
    if (!inUse_)
        return;
    // A failed step leaves its error for reset to report again; it was reported when it happened.
    statement_->tryReset();
    try {
        statement_->clearBindings();  // cannot fail, but is declared as throwing
    } catch (const std::exception&) {
    }
    *inUse_ = false;
}

ServerDatabase::ServerDatabase() = default;

ServerDatabase::~ServerDatabase()
{
    std::lock_guard lock(registryMutex);
    registry().erase(db_.get());
}

PreparedStatement ServerDatabase::prepared(SQLite::Database& db, std::string_view sql)
{
    KeptStatements* kept = nullptr;
    {
        std::lock_guard lock(registryMutex);
        const auto found = registry().find(&db);
        if (found != registry().end())
            kept = found->second;
    }
    if (kept) {
        auto it = kept->byText.find(sql);
        if (it == kept->byText.end() && kept->byText.size() < kMaxKeptStatements) {
            auto statement = std::make_unique<SQLite::Statement>(db, std::string(sql));
            it = kept->byText.emplace(std::string(sql), KeptStatements::Kept{std::move(statement), false}).first;
        }
        if (it != kept->byText.end() && !it->second.inUse) {
            it->second.inUse = true;
            return PreparedStatement(it->second.statement.get(), &it->second.inUse);
        }
    }
    return PreparedStatement(std::make_unique<SQLite::Statement>(db, std::string(sql)));
}

namespace {

// The schema version of the file at `path`: 0 for a new or empty file.
int versionOf(const QString& path)
{
    if (!QFileInfo::exists(path))
        return 0;
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READONLY, 5000);
    if (!db.tableExists("seed_modules"))
        return 0;
    return db.execAndGet("PRAGMA user_version").getInt();
}

// Puts a copy of the template's database at `path` (written beside, then renamed), when the
// template holds a seed of this schema and seed; false, leaving `path` alone, when it does not.
bool copyTemplate(const QString& templateDirectory, const QString& path, std::uint64_t seed)
{
    const QString from = QDir(templateDirectory).filePath(QString::fromLatin1(ServerDatabase::kFileName));
    if (versionOf(from) != Schema::kVersion)
        return false;
    SQLite::Database source(from.toStdString(), SQLite::OPEN_READONLY, 5000);
    SQLite::Statement seeds(source, "SELECT count(*), total(seed != ?) FROM seed_modules");
    seeds.bind(1, static_cast<int64_t>(seed));
    if (!seeds.executeStep() || seeds.getColumn(0).getInt64() == 0 || seeds.getColumn(1).getDouble() != 0)
        return false;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    {
        SQLite::Database copy(part.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        SQLite::Backup(copy, source).executeStep();
        // Keys are the data folder's own: a copy makes its own on first use.
        ServerKeys::forgetAll(copy);
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        throw std::runtime_error("cannot put the template's copy in place at " + path.toStdString());
    }
    return true;
}

}  // namespace

bool ServerDatabase::makeTemplate(const QString& directory, std::uint64_t seed, QString* error)
{
    const QString path = QDir(directory).filePath(QString::fromLatin1(kFileName));
    const QString part = path + QStringLiteral(".part");
    try {
        if (!QDir().mkpath(directory))
            throw std::runtime_error("cannot create the folder");
        QFile::remove(part);
        {
            SQLite::Database db(part.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
            db.exec("PRAGMA foreign_keys = ON");
            Schema::apply(db);
            Seeder::standard(seed).run(db, ServerTime::now());
            Schema::apply(db);
        }
        for (const char* suffix : {"-wal", "-shm"})
            QFile::remove(path + QLatin1String(suffix));
        QFile::remove(path);
        if (!QFile::rename(part, path))
            throw std::runtime_error("cannot put it in place");
    } catch (const std::exception& e) {
        QFile::remove(part);
        if (error)
            *error = QStringLiteral("cannot make the template %1: %2").arg(path, QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

std::unique_ptr<ServerDatabase> ServerDatabase::open(const QString& dataDirectory, std::uint64_t seed, QString* error,
                                                     const QString& templateDirectory)
{
    std::unique_ptr<ServerDatabase> database(new ServerDatabase());
    database->path_ = QDir(dataDirectory).filePath(QString::fromLatin1(kFileName));
    try {
        // Data seeded for another layout of the tables would not fit this server's statements:
        // unless the schema converts it, it is kept beside, and the folder seeded anew.
        const int version = versionOf(database->path_);
        if (version != 0 && version != Schema::kVersion && !Schema::upgrades(version)) {
            const QString aside = database->path_ + QStringLiteral(".layout-%1").arg(version);
            for (const char* suffix : {"", "-wal", "-shm"}) {
                const QString from = database->path_ + QLatin1String(suffix);
                QFile::remove(aside + QLatin1String(suffix));
                if (QFileInfo::exists(from) && !QFile::rename(from, aside + QLatin1String(suffix)))
                    throw std::runtime_error("cannot set aside " + from.toStdString());
            }
            database->setAside_ = aside;
            // The pictures go too, drawn anew for the new data by the picture seed.
            QDir(PictureSeed::folderIn(dataDirectory)).removeRecursively();
        }
        if (!templateDirectory.isEmpty() && !QFileInfo::exists(database->path_) &&
            copyTemplate(templateDirectory, database->path_, seed))
            database->copiedFrom_ = templateDirectory;
        database->db_ = std::make_unique<SQLite::Database>(database->path_.toStdString(),
                                                           SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, 5000);
        SQLite::Database& db = *database->db_;
        db.exec("PRAGMA journal_mode = WAL");
        db.exec("PRAGMA synchronous = NORMAL");
        // Every request rolls its session code, writing the same few pages again; checkpointing
        // every 10000 pages instead of 1000 copies and syncs them back a tenth as often.
        db.exec("PRAGMA wal_autocheckpoint = 10000");
        db.exec("PRAGMA foreign_keys = ON");
        if (Schema::upgrades(version)) {
            Schema::upgrade(db, version);
            database->upgradedFrom_ = version;
        }
        Schema::apply(db);
        const Seeder seeder = Seeder::standard(seed, dataDirectory);
        if (!database->copiedFrom_.isEmpty()) {
            const qint64 now = ServerTime::now();
            database->shiftedBy_ = now - db.execAndGet("SELECT max(seeded_at) FROM seed_modules").getInt64();
            seeder.shift(db, database->shiftedBy_);
        }
        database->seededNow_ = seeder.run(db, ServerTime::now());
        if (!database->seededNow_.isEmpty())
            Schema::apply(db);  // the indexes over the tables the seed has just made
        database->upgradedPasswords_ = UserTable::upgradePasswords(db);
    } catch (const std::exception& e) {
        if (error)
            *error = QStringLiteral("cannot open %1: %2").arg(database->path_, QString::fromUtf8(e.what()));
        return nullptr;
    }
    database->kept_ = std::make_unique<KeptStatements>();
    std::lock_guard lock(registryMutex);
    registry()[database->db_.get()] = database->kept_.get();
    return database;
}

}  // namespace quvan::server

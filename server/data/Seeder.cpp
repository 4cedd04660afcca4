#include "Seeder.h"

#include "AdviserSeed.h"
#include "BusSeed.h"
#include "CitySeed.h"
#include "ComparisonSeed.h"
#include "CommentSeed.h"
#include "ContentSeed.h"
#include "GeoSeed.h"
#include "HousekeeperSeed.h"
#include "KeeperSeed.h"
#include "MapPlaceSeed.h"
#include "NewsSeed.h"
#include "OfferSeed.h"
#include "ProjectPageSeed.h"
#include "OrderSeed.h"
#include "PictureSeed.h"
#include "ProjectSeed.h"
#include "RedPacketSeed.h"
#include "ReferralSeed.h"
#include "UnitTypeVarietySeed.h"
#include "RoomShowcaseSeed.h"
#include "UserSeed.h"
#include "WalletSeed.h"
#include "server/ServerTime.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QDateTime>

#include <set>
#include <stdexcept>
#include <string>
#include <utility>

namespace quvan::server {

Seeder::Seeder(std::uint64_t seed) : seed_(seed) {}
Seeder::~Seeder() = default;
Seeder::Seeder(Seeder&&) noexcept = default;
Seeder& Seeder::operator=(Seeder&&) noexcept = default;

Seeder Seeder::standard(std::uint64_t seed, const QString& dataDirectory)
{
    Seeder seeder(seed);
    // First, so that the modules after it can name pictures that exist.
    if (!dataDirectory.isEmpty())
        seeder.add(std::make_unique<PictureSeed>(dataDirectory));
    seeder.add(std::make_unique<CitySeed>());
    seeder.add(std::make_unique<GeoSeed>());
    seeder.add(std::make_unique<UserSeed>());
    seeder.add(std::make_unique<AdviserSeed>());
    seeder.add(std::make_unique<HousekeeperSeed>());
    seeder.add(std::make_unique<ProjectSeed>());
    seeder.add(std::make_unique<CommentSeed>());
    seeder.add(std::make_unique<RoomShowcaseSeed>());
    seeder.add(std::make_unique<KeeperSeed>());
    seeder.add(std::make_unique<RedPacketSeed>());
    seeder.add(std::make_unique<ReferralSeed>());
    seeder.add(std::make_unique<BusSeed>());
    seeder.add(std::make_unique<NewsSeed>());
    seeder.add(std::make_unique<ContentSeed>());
    seeder.add(std::make_unique<OfferSeed>());
    seeder.add(std::make_unique<ProjectPageSeed>());
    seeder.add(std::make_unique<OrderSeed>());
    seeder.add(std::make_unique<WalletSeed>());
    seeder.add(std::make_unique<ComparisonSeed>());
    // The map's places near the projects, under their final names.
    seeder.add(std::make_unique<MapPlaceSeed>());
    // Last: it changes one project the modules above have finished with.
    seeder.add(std::make_unique<UnitTypeVarietySeed>());
    return seeder;
}

void Seeder::add(std::unique_ptr<SeedModule> module)
{
    modules_.push_back(std::move(module));
}

namespace {

// Foreign keys switched off for the life of this object on a connection that has them on, and on
// again after. A row's references checked as it goes in cost more than the row itself (a read of
// each parent table per row, which the room tables have by the hundred thousand); the seed checks
// a module's references in one pass instead (expectReferencesHold).
class ReferencesCheckedAfter {
public:
    explicit ReferencesCheckedAfter(SQLite::Database& db)
        : db_(db), wereOn_(db.execAndGet("PRAGMA foreign_keys").getInt() != 0)
    {
        if (wereOn_)
            db_.exec("PRAGMA foreign_keys = OFF");
    }
    ~ReferencesCheckedAfter()
    {
        try {
            if (wereOn_)
                db_.exec("PRAGMA foreign_keys = ON");
        } catch (const std::exception&) {
            // Outside a transaction the pragma does not fail; a destructor must not throw.
        }
    }
    ReferencesCheckedAfter(const ReferencesCheckedAfter&) = delete;
    ReferencesCheckedAfter& operator=(const ReferencesCheckedAfter&) = delete;

    // Throws, naming the first, when a row refers to one that is not there, as the insert that
    // wrote it would have with the keys on.
    void expectReferencesHold(const QString& module) const
    {
        if (!wereOn_)
            return;
        SQLite::Statement broken(db_, "PRAGMA foreign_key_check");
        if (broken.executeStep())
            throw std::runtime_error("seed module " + module.toStdString() + ": a row of " +
                                     broken.getColumn(0).getString() + " refers to a missing row of " +
                                     broken.getColumn(2).getString());
    }

private:
    SQLite::Database& db_;
    bool wereOn_;
};

// The Beijing day of a moment, as the modules count days from the moment of seeding.
QDate beijingDay(qint64 secondsSince1970)
{
    return QDateTime::fromSecsSinceEpoch(secondsSince1970 + ServerTime::kBeijingOffsetSeconds, Qt::UTC).date();
}

std::string quoted(const char* name)
{
    return '"' + std::string(name) + '"';
}

// Moves one column's values: by `seconds`, or its texts by `days` or `months` (SQLite's date
// functions, which read and write these texts; a value they cannot read stays as it is).
void shiftColumn(SQLite::Database& db, const TimeColumn& time, qint64 seconds, qint64 days, int months)
{
    const std::string table = quoted(time.table);
    const std::string column = quoted(time.column);
    // The text as it was, once marked (below).
    const std::string text = "substr(" + column + ", 2)";
    std::string moved;
    QString by = QStringLiteral("%1 days").arg(days);
    qint64 amount = days;
    switch (time.form) {
    case TimeForm::Seconds: {
        SQLite::Statement move(db, "UPDATE " + table + " SET " + column + " = " + column + " + ?");
        move.bind(1, static_cast<int64_t>(seconds));
        move.exec();
        return;
    }
    case TimeForm::DayText: moved = "date(" + text + ", ?1)"; break;
    case TimeForm::DayTimeText: moved = "datetime(" + text + ", ?1)"; break;
    case TimeForm::DayRangeText:
        moved = "date(substr(" + text + ", 1, 10), ?1) || ' 至 ' || date(substr(" + text + ", -10), ?1)";
        break;
    case TimeForm::MonthText:
        moved = "strftime('%Y-%m', " + text + " || '-01', ?1)";
        by = QStringLiteral("%1 months").arg(months);
        amount = months;
        break;
    }
    if (amount == 0)
        return;
    // A text may be part of a key (a project's price months): every value is marked first, so
    // that no moved value meets one not yet moved.
    db.exec("UPDATE " + table + " SET " + column + " = '~' || " + column);
    SQLite::Statement move(db, "UPDATE " + table + " SET " + column + " = coalesce(" + moved + ", " + text + ")");
    Sql::bind(move, 1, by);
    move.exec();
}

}  // namespace

QStringList Seeder::run(SQLite::Database& db, qint64 now) const
{
    QStringList seeded;
    const SeedRandom root(seed_);
    const ReferencesCheckedAfter references(db);
    for (const auto& module : modules_) {
        const QString name = module->name();
        SQLite::Statement done(db, "SELECT 1 FROM seed_modules WHERE name = ?");
        Sql::bind(done, 1, name);
        if (done.executeStep())
            continue;
        SQLite::Transaction transaction(db);
        SeedContext context{db, root.derive(name), now};
        module->seed(context);
        references.expectReferencesHold(name);
        SQLite::Statement record(db, "INSERT INTO seed_modules (name, seed, seeded_at) VALUES (?, ?, ?)");
        Sql::bind(record, 1, name);
        record.bind(2, static_cast<int64_t>(seed_));
        record.bind(3, static_cast<int64_t>(now));
        record.exec();
        transaction.commit();
        seeded << name;
    }
    return seeded;
}

void Seeder::shift(SQLite::Database& db, qint64 seconds) const
{
    SQLite::Transaction transaction(db);
    std::set<std::pair<std::string, std::string>> moved;
    for (const auto& module : modules_) {
        const QString name = module->name();
        SQLite::Statement recorded(db, "SELECT seeded_at FROM seed_modules WHERE name = ?");
        Sql::bind(recorded, 1, name);
        if (!recorded.executeStep())
            continue;
        const qint64 from = recorded.getColumn(0).getInt64();
        const QDate fromDay = beijingDay(from);
        const QDate toDay = beijingDay(from + seconds);
        const qint64 days = fromDay.daysTo(toDay);
        const int months = (toDay.year() - fromDay.year()) * 12 + toDay.month() - fromDay.month();
        for (const TimeColumn& time : module->timeColumns()) {
            if (moved.insert({time.table, time.column}).second)
                shiftColumn(db, time, seconds, days, months);
        }
        SQLite::Statement record(db, "UPDATE seed_modules SET seeded_at = ? WHERE name = ?");
        record.bind(1, static_cast<int64_t>(from + seconds));
        Sql::bind(record, 2, name);
        record.exec();
    }
    transaction.commit();
}

}  // namespace quvan::server

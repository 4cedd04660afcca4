/*
 * Fills the offer tables with coupons, group purchases, flash sales and queue bookings placed
 * around one moment, the seeding epoch. The projects are read into memory in `hid` order, and each
 * passes through OfferWriter with a generator derived from its `hid`, whose draws decide which
 * offers it gets; the span helpers then set start and end before or after the epoch. The tables
 * must exist before the writer is built, because its constructor prepares the inserts, and the
 * flash sales also need rooms and buildings. The project tags come last, since they are computed
 * from the rows just written.
 */
#include "OfferSeed.h"

#include "kit/foundation/Money.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cmath>

namespace quvan::server {

namespace {

// The project columns that decide which offers a project gets and what they show. `averageprice`
// is in yuan although the table stores cents; the writer tests it for being above zero and does
// not calculate with it.
struct OfferedProject {
    qint64 hid;
    int htype;
    int state;  // 1 on sale, 2 not yet opened
    QString name;
    int averageprice;
    QString imgurl;
};

enum class Phase { Upcoming, Running, Ended };

// One roll of ten picks the phase: 0 and 1 give Upcoming, 2 to 7 Running, 8 and 9 Ended, so about
// 20, 60 and 20 percent.
Phase drawPhase(SeedRandom& r)
{
    const auto roll = r.below(10);
    return roll < 2 ? Phase::Upcoming : (roll < 8 ? Phase::Running : Phase::Ended);
}

// Start and end of an offer lasting between `minDays` and `maxDays` days, in its phase.
std::pair<qint64, qint64> daySpan(Phase phase, qint64 epoch, int minDays, int maxDays, SeedRandom& r)
{
    // `minDays` must be at least 2, otherwise the Running case below has no whole day to draw
    // from. The callers pass 15 or 20.
    const qint64 length = r.between(minDays, maxDays) * kDay;
    switch (phase) {
    case Phase::Upcoming: {
        // At least one full day ahead, so `start > epoch` holds, the test by which the writers
        // recognise an offer without any takers yet.
        const qint64 start = epoch + r.between(1, 10) * kDay + r.between(0, 23) * kHour;
        return {start, start + length};
    }
    case Phase::Running: {
        // The end stays less than one length ahead, which puts the start before the epoch. With a
        // length of 15 days the end is at most 14 days and 23 hours ahead, so the offer began at
        // least one hour ago.
        const qint64 end = epoch + r.between(1, length / kDay - 1) * kDay + r.between(0, 23) * kHour;
        return {end - length, end};
    }
    case Phase::Ended: break;
    }
    // Ended leaves the switch and arrives here: the end lies at least one day back, and the start
    // one length before that.
    const qint64 end = epoch - r.between(1, 30) * kDay - r.between(0, 23) * kHour;
    return {end - length, end};
}

// A flash sale lasts hours, not days.
std::pair<qint64, qint64> hourSpan(Phase phase, qint64 epoch, SeedRandom& r)
{
    // From 2 to 48 hours, in seconds. The lower bound leaves room for the 60-second margins taken
    // off both sides in the Running case.
    const qint64 length = r.between(2, 48) * kHour;
    switch (phase) {
    case Phase::Upcoming: {
        const qint64 start = epoch + r.between(1, 7 * 24) * kHour;
        return {start, start + length};
    }
    case Phase::Running: {
        // Drawn in seconds, with a minute kept clear at both ends. For a two-hour sale (7200) the
        // end is 60 to 7140 seconds ahead, so the start is 7140 to 60 seconds ago and the epoch
        // falls strictly inside.
        const qint64 end = epoch + r.between(60, length - 60);
        return {end - length, end};
    }
    case Phase::Ended: break;
    }
    const qint64 end = epoch - r.between(1, 20 * 24) * kHour;
    return {end - length, end};
}

// Wraps one plain text as an HTML paragraph for the `content` columns. Escaping comes first, so a
// `<` or `&` in the text is shown as a character and not read as markup; markup passed in would be
// shown literally too.
QString paragraph(const QString& text)
{
    return QStringLiteral("<p>%1</p>").arg(text.toHtmlEscaped());
}

// Reads the whole table before anything is written, so no cursor on `projects` is open during the
// inserts. The order by `hid` also fixes the order of the offers' ids, by which OrderSeed later
// picks the n-th offer.
std::vector<OfferedProject> loadProjects(SQLite::Database& db)
{
    std::vector<OfferedProject> projects;
    SQLite::Statement s(db, "SELECT hid, htype, state, name, averageprice_cents, imgurl FROM projects ORDER BY hid");
    while (s.executeStep())
        projects.push_back({s.getColumn(0).getInt64(), s.getColumn(1).getInt(), s.getColumn(2).getInt(),
                            Sql::text(s.getColumn(3)), static_cast<int>(Sql::yuan(s.getColumn(4))),
                            Sql::text(s.getColumn(5))});
    return projects;
}

// Holds one prepared insert per offer table and reuses it for every project. Each method binds all
// parameters, executes and resets; the reset is needed before the next binding, and since a reset
// keeps the old values, a parameter left out would silently carry over from the previous project.
class OfferWriter {
public:
    OfferWriter(SQLite::Database& db, qint64 epoch)
        : db_(db), epoch_(epoch),
          coupon_(
              db,
              "INSERT INTO coupons (hid, title, price_cents, valuetype, value, privilegeinfo, total, sold, starts_at, "
              "ends_at, content, imgurl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          group_(db,
                 "INSERT INTO group_purchases (hid, title, discount, starts_at, ends_at, signs_by, joined, content, "
                 "imgurl) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          seckill_(
              db,
              "INSERT INTO seckills (hid, roomid, title, oldprice_cents, newprice_cents, starts_at, ends_at, content, "
              "imgurl, sold) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0)"),
          queue_(db,
                 "INSERT INTO queue_offers (hid, title, price_cents, total, sold, starts_at, ends_at, content) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
    {
    }

    // Takes the generator by value and passes it on by reference, so the writers of one project
    // share a single sequence: an extra draw in writeCoupon changes the later offers of that
    // project as well. The rolls are independent, so a project on sale may get several kinds of
    // offer or none.
    void write(const OfferedProject& p, SeedRandom r)
    {
        if (p.state == 1 && r.chance(45))
            writeCoupon(p, r);
        // Group purchases, flash sales and queue bookings are limited to `htype` 1, while coupons
        // go to any project on sale.
        if (p.htype == 1 && p.state == 1 && r.chance(30))
            writeGroupPurchase(p, r);
        if (p.htype == 1 && p.state == 1 && p.averageprice > 0 && r.chance(20))
            writeSeckill(p, r);
        // The one offer for projects not yet opened; the three above require state 1, so a project
        // with a queue booking has no other offer.
        if (p.htype == 1 && p.state == 2 && r.chance(60))
            writeQueue(p, r);
    }

private:
    void writeCoupon(const OfferedProject& p, SeedRandom& r)
    {
        const auto [start, end] = daySpan(drawPhase(r), epoch_, 15, 60, r);
        const bool discount = r.chance(30);
        const qint64 price =
            r.pick({QStringLiteral("1000"), QStringLiteral("2000"), QStringLiteral("5000"), QStringLiteral("10000")})
                .toLongLong();
        // One variable carries two meanings: a discount of 9.8 or 9.5, or an amount in yuan of 3
        // to 10 times the price. A price of 2000 and a factor of 5 give 10000, titled
        // "2000元抵10000元". The amounts are whole numbers, so the casts back to an integer lose
        // nothing.
        const double value = discount ? (r.chance(50) ? 9.8 : 9.5) : static_cast<double>(price * r.between(3, 10));
        const qint64 total = r.between(2, 20) * 10;
        // Nothing is sold before the start. Afterwards at least one coupon is left, because the
        // draw ends at `total - 1`.
        const qint64 sold = start > epoch_ ? 0 : r.between(0, total - 1);
        const QString title = discount ? QStringLiteral("%1元享购房%2折").arg(price).arg(value, 0, 'f', 1)
                                       : QStringLiteral("%1元抵%2元").arg(price).arg(static_cast<qint64>(value));
        const QString info = discount
            ? QStringLiteral("凭券购房总价享%1折，可与按揭优惠同享").arg(value, 0, 'f', 1)
            : QStringLiteral("凭券购房直减%1元，签约时抵扣房款").arg(static_cast<qint64>(value));
        int i = 1;
        coupon_.bind(i++, static_cast<int64_t>(p.hid));
        // The two-argument form of `arg` replaces both places in one pass, so a percent sign with
        // a digit inside a project name is not taken for a placeholder.
        Sql::bind(coupon_, i++, QStringLiteral("%1 %2").arg(p.name, title));
        coupon_.bind(i++, static_cast<int64_t>(kit::Money::fromYuan(price).cents()));
        // Must agree with the text bound next: 2 goes with a discount such as "9.8", 1 with whole
        // yuan such as "10000".
        coupon_.bind(i++, discount ? 2 : 1);
        Sql::bind(coupon_, i++,
                  discount ? QString::number(value, 'f', 1) : QString::number(static_cast<qint64>(value)));
        Sql::bind(coupon_, i++, info);
        coupon_.bind(i++, static_cast<int64_t>(total));
        coupon_.bind(i++, static_cast<int64_t>(sold));
        coupon_.bind(i++, static_cast<int64_t>(start));
        coupon_.bind(i++, static_cast<int64_t>(end));
        Sql::bind(coupon_, i++,
                  paragraph(info) + paragraph(QStringLiteral("每位购房者限购一张，优惠券不可转让，购房时出示。")) +
                      paragraph(QStringLiteral("未使用的优惠券可在活动结束后申请退款。")));
        Sql::bind(coupon_, i++, p.imgurl);
        coupon_.exec();
        coupon_.reset();
    }

    void writeGroupPurchase(const OfferedProject& p, SeedRandom& r)
    {
        const auto [start, end] = daySpan(drawPhase(r), epoch_, 20, 90, r);
        // Sign-up closes 1 to 5 days before the end. The shortest span is 20 days, so this stays
        // after the start, but it can lie before the epoch: a purchase ending in about one day
        // with a margin of 4 is still running while its sign-up is over.
        const qint64 signsBy = end - r.between(1, 5) * kDay;
        const QString discount = r.pick({QStringLiteral("团购价再享9.9折"), QStringLiteral("团购每套直减1万元"),
                                         QStringLiteral("团购送两年物业费"), QStringLiteral("团购享首付分期")});
        int i = 1;
        group_.bind(i++, static_cast<int64_t>(p.hid));
        Sql::bind(group_, i++, QStringLiteral("%1看房团：%2").arg(p.name, discount));
        Sql::bind(group_, i++, discount);
        group_.bind(i++, static_cast<int64_t>(start));
        group_.bind(i++, static_cast<int64_t>(end));
        group_.bind(i++, static_cast<int64_t>(signsBy));
        group_.bind(i++, static_cast<int64_t>(start > epoch_ ? 0 : r.between(5, 300)));
        Sql::bind(group_, i++,
                  paragraph(QStringLiteral("报名参团即可享受%1。").arg(discount)) +
                      paragraph(QStringLiteral("报名后置业顾问将与您联系，安排统一看房时间。")));
        Sql::bind(group_, i++, p.imgurl);
        group_.exec();
        group_.reset();
    }

    // Puts one unsold room of the project on sale for some hours. It returns without writing a row
    // when no room is free or the drawn place yields none, so passing the roll in `write` does not
    // guarantee a flash sale.
    void writeSeckill(const OfferedProject& p, SeedRandom& r)
    {
        // A room that is still for sale, picked by its place in the project's list.
        SQLite::Statement rooms(db_, "SELECT count(*) FROM rooms WHERE hid = ? AND sold = 0");
        rooms.bind(1, static_cast<int64_t>(p.hid));
        rooms.executeStep();
        const qint64 free = rooms.getColumn(0).getInt64();
        // Has to come before the draw below, which needs a range with at least one value.
        if (free == 0)
            return;
        // Rooms that already have a flash sale are left out because `seckills.roomid` is unique.
        // The count above does not leave them out, so the offset can point past the last row,
        // which the next check handles.
        SQLite::Statement room(db_,
                               "SELECT r.id, r.totalprice_cents, r.number, b.name FROM rooms r JOIN buildings b ON "
                               "b.id = r.buildingid WHERE r.hid = ? AND r.sold = 0 AND NOT EXISTS (SELECT 1 FROM "
                               "seckills k WHERE k.roomid = r.id) ORDER BY r.id LIMIT 1 OFFSET ?");
        room.bind(1, static_cast<int64_t>(p.hid));
        room.bind(2, static_cast<int64_t>(r.below(static_cast<std::uint64_t>(free))));
        if (!room.executeStep())
            return;
        const qint64 oldprice = Sql::yuan(room.getColumn(1));
        // Takes 5 to 15 percent off and rounds to whole hundreds of yuan. For 1234567 and 10
        // percent: 1234567 * 90 / 100 / 100 is 11111.103, rounded to 11111, times 100 gives
        // 1111100. Dividing by 100.0 keeps the fraction that the rounding needs.
        const qint64 newprice =
            static_cast<qint64>(std::llround(oldprice * (100 - r.between(5, 15)) / 100.0 / 100.0)) * 100;
        const auto [start, end] = hourSpan(drawPhase(r), epoch_, r);
        int i = 1;
        seckill_.bind(i++, static_cast<int64_t>(p.hid));
        seckill_.bind(i++, room.getColumn(0).getInt64());
        Sql::bind(seckill_, i++,
                  QStringLiteral("%1 %2栋%3 特价秒杀")
                      .arg(p.name, Sql::text(room.getColumn(3)), Sql::text(room.getColumn(2))));
        seckill_.bind(i++, static_cast<int64_t>(kit::Money::fromYuan(oldprice).cents()));
        seckill_.bind(i++, static_cast<int64_t>(kit::Money::fromYuan(newprice).cents()));
        seckill_.bind(i++, static_cast<int64_t>(start));
        seckill_.bind(i++, static_cast<int64_t>(end));
        Sql::bind(seckill_, i++,
                  paragraph(QStringLiteral("限时特价一套，先到先得，下单后请在30分钟内完成支付。")) +
                      paragraph(QStringLiteral("秒杀房源不再参与其他优惠活动。")));
        Sql::bind(seckill_, i++, p.imgurl);
        seckill_.exec();
        seckill_.reset();
    }

    void writeQueue(const OfferedProject& p, SeedRandom& r)
    {
        // Ended is not drawn here, as these projects have yet to open: 80 percent are running, the
        // rest upcoming.
        const auto [start, end] = daySpan(r.chance(80) ? Phase::Running : Phase::Upcoming, epoch_, 20, 60, r);
        const qint64 price = r.chance(50) ? 20000 : 50000;
        const qint64 total = r.between(10, 50) * 10;
        int i = 1;
        queue_.bind(i++, static_cast<int64_t>(p.hid));
        Sql::bind(queue_, i++, QStringLiteral("%1 开盘排号").arg(p.name));
        queue_.bind(i++, static_cast<int64_t>(kit::Money::fromYuan(price).cents()));
        queue_.bind(i++, static_cast<int64_t>(total));
        // At most half of the places are taken, so there is room for the one that OrderSeed adds
        // for its waiting order. With a total of 300 the count is between 0 and 150.
        queue_.bind(i++, static_cast<int64_t>(start > epoch_ ? 0 : r.between(0, total / 2)));
        queue_.bind(i++, static_cast<int64_t>(start));
        queue_.bind(i++, static_cast<int64_t>(end));
        Sql::bind(queue_, i++,
                  paragraph(QStringLiteral("缴纳%1元诚意金即可参与开盘排号，开盘时按排号顺序选房。").arg(price)) +
                      paragraph(QStringLiteral("未选房的诚意金全额退还。")));
        queue_.exec();
        queue_.reset();
    }

    SQLite::Database& db_;
    qint64 epoch_;
    SQLite::Statement coupon_;
    SQLite::Statement group_;
    SQLite::Statement seckill_;
    SQLite::Statement queue_;
};

}  // namespace

// Each statement is conditional, so calling this on a database that already has the tables changes
// nothing. That also means an edited column list has no effect on a table that exists.
void OfferSeed::createTables(SQLite::Database& db)
{
    db.exec(
        "CREATE TABLE IF NOT EXISTS coupons (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES projects(hid), "
        "title TEXT NOT NULL, price_cents INTEGER NOT NULL, valuetype INTEGER NOT NULL, value TEXT NOT NULL, "
        "privilegeinfo "
        "TEXT NOT NULL, total INTEGER NOT NULL, sold INTEGER NOT NULL, starts_at INTEGER NOT NULL, ends_at INTEGER "
        "NOT NULL, content TEXT NOT NULL, imgurl TEXT NOT NULL)");
    db.exec("CREATE INDEX IF NOT EXISTS coupons_project ON coupons(hid)");
    db.exec(
        "CREATE TABLE IF NOT EXISTS group_purchases (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES "
        "projects(hid), title TEXT NOT NULL, discount TEXT NOT NULL, starts_at INTEGER NOT NULL, ends_at INTEGER NOT "
        "NULL, signs_by INTEGER NOT NULL, joined INTEGER NOT NULL, content TEXT NOT NULL, imgurl TEXT NOT NULL)");
    db.exec("CREATE INDEX IF NOT EXISTS group_purchases_project ON group_purchases(hid)");
    // Seeding adds no rows here, nor to the favourites and shares below. The key of group and user
    // rejects a second sign-up by the same user.
    db.exec(
        "CREATE TABLE IF NOT EXISTS group_signups (groupid INTEGER NOT NULL REFERENCES group_purchases(id), userid "
        "INTEGER NOT NULL REFERENCES users(userid), name TEXT NOT NULL, tel TEXT NOT NULL, created_at REAL NOT NULL, "
        "PRIMARY KEY (groupid, userid))");
    // The unique `roomid` allows a room one flash sale in total, ended ones included;
    // writeSeckill's query relies on the same rule.
    db.exec(
        "CREATE TABLE IF NOT EXISTS seckills (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES projects(hid), "
        "roomid INTEGER NOT NULL UNIQUE REFERENCES rooms(id), title TEXT NOT NULL, oldprice_cents INTEGER NOT "
        "NULL, newprice_cents INTEGER NOT NULL, starts_at INTEGER NOT NULL, ends_at INTEGER NOT NULL, content TEXT NOT "
        "NULL, imgurl TEXT NOT "
        "NULL, sold INTEGER NOT NULL DEFAULT 0)");
    db.exec("CREATE INDEX IF NOT EXISTS seckills_project ON seckills(hid)");
    db.exec("CREATE TABLE IF NOT EXISTS queue_offers (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES "
            "projects(hid), title TEXT NOT NULL, price_cents INTEGER NOT NULL, total INTEGER NOT NULL, sold INTEGER "
            "NOT NULL, "
            "starts_at INTEGER NOT NULL, ends_at INTEGER NOT NULL, content TEXT NOT NULL)");
    db.exec("CREATE TABLE IF NOT EXISTS offer_favourites (userid INTEGER NOT NULL REFERENCES users(userid), couponid "
            "INTEGER NOT NULL REFERENCES coupons(id), created_at REAL NOT NULL, PRIMARY KEY (userid, couponid))");
    db.exec("CREATE TABLE IF NOT EXISTS offer_shares (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
            "REFERENCES users(userid), sid INTEGER NOT NULL, shared_at REAL NOT NULL)");
}

void OfferSeed::seed(SeedContext& context) const
{
    createTables(context.db);
    OfferWriter writer(context.db, context.epoch);
    for (const OfferedProject& p : loadProjects(context.db))
        writer.write(p, context.random.derive(QStringLiteral("offers %1").arg(p.hid)));

    // Sets both tags on every project, to 0 where nothing matches, so earlier values are
    // overwritten. `hui` needs an offer that has started and not ended, whereas `qiang` does not
    // look at the start and so includes upcoming flash sales. The numbered `?1` lets a single
    // binding serve all the comparisons.
    SQLite::Statement tags(context.db,
                           "UPDATE projects SET hui = EXISTS (SELECT 1 FROM coupons c WHERE c.hid = projects.hid AND "
                           "c.starts_at <= ?1 AND c.ends_at > ?1) OR EXISTS (SELECT 1 FROM group_purchases g WHERE "
                           "g.hid = projects.hid AND g.starts_at <= ?1 AND g.ends_at > ?1), qiang = EXISTS (SELECT 1 "
                           "FROM seckills k WHERE k.hid = projects.hid AND k.ends_at > ?1)");
    tags.bind(1, static_cast<int64_t>(context.epoch));
    tags.exec();
}

// Names the time columns that `seed` fills, all in whole seconds. The `created_at` and `shared_at`
// columns are absent, as their tables get no rows from seeding.
std::vector<TimeColumn> OfferSeed::timeColumns() const
{
    return {
        {"coupons", "starts_at", TimeForm::Seconds},         {"coupons", "ends_at", TimeForm::Seconds},
        {"group_purchases", "starts_at", TimeForm::Seconds}, {"group_purchases", "ends_at", TimeForm::Seconds},
        {"group_purchases", "signs_by", TimeForm::Seconds},  {"seckills", "starts_at", TimeForm::Seconds},
        {"seckills", "ends_at", TimeForm::Seconds},          {"queue_offers", "starts_at", TimeForm::Seconds},
        {"queue_offers", "ends_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server

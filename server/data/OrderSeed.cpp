/*
 * Writes a small fixed order history for two users, based on the offers already in the database.
 * Each line of a plan names a user, a query and a position; `buyer` and `offer` look these up, and
 * OrderWriter turns the pair into a row with times counted back from the epoch. The users,
 * projects, rooms and offer tables must therefore exist beforehand, and the offers must have been
 * seeded against the same epoch for the phases to match. A final update lets the waiting queue
 * booking take up a place.
 */
#include "OrderSeed.h"

#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <optional>

namespace quvan::server {

namespace {

// The personal data an order keeps as its own copy, so a later change to the user's row leaves the
// order as it was.
struct Buyer {
    qint64 userid;
    QString name;
    QString tel;
    QString idnumber;
    int sex;
    QString address;
};

// Empty when the user does not exist, in which case `seed` skips the plan.
std::optional<Buyer> buyer(SQLite::Database& db, qint64 userid)
{
    SQLite::Statement s(db, "SELECT realname, tel, idnumber, sex, address FROM users WHERE userid = ?");
    s.bind(1, static_cast<int64_t>(userid));
    if (!s.executeStep())
        return std::nullopt;
    return Buyer{userid,
                 Sql::text(s.getColumn(0)),
                 Sql::text(s.getColumn(1)),
                 Sql::text(s.getColumn(2)),
                 s.getColumn(3).getInt(),
                 Sql::text(s.getColumn(4))};
}

// The n-th offer (by id) of a table whose time window puts it in the asked phase at `epoch`.
struct Offer {
    // A free room has no offer row, so its query selects NULL, which SQLite reads as 0 here. The
    // writer does not store that 0, because it binds NULL for type 1.
    qint64 id;
    qint64 hid;
    // Set for flash sales and free rooms, empty for coupons and queue bookings.
    std::optional<qint64> roomid;
    QString title;
    kit::Money price;
};

// Works with any query that returns id, hid, roomid, title and price in cents in this order and
// takes the epoch as `?1` and a zero-based position as `?2`. The result is empty when there are no
// more than `n` matches. The free-room query has no time window and mentions `?1` just in a
// condition that every epoch meets, so the same two bindings fit it.
std::optional<Offer> offer(SQLite::Database& db, const char* query, qint64 epoch, int n)
{
    SQLite::Statement s(db, query);
    s.bind(1, static_cast<int64_t>(epoch));
    s.bind(2, n);
    if (!s.executeStep())
        return std::nullopt;
    std::optional<qint64> room;
    if (!s.getColumn(2).isNull())
        room = s.getColumn(2).getInt64();
    return Offer{s.getColumn(0).getInt64(), s.getColumn(1).getInt64(), room, Sql::text(s.getColumn(3)),
                 kit::Money::fromCents(s.getColumn(4).getInt64())};
}

// The start counts as inside the window and the end as outside. An offer ending exactly at the
// epoch is thus found by the ended query and not by this one.
const char* const kRunningCoupon = "SELECT id, hid, NULL, title, price_cents FROM coupons WHERE starts_at <= ?1 AND "
                                   "ends_at > ?1 ORDER BY id LIMIT 1 OFFSET ?2";
const char* const kEndedCoupon =
    "SELECT id, hid, NULL, title, price_cents FROM coupons WHERE ends_at <= ?1 ORDER BY id "
    "LIMIT 1 OFFSET ?2";
const char* const kRunningQueue =
    "SELECT id, hid, NULL, title, price_cents FROM queue_offers WHERE starts_at <= ?1 AND "
    "ends_at > ?1 ORDER BY id LIMIT 1 OFFSET ?2";
// The queries below contain the deposits as literal cents, 20000 yuan for a flash sale and 50000
// for a subscription. If a constant changes, the build stops here until the SQL text is changed
// with it.
static_assert(OrderSeed::kSeckillDeposit.cents() == 2000000 && OrderSeed::kSubscriptionDeposit.cents() == 5000000,
              "the deposits of the seeded orders below");
// The price is the deposit and not the room's `newprice_cents`, so the order's total is the
// deposit as well.
const char* const kEndedSeckill = "SELECT id, hid, roomid, title, 2000000 FROM seckills WHERE ends_at <= ?1 ORDER BY "
                                  "id LIMIT 1 OFFSET ?2";
// A room for sale that no offer holds, for a subscription that was cancelled.
const char* const kFreeRoom = "SELECT NULL, r.hid, r.id, p.name || ' ' || b.name || '栋' || r.number, 5000000 FROM "
                              "rooms r JOIN projects p ON p.hid = r.hid JOIN buildings b ON b.id = r.buildingid WHERE "
                              "r.sold = 0 AND p.state = 1 AND ?1 IS NOT NULL AND NOT EXISTS (SELECT 1 FROM seckills k "
                              "WHERE k.roomid = r.id) ORDER BY r.id LIMIT 1 OFFSET ?2";

// Numbers its orders consecutively from `kFirstOrderId` in the order of the calls. A skipped plan
// leaves no gap, as the number advances inside `write`.
class OrderWriter {
public:
    OrderWriter(SQLite::Database& db, qint64 epoch)
        : epoch_(epoch),
          insert_(
              db,
              "INSERT INTO orders (orderid, userid, type, offerid, hid, roomid, name, count, price_cents, "
              "total_cents, paytype, state, buyer, tel, ctype, idnumber, sex, address, equipment, form, created_at, "
              "lock_until, paytime) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, '{}', ?, ?, "
              "?)")
    {
    }

    // An order placed `daysAgo` days before seeding; paid a day later when its state says so.
    void write(const Buyer& b, int type, const Offer& o, int paytype, int state, int daysAgo, SeedRandom& r)
    {
        // Up to 12 hours are added to the whole days, so an order from 40 days ago was created 40
        // to 40.5 days before the epoch.
        const qint64 created = epoch_ - daysAgo * kDay - r.between(0, 12 * 3600);
        const qint64 lock = paytype == 1 ? OrderSeed::kLockSeconds : OrderSeed::kOfflineLockSeconds;
        int i = 1;
        insert_.bind(i++, static_cast<int64_t>(next_++));
        insert_.bind(i++, static_cast<int64_t>(b.userid));
        insert_.bind(i++, type);
        // Type 1 refers to no offer, so `offerid` becomes NULL. Both branches must advance `i`
        // exactly once, or every later value lands in the wrong column; the same goes for the
        // other conditional bindings.
        type == 1 ? insert_.bind(i++) : insert_.bind(i++, static_cast<int64_t>(o.id));
        insert_.bind(i++, static_cast<int64_t>(o.hid));
        o.roomid ? insert_.bind(i++, static_cast<int64_t>(*o.roomid)) : insert_.bind(i++);
        Sql::bind(insert_, i++, o.title);
        // Unit price and total are the same amount because the insert fixes the count at 1.
        insert_.bind(i++, static_cast<int64_t>(o.price.cents()));
        insert_.bind(i++, static_cast<int64_t>(o.price.cents()));
        insert_.bind(i++, paytype);
        insert_.bind(i++, state);
        Sql::bind(insert_, i++, b.name);
        Sql::bind(insert_, i++, b.tel);
        Sql::bind(insert_, i++, b.idnumber);
        insert_.bind(i++, b.sex);
        Sql::bind(insert_, i++, b.address);
        insert_.bind(i++, r.chance(50) ? "iPhone 6" : "iPhone 5s");
        insert_.bind(i++, static_cast<int64_t>(created));
        // An order still waiting keeps its lock from now on; the others' lock lies in the past.
        insert_.bind(i++, static_cast<int64_t>(state == 1 ? epoch_ + lock : created + lock));
        // States 3, 4 and 5 get a payment time 600 seconds after creation; for the others it stays
        // NULL.
        state == 3 || state == 4 || state == 5 ? insert_.bind(i++, static_cast<int64_t>(created + 600))
                                               : insert_.bind(i++);
        insert_.exec();
        insert_.reset();
    }

private:
    qint64 epoch_;
    qint64 next_ = OrderSeed::kFirstOrderId;
    SQLite::Statement insert_;
};

}  // namespace

// `offerid` has no foreign key, since the table it points into depends on `type`. `roomid` and
// `paytime` may be NULL for orders without a room or a payment. The key of `payments` allows one
// row per order.
void OrderSeed::createTables(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS orders (orderid INTEGER PRIMARY KEY, userid INTEGER NOT NULL REFERENCES "
            "users(userid), type INTEGER NOT NULL, offerid INTEGER, hid INTEGER NOT NULL REFERENCES projects(hid), "
            "roomid INTEGER REFERENCES rooms(id), name TEXT NOT NULL, count INTEGER NOT NULL, price_cents INTEGER "
            "NOT NULL, total_cents INTEGER NOT NULL, paytype INTEGER NOT NULL, state INTEGER NOT NULL, buyer TEXT NOT "
            "NULL, tel TEXT "
            "NOT NULL, ctype INTEGER NOT NULL, idnumber TEXT NOT NULL, sex INTEGER NOT NULL, address TEXT NOT NULL, "
            "equipment TEXT NOT NULL, form TEXT NOT NULL, created_at INTEGER NOT NULL, lock_until INTEGER NOT NULL, "
            "paytime INTEGER)");
    db.exec("CREATE INDEX IF NOT EXISTS orders_user ON orders(userid, orderid)");
    db.exec("CREATE INDEX IF NOT EXISTS orders_waiting ON orders(state, lock_until)");
    db.exec("CREATE TABLE IF NOT EXISTS payments (orderid INTEGER PRIMARY KEY REFERENCES orders(orderid), trade TEXT "
            "NOT NULL, issued_at REAL NOT NULL, reported TEXT, reported_at REAL)");
    db.exec("CREATE TABLE IF NOT EXISTS house_wishes (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
            "REFERENCES users(userid), address TEXT NOT NULL, housetype TEXT NOT NULL, area TEXT NOT NULL, mappoint "
            "TEXT NOT NULL, price TEXT NOT NULL, created_at REAL NOT NULL)");
}

void OrderSeed::seed(SeedContext& context) const
{
    createTables(context.db);
    // A reference, so the draws made for the orders advance the context's own generator, and an
    // added plan changes what is drawn from it afterwards.
    SeedRandom& r = context.random;
    OrderWriter writer(context.db, context.epoch);
    struct Planned {
        qint64 userid;
        int type;
        const char* query;
        int nth;
        int paytype;
        int state;
        int daysAgo;
    };
    // The demo user's history, oldest first, then a few orders of another buyer.
    const Planned plans[] = {
        {10001, 2, kEndedCoupon, 0, 1, 5, 40}, {10001, 4, kEndedSeckill, 0, 1, 6, 25},
        {10001, 1, kFreeRoom, 3, 2, 2, 12},    {10001, 2, kRunningCoupon, 0, 1, 3, 6},
        {10001, 3, kRunningQueue, 0, 2, 1, 1}, {10002, 2, kRunningCoupon, 1, 1, 3, 9},
        {10002, 2, kEndedCoupon, 1, 1, 4, 30},
    };
    // The first plan, for example, takes the first ended coupon and gives user 10001 an order with
    // state 5 from 40 days ago. A position past the last match, such as a second running coupon
    // where there is one, drops that order without an error.
    for (const Planned& p : plans) {
        const auto b = buyer(context.db, p.userid);
        const auto o = offer(context.db, p.query, context.epoch, p.nth);
        if (b && o)
            writer.write(*b, p.type, *o, p.paytype, p.state, p.daysAgo, r);
    }
    // The queue booking waiting for its payment holds its place.
    SQLite::Statement held(context.db,
                           "UPDATE queue_offers SET sold = sold + 1 WHERE id IN (SELECT offerid FROM orders "
                           "WHERE type = 3 AND state = 1)");
    held.exec();
}

// `paytime` is listed although it is NULL in unpaid orders. The times in `payments` and
// `house_wishes` are not, as seeding leaves those tables empty.
std::vector<TimeColumn> OrderSeed::timeColumns() const
{
    return {
        {"orders", "created_at", TimeForm::Seconds},
        {"orders", "lock_until", TimeForm::Seconds},
        {"orders", "paytime", TimeForm::Seconds},
    };
}

}  // namespace quvan::server

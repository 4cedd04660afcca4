/*
 * Creates the tables for commissions and withdrawals and fills them with sample history for two
 * users. The items are inserted first, then each withdrawal claims the oldest unclaimed ones
 * through withdrawalid and gets its amount from the sum of what it claimed. Random values come
 * from the shared context generator, so adding or moving a draw changes the values after it. Times
 * are counted back from context.epoch.
 */
#include "WalletSeed.h"

#include "ProjectWords.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

namespace {

// Indexed directly by ctype, 1 to 5; the empty entry fills index 0, which no item uses.
const char* const kStages[] = {"", "登记", "到访", "排号", "认购", "签约"};

}  // namespace

// Can be called repeatedly, but an existing table keeps the columns it has, so a changed
// definition does not reach an older database.
void WalletSeed::createTables(SQLite::Database& db)
{
    db.exec("CREATE TABLE IF NOT EXISTS withdrawals (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
            "REFERENCES users(userid), amount_cents INTEGER NOT NULL, state INTEGER NOT NULL, account TEXT NOT NULL, "
            "created_at "
            "INTEGER NOT NULL, decided_at INTEGER)");
    db.exec("CREATE INDEX IF NOT EXISTS withdrawals_user ON withdrawals(userid, id)");
    db.exec("CREATE TABLE IF NOT EXISTS bill_items (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
            "REFERENCES users(userid), customer TEXT NOT NULL, ctype INTEGER NOT NULL, business TEXT NOT NULL, "
            "incometype INTEGER NOT NULL, incomemoney_cents INTEGER NOT NULL, incometime INTEGER NOT NULL, "
            "withdrawalid INTEGER "
            "REFERENCES withdrawals(id))");
    db.exec("CREATE INDEX IF NOT EXISTS bill_items_user ON bill_items(userid, incometime)");
}

void WalletSeed::seed(SeedContext& context) const
{
    createTables(context.db);
    SeedRandom& r = context.random;
    // The fixed order matters: the same random pick gives the same project only while the list
    // keeps its order.
    SQLite::Statement projects(context.db,
                               "SELECT name FROM projects WHERE htype = 1 AND cityid = 510100 ORDER BY hid");
    QStringList names;
    while (projects.executeStep())
        names << Sql::text(projects.getColumn(0));
    if (names.isEmpty())
        return;

    SQLite::Statement item(context.db,
                           "INSERT INTO bill_items (userid, customer, ctype, business, incometype, "
                           "incomemoney_cents, incometime) VALUES (?, ?, ?, ?, 1, ?, ?)");
    SQLite::Statement withdrawal(context.db,
                                 "INSERT INTO withdrawals (userid, amount_cents, state, account, created_at, "
                                 "decided_at) VALUES (?, ?, ?, ?, ?, ?)");
    // Skipping items that already have a withdrawalid keeps a later withdrawal from taking what an
    // earlier one still holds.
    SQLite::Statement link(context.db,
                           "UPDATE bill_items SET withdrawalid = ? WHERE id IN (SELECT id FROM bill_items "
                           "WHERE userid = ? AND withdrawalid IS NULL ORDER BY incometime LIMIT ?)");
    SQLite::Statement sum(context.db,
                          "SELECT ifnull(sum(incomemoney_cents), 0) FROM bill_items WHERE withdrawalid = ?");

    // Users who referred customers: the demo user has a long history, the adviser a short one.
    struct Referrer {
        qint64 userid;
        int items;
        const char* account;
    };
    for (const Referrer& who : {Referrer{10001, 9, "demo@example.com"}, Referrer{10004, 3, "adviser01@example.com"}}) {
        for (int n = 0; n < who.items; ++n) {
            // At stage 3 the factor is drawn from 6 to 24, which gives 60000 to 240000 cents;
            // items 1, 4 and 7 add 1050, 4050 and 7050 cents.
            const int stage = static_cast<int>(r.between(1, 5));
            // Further along, more earned: a registration earns a little, a signed contract most. Some
            // commissions come with cents (a share of a price), so sums are seen to the cent.
            const qint64 cents = r.between(stage * 2, stage * 8) * 10000 + (n % 3 == 1 ? 50 + 1000 * n : 0);
            // Of 9 items, the first lies 36 to 81 days back and the last 4 to 9, plus up to a day.
            // Each item draws its own spacing, so times can run against the ids: 9 * 4 = 36 days
            // for item 0 but 8 * 9 = 72 for item 1. That is why withdrawals claim by incometime.
            const qint64 when = context.epoch - (who.items - n) * r.between(4, 9) * kDay - r.between(0, 86399);
            item.bind(1, static_cast<int64_t>(who.userid));
            Sql::bind(item, 2, ProjectWords::personName(r));
            item.bind(3, stage);
            Sql::bind(item, 4, QStringLiteral("%1 推荐客户%2").arg(r.pick(names), QString::fromUtf8(kStages[stage])));
            item.bind(5, static_cast<int64_t>(cents));
            item.bind(6, static_cast<int64_t>(when));
            item.exec();
            // SQLite takes new bindings only after a reset.
            item.reset();
        }
        // The two withdrawals below claim 3 + 2 items, so a user needs at least 6 to have one left
        // over.
        if (who.items < 6)
            continue;
        // The oldest commissions were taken out, and one later application was refused.
        struct Past {
            int state;
            int items;
            int daysAgo;
        };
        for (const Past& past : {Past{4, 3, 20}, Past{5, 2, 8}}) {
            withdrawal.bind(1, static_cast<int64_t>(who.userid));
            // The amount is not known yet: items can be linked only once the row has an id, and
            // the column may not be null. The sum replaces this zero below.
            withdrawal.bind(2, static_cast<int64_t>(0));
            withdrawal.bind(3, past.state);
            withdrawal.bind(4, who.account);
            withdrawal.bind(5, static_cast<int64_t>(context.epoch - past.daysAgo * kDay));
            // Decided two days after the application: 20 days back becomes 18, and 8 becomes 6.
            withdrawal.bind(6, static_cast<int64_t>(context.epoch - (past.daysAgo - 2) * kDay));
            withdrawal.exec();
            withdrawal.reset();
            // Read before anything else is inserted on this connection, which would change it.
            const qint64 id = context.db.getLastInsertRowid();
            link.bind(1, static_cast<int64_t>(id));
            link.bind(2, static_cast<int64_t>(who.userid));
            link.bind(3, past.items);
            link.exec();
            link.reset();
            sum.bind(1, static_cast<int64_t>(id));
            sum.executeStep();
            const qint64 amount = sum.getColumn(0).getInt64();
            sum.reset();
            SQLite::Statement setAmount(context.db, "UPDATE withdrawals SET amount_cents = ? WHERE id = ?");
            setAmount.bind(1, static_cast<int64_t>(amount));
            setAmount.bind(2, static_cast<int64_t>(id));
            setAmount.exec();
            // The release comes after the sum, so the refused withdrawal still shows the amount
            // that was asked for.
            if (past.state == 5) {
                // A refused application gives its items back.
                SQLite::Statement release(context.db,
                                          "UPDATE bill_items SET withdrawalid = NULL WHERE withdrawalid = ?");
                release.bind(1, static_cast<int64_t>(id));
                release.exec();
            }
        }
    }
}

// Lists the columns seed() fills relative to context.epoch, all in seconds.
std::vector<TimeColumn> WalletSeed::timeColumns() const
{
    return {
        {"bill_items", "incometime", TimeForm::Seconds},
        {"withdrawals", "created_at", TimeForm::Seconds},
        {"withdrawals", "decided_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server

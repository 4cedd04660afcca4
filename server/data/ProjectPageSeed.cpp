/*
 * Gives some sample projects the unusual states of a project page and applies them to a project's
 * detail reply. seed() stores the states as rows of project_page_extras, and dressDetail() later
 * reads the row of one hid and changes the reply in place, so that table is what links the two.
 * The queries that pick projects also read the coupon, group purchase, seckill, queue, rating and
 * dynamics tables, so those must exist and be filled before seed() runs.
 */
#include "ProjectPageSeed.h"

#include "kit/foundation/Money.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Exception.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

using kit::Value;

namespace {

// Residential projects without any offer or queue of their own, in ranking order.
QList<qint64> quietProjects(SQLite::Database& db)
{
    // A project is dropped as soon as one of the four offer tables holds a row for it. The order
    // by ranking, then hid, makes the positions that seed() picks from this list repeatable.
    SQLite::Statement s(db,
                        "SELECT hid FROM projects p WHERE htype = 1 AND NOT EXISTS (SELECT 1 FROM coupons c WHERE "
                        "c.hid = p.hid) AND NOT EXISTS (SELECT 1 FROM group_purchases g WHERE g.hid = p.hid) AND NOT "
                        "EXISTS (SELECT 1 FROM seckills k WHERE k.hid = p.hid) AND NOT EXISTS (SELECT 1 FROM "
                        "queue_offers q WHERE q.hid = p.hid) ORDER BY ranking, hid");
    QList<qint64> hids;
    while (s.executeStep())
        hids << s.getColumn(0).getInt64();
    return hids;
}

}  // namespace

void ProjectPageSeed::seed(SeedContext& context) const
{
    SQLite::Database& db = context.db;
    db.exec("CREATE TABLE IF NOT EXISTS project_page_extras (hid INTEGER PRIMARY KEY REFERENCES projects (hid), "
            "coordinate_state INTEGER NOT NULL DEFAULT 0, shareurl TEXT, plain_offer TEXT, sparse INTEGER NOT NULL "
            "DEFAULT 0)");
    // An upsert, because a project may get a share link first and a special state afterwards. The
    // second write replaces the state, offer and sparse flag, while ifnull keeps the link already
    // stored when the new one is null.
    SQLite::Statement insert(db,
                             "INSERT INTO project_page_extras (hid, coordinate_state, shareurl, plain_offer, sparse) "
                             "VALUES (?, ?, ?, ?, ?) ON CONFLICT (hid) DO UPDATE SET coordinate_state = "
                             "excluded.coordinate_state, shareurl = ifnull(excluded.shareurl, shareurl), "
                             "plain_offer = excluded.plain_offer, sparse = excluded.sparse");
    auto put = [&](qint64 hid, int coordinateState, const QString& share, const QString& offer, bool sparse) {
        insert.bind(1, static_cast<int64_t>(hid));
        insert.bind(2, coordinateState);
        // An empty link must go in as NULL, not as empty text: the upsert's ifnull would take
        // empty text for a new link and overwrite the old one.
        if (share.isEmpty())
            insert.bind(3);
        else
            insert.bind(3, share.toStdString());
        if (offer.isEmpty())
            insert.bind(4);
        else
            insert.bind(4, offer.toStdString());
        insert.bind(5, sparse ? 1 : 0);
        insert.exec();
        insert.reset();
    };

    SQLite::Statement residential(db, "SELECT hid FROM projects WHERE htype = 1 ORDER BY ranking, hid");
    QList<qint64> all;
    while (residential.executeStep())
        all << residential.getColumn(0).getInt64();
    // Only a hid whose chance comes up gets a row here; for the others dressDetail() finds nothing
    // and leaves the reply alone.
    for (qint64 hid : all) {
        if (context.random.chance(50))
            put(hid, 0, QStringLiteral("http://127.0.0.1:8711/house/%1.html").arg(hid), QString(), false);
    }
    // Three quiet projects near the top of the ranking (so that the first page of the list holds
    // them) take the special states.
    const QList<qint64> quiet = quietProjects(db);
    // Positions 3, 4 and 5 are read below, so six quiet projects are the least that will do; with
    // fewer, no special state is seeded.
    if (quiet.size() >= 6) {
        put(quiet.at(3), 2, QString(), QString(), true);
        put(quiet.at(4), 1, QString(), QString(), false);
        put(quiet.at(5), 0, QString(), QStringLiteral("<p>到访送家电礼包</p><p>签约再减5000元</p>"), false);
    }

    // One project with every section: a running coupon, ratings, a dynamic and a site plan get a
    // room-number queue that opens in two days as well.
    SQLite::Statement rich(db,
                           "SELECT p.hid FROM projects p WHERE p.htype = 1 AND p.issandmap = 1 AND EXISTS (SELECT 1 "
                           "FROM coupons c WHERE c.hid = p.hid AND c.starts_at <= ?1 AND c.ends_at > ?1 + 2592000 AND "
                           "c.sold < c.total) AND EXISTS (SELECT 1 FROM project_ratings r WHERE r.hid = p.hid) AND "
                           "EXISTS (SELECT 1 FROM project_dynamics d WHERE d.hid = p.hid) AND NOT EXISTS (SELECT 1 "
                           "FROM queue_offers q WHERE q.hid = p.hid) ORDER BY p.ranking, p.hid LIMIT 1");
    // The numbered parameter ?1 stands twice in the query, so one bind serves both. The coupon
    // must have started by the epoch and still run more than 30 days (2592000 seconds) after it.
    rich.bind(1, static_cast<int64_t>(context.epoch));
    if (rich.executeStep()) {
        SQLite::Statement queue(
            db,
            "INSERT INTO queue_offers (hid, title, price_cents, total, sold, starts_at, ends_at, content) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
        queue.bind(1, rich.getColumn(0).getInt64());
        queue.bind(2, "排号预约 缴2万抵5万");
        queue.bind(3, static_cast<int64_t>(kit::Money::fromYuan(20000).cents()));
        queue.bind(4, 200);
        queue.bind(5, 36);
        // The queue opens 2 days and 3 hours after the epoch (183600 seconds) and closes 30 days
        // after it, which is before the coupon chosen above ends.
        queue.bind(6, static_cast<int64_t>(context.epoch + 2 * 86400 + 3 * 3600));
        queue.bind(7, static_cast<int64_t>(context.epoch + 30 * 86400));
        queue.bind(8, "开盘前排号，按排号顺序选房。");
        queue.exec();
    }
}

// Changes only the keys the row speaks of. The order matters: the plain offer is set first and the
// sparse step comes last, so a sparse project ends with a null offer whatever its plain_offer
// says.
void ProjectPageSeed::dressDetail(SQLite::Database& db, qint64 hid, Value& data)
{
    // Preparing the statement already throws when the table is missing, so its construction has to
    // stand inside the try.
    try {
        SQLite::Statement s(db,
                            "SELECT coordinate_state, shareurl, plain_offer, sparse FROM project_page_extras WHERE "
                            "hid = ?");
        s.bind(1, static_cast<int64_t>(hid));
        if (!s.executeStep())
            return;
        const int coordinateState = s.getColumn(0).getInt();
        if (coordinateState == 1)
            data.set(QStringLiteral("coordinate"), Value::null());
        else if (coordinateState == 2)
            data.remove(QStringLiteral("coordinate"));
        if (!s.getColumn(1).isNull())
            data.set(QStringLiteral("shareurl"), Sql::text(s.getColumn(1)));
        if (!s.getColumn(2).isNull()) {
            data.set(QStringLiteral("newfavorable"),
                     Value::dictionary({{QStringLiteral("title"), QStringLiteral("到访有礼")},
                                        {QStringLiteral("ftype"), Value::null()},
                                        {QStringLiteral("privilegeinfo"), Sql::text(s.getColumn(2))},
                                        {QStringLiteral("fid"), QStringLiteral("0")}}));
        }
        if (s.getColumn(3).getInt() != 0) {
            // These keys stay in the reply with a null value, unlike the coordinate of state 2,
            // whose key is taken out altogether.
            for (const char* key : {"newfavorable", "rownumber", "housetype", "grade", "stnew", "equalhouse",
                                    "lineuser", "picture", "favorable"})
                data.set(QString::fromLatin1(key), Value::null());
            data.set(QStringLiteral("comment"), Value::array());
            data.set(QStringLiteral("averagepricechats"), Value::array());
            data.set(QStringLiteral("issandmap"), false);
        }
    } catch (const SQLite::Exception&) {
        // A database seeded before this table existed has no extras.
    }
}

// The queue row written by seed() counts both its times from the epoch, so they are listed here
// although the table is not created in this module.
std::vector<TimeColumn> ProjectPageSeed::timeColumns() const
{
    return {
        {"queue_offers", "starts_at", TimeForm::Seconds},
        {"queue_offers", "ends_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server

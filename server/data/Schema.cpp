#include "Schema.h"

#include "kit/foundation/Money.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>
#include <sqlite3.h>

#include <optional>
#include <string>

namespace quvan::server {

namespace {

const char* const kStatements[] = {
    // Which seed modules have run, with the seed they used and when (their rows' times are
    // relative to that moment).
    "CREATE TABLE IF NOT EXISTS seed_modules (name TEXT PRIMARY KEY, seed INTEGER NOT NULL, "
    "seeded_at INTEGER NOT NULL)",

    // Geography: cities (those with a site are served), their districts and business circles.
    "CREATE TABLE IF NOT EXISTS cities (areaid INTEGER PRIMARY KEY, pid INTEGER NOT NULL, cityname TEXT NOT NULL, "
    "citysort TEXT NOT NULL, wid INTEGER, sitename TEXT, websitecode TEXT, ishot INTEGER NOT NULL DEFAULT 0, "
    "sortorder INTEGER NOT NULL)",
    "CREATE UNIQUE INDEX IF NOT EXISTS cities_websitecode ON cities(websitecode) WHERE websitecode IS NOT NULL",
    "CREATE TABLE IF NOT EXISTS districts (areaid INTEGER PRIMARY KEY, cityid INTEGER NOT NULL REFERENCES "
    "cities(areaid), aname TEXT NOT NULL, sortorder INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS districts_city ON districts(cityid, sortorder)",
    "CREATE TABLE IF NOT EXISTS business_circles (id INTEGER PRIMARY KEY, areaid INTEGER NOT NULL REFERENCES "
    "districts(areaid), name TEXT NOT NULL, sortorder INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS business_circles_district ON business_circles(areaid, sortorder)",

    // Accounts. The password and the pay password are stored strings (PasswordHash::store) of
    // what the app sends, never that text itself. `email_proved` is 1 for a mailbox bound with
    // the pay password, the only kind that may reset it.
    "CREATE TABLE IF NOT EXISTS users (userid INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, tel TEXT UNIQUE, "
    "password TEXT NOT NULL, safepassword TEXT, nickname TEXT, headimg TEXT, sex INTEGER NOT NULL DEFAULT 1, "
    "email TEXT, address TEXT, realname TEXT, idnumber TEXT, cashaccount TEXT, isadviser INTEGER NOT NULL DEFAULT 0, "
    "invitees TEXT, email_proved INTEGER NOT NULL DEFAULT 0)",

    // Sessions and their rolling codes; a session is bound to a user while signed in. `device` is
    // the id of the first session of the app that holds it: a sign-in starts a new session on the
    // same device. `address` is the one it was last used from (AttemptLimits::addressOf). A
    // `pinned` code is the one a sign-in handed out, kept as long as its session.
    "CREATE TABLE IF NOT EXISTS sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER REFERENCES "
    "users(userid), created_at REAL NOT NULL, last_seen REAL NOT NULL, device INTEGER NOT NULL DEFAULT 0, "
    "address TEXT NOT NULL DEFAULT '')",
    "CREATE TABLE IF NOT EXISTS session_codes (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE, "
    "session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE, issued_at REAL NOT NULL, "
    "pinned INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS session_codes_session ON session_codes(session_id, id)",

    // Activation reports of the app.
    "CREATE TABLE IF NOT EXISTS activations (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER, deviceid TEXT, "
    "session_id INTEGER, at REAL NOT NULL)",

    // Housekeeper messages: type 1 buying assistant, 2 hunt delegation, 5 red packet. A message
    // without a user goes to everybody.
    "CREATE TABLE IF NOT EXISTS housekeeper_messages (id INTEGER PRIMARY KEY, userid INTEGER, type INTEGER NOT NULL, "
    "title TEXT NOT NULL, content TEXT NOT NULL, created_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS housekeeper_messages_time ON housekeeper_messages(created_at)",

    // Buying assistant: the analysts, the user's chosen analyst and the two message threads
    // (0 the assistant's thread, 1 the user's questions and the analyst's answers).
    "CREATE TABLE IF NOT EXISTS advisers (id INTEGER PRIMARY KEY, name TEXT NOT NULL, avatar TEXT NOT NULL, "
    "phone TEXT NOT NULL, signature TEXT NOT NULL, explain TEXT NOT NULL, maxcount INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS adviser_choices (userid INTEGER PRIMARY KEY REFERENCES users(userid), "
    "adviserid INTEGER NOT NULL REFERENCES advisers(id), chosen_at REAL NOT NULL)",
    "CREATE TABLE IF NOT EXISTS assistant_messages (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER NOT NULL "
    "REFERENCES users(userid), thread INTEGER NOT NULL, type INTEGER NOT NULL, content TEXT NOT NULL, "
    "name TEXT NOT NULL, avatar TEXT NOT NULL, created_at INTEGER NOT NULL)",
    "CREATE INDEX IF NOT EXISTS assistant_messages_thread ON assistant_messages(userid, thread, id)",

    // Verification codes sent by text message or e-mail (VerificationCodes), with the address
    // that asked and its standing with the account (`owner`: 0 none, 1 known to it, 2 a device
    // that proved its phone; AttemptLimits::Standing), and the push registrations the app uploads
    // after signing in.
    "CREATE TABLE IF NOT EXISTS verification_codes (id INTEGER PRIMARY KEY AUTOINCREMENT, channel TEXT NOT NULL, "
    "target TEXT NOT NULL, purpose TEXT NOT NULL, code TEXT NOT NULL, userid INTEGER, issued_at REAL NOT NULL, "
    "attempts INTEGER NOT NULL DEFAULT 0, used_at REAL, requester TEXT NOT NULL DEFAULT '', "
    "owner INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS verification_codes_target ON verification_codes(purpose, target, id)",
    "CREATE TABLE IF NOT EXISTS push_registrations (pushcode TEXT PRIMARY KEY, userid INTEGER NOT NULL REFERENCES "
    "users(userid), apptype INTEGER NOT NULL, device TEXT NOT NULL, version TEXT NOT NULL, gps TEXT NOT NULL, "
    "mobilebrand TEXT NOT NULL, websitecode TEXT NOT NULL, updated_at REAL NOT NULL)",
    "CREATE INDEX IF NOT EXISTS push_registrations_user ON push_registrations(userid, updated_at)",

    // Feedback, from anyone; `userid` when the sender proved an account.
    "CREATE TABLE IF NOT EXISTS feedback (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER, contactway TEXT NOT "
    "NULL, content TEXT NOT NULL, apptype TEXT NOT NULL, websitecode TEXT NOT NULL, created_at REAL NOT NULL)",

    // The application: its current version per platform (apptype 1 Android, 2 iOS), the operator's
    // other applications and the advertisements (adverttype 1 home carousel, 2 start-up page, 3
    // list banner).
    "CREATE TABLE IF NOT EXISTS app_versions (apptype INTEGER PRIMARY KEY, version TEXT NOT NULL, url TEXT NOT NULL, "
    "notes TEXT NOT NULL, size TEXT NOT NULL, released_at INTEGER NOT NULL, forced INTEGER NOT NULL DEFAULT 0)",
    "CREATE TABLE IF NOT EXISTS apps (id INTEGER PRIMARY KEY, apptype INTEGER NOT NULL, name TEXT NOT NULL, icon TEXT "
    "NOT NULL, size TEXT NOT NULL, version TEXT NOT NULL, downloads INTEGER NOT NULL, url TEXT NOT NULL, sortorder "
    "INTEGER NOT NULL)",
    "CREATE TABLE IF NOT EXISTS adverts (id INTEGER PRIMARY KEY, adverttype INTEGER NOT NULL, title TEXT NOT NULL, "
    "imgurl TEXT NOT NULL, url TEXT NOT NULL, sortorder INTEGER NOT NULL)",

    // Market news, each city's own: type 1 buying guide, 2 information (`topic` "policy" for
    // housing policy), 3 project dynamics, 4 review; the articles users keep; the search terms
    // with how often they were searched, and every search.
    "CREATE TABLE IF NOT EXISTS news (id INTEGER PRIMARY KEY, cityid INTEGER NOT NULL REFERENCES cities(areaid), "
    "type INTEGER NOT NULL, topic TEXT, title TEXT NOT NULL, summary TEXT NOT NULL, content TEXT NOT NULL, source TEXT "
    "NOT NULL, author TEXT NOT NULL, imgurl TEXT NOT NULL, publishtime INTEGER NOT NULL, hits INTEGER NOT NULL DEFAULT "
    "0)",
    "CREATE INDEX IF NOT EXISTS news_city_time ON news(cityid, publishtime DESC, id DESC)",
    "CREATE INDEX IF NOT EXISTS news_city_type_time ON news(cityid, type, publishtime DESC, id DESC)",
    "CREATE TABLE IF NOT EXISTS news_favourites (userid INTEGER NOT NULL REFERENCES users(userid), newsid INTEGER NOT "
    "NULL REFERENCES news(id), created_at REAL NOT NULL, PRIMARY KEY (userid, newsid))",
    "CREATE TABLE IF NOT EXISTS search_terms (keyword TEXT PRIMARY KEY, hits INTEGER NOT NULL, last_at REAL)",
    "CREATE TABLE IF NOT EXISTS search_log (id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT NOT NULL, ip TEXT NOT "
    "NULL, equipment TEXT NOT NULL, userid INTEGER, at REAL NOT NULL)",

    // The writes of the last day that keep what callers send (WriteLimits): the kind, the caller
    // ("user:<id>" or "address:<address>"), a digest of what was sent and the answer it got.
    "CREATE TABLE IF NOT EXISTS write_log (id INTEGER PRIMARY KEY, kind TEXT NOT NULL, caller TEXT NOT NULL, "
    "digest TEXT NOT NULL, answer TEXT NOT NULL, at REAL NOT NULL)",
    "CREATE INDEX IF NOT EXISTS write_log_caller ON write_log(kind, caller, at)",
    "CREATE INDEX IF NOT EXISTS write_log_digest ON write_log(kind, caller, digest)",
    "CREATE INDEX IF NOT EXISTS write_log_time ON write_log(at)",

    // Guessing held back (AttemptLimits). The failures counted per kind (0 password, 1 pay
    // password, 2 code) and key ("source|<account>|<source>", "account|<account>",
    // "address|<address>"), the last one's time, the end of the wait they started and the
    // digests of the wrong texts counted (16 bytes each); the accounts an address's failures fell
    // on; the sources ("address:<address>", "device:<sessions.device>") that signed in to an
    // account, since when and when last, and whether the device proved the account's phone by a
    // code (`proved`).
    "CREATE TABLE IF NOT EXISTS attempt_counts (id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, key TEXT NOT NULL, "
    "failures INTEGER NOT NULL, last_at REAL NOT NULL, until REAL NOT NULL, guesses BLOB NOT NULL, UNIQUE (kind, key))",
    "CREATE INDEX IF NOT EXISTS attempt_counts_time ON attempt_counts(last_at)",
    "CREATE TABLE IF NOT EXISTS attempt_spread (kind INTEGER NOT NULL, address TEXT NOT NULL, account TEXT NOT NULL, "
    "at REAL NOT NULL, PRIMARY KEY (kind, address, account))",
    "CREATE INDEX IF NOT EXISTS attempt_spread_time ON attempt_spread(at)",
    "CREATE TABLE IF NOT EXISTS known_sources (account TEXT NOT NULL, source TEXT NOT NULL, last_at REAL NOT NULL, "
    "first_at REAL NOT NULL DEFAULT 0, proved INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (account, source))",
    "CREATE INDEX IF NOT EXISTS known_sources_time ON known_sources(last_at)",
    // Whether a device is known to any account, which keeps its session (SessionStore).
    "CREATE INDEX IF NOT EXISTS known_sources_source ON known_sources(source)",
    // The codes sent to one phone number or mailbox in a day, and those a day old, which go.
    "CREATE INDEX IF NOT EXISTS verification_codes_sent ON verification_codes(target COLLATE NOCASE, issued_at)",
    "CREATE INDEX IF NOT EXISTS verification_codes_time ON verification_codes(issued_at)",
    // The keys that sign what users keep (ServerKeys), made once per data folder; and sessions in
    // the order they were last used, anonymous ones and each account's, for pruning them
    // (SessionStore).
    "CREATE TABLE IF NOT EXISTS server_keys (name TEXT PRIMARY KEY, secret BLOB NOT NULL)",
    "CREATE INDEX IF NOT EXISTS sessions_seen ON sessions(last_seen)",
    "CREATE INDEX IF NOT EXISTS sessions_user ON sessions(userid, last_seen) WHERE userid IS NOT NULL",
    "CREATE INDEX IF NOT EXISTS sessions_anonymous_address ON sessions(address, last_seen) WHERE userid IS NULL",
};

// Indexes over tables that their seed modules create: each is added once its table is there, so
// the database applies the schema again after seeding.
const struct {
    const char* table;
    const char* statement;
} kIndexesOnSeededTables[] = {
    // A city's projects of one kind in ranking order, as the list pages them, without sorting
    // all of them for every page.
    {"projects", "CREATE INDEX IF NOT EXISTS projects_city_kind ON projects(cityid, htype, ranking)"},
    // A building's rooms, counted and sold per unit type (its sand map, its unit types), without
    // an index over all rooms built for every request. Made once the rooms are in, as the
    // project seed makes the rooms' other indexes.
    {"rooms", "CREATE INDEX IF NOT EXISTS rooms_building ON rooms(buildingid, unittypeid, sold)"},
};

// The amounts that schema 6 kept in yuan and 7 keeps in whole cents: the table, the column in yuan
// and the one in cents that replaces it.
const struct {
    const char* table;
    const char* yuan;
    const char* cents;
} kPricesInCents[] = {
    {"projects", "averageprice", "averageprice_cents"},
    {"project_prices", "price", "price_cents"},
    {"unit_types", "totalprice", "totalprice_cents"},
    {"rooms", "totalprice", "totalprice_cents"},
};

// The columns schemas 9 and 10 added to tables of before.
const struct {
    const char* table;
    const char* column;
    const char* type;
} kAddedColumns[] = {
    {"sessions", "device", "INTEGER NOT NULL DEFAULT 0"},
    {"session_codes", "pinned", "INTEGER NOT NULL DEFAULT 0"},
    {"known_sources", "first_at", "REAL NOT NULL DEFAULT 0"},
    {"verification_codes", "requester", "TEXT NOT NULL DEFAULT ''"},
    {"verification_codes", "owner", "INTEGER NOT NULL DEFAULT 0"},
    {"sessions", "address", "TEXT NOT NULL DEFAULT ''"},
    {"known_sources", "proved", "INTEGER NOT NULL DEFAULT 0"},
};

bool hasColumn(SQLite::Database& db, const std::string& table, const std::string& column)
{
    SQLite::Statement columns(db, "SELECT 1 FROM pragma_table_info(?) WHERE name = ?");
    columns.bind(1, table);
    columns.bind(2, column);
    return columns.executeStep();
}

// The SQL function yuan_to_cents(price): a price kept in yuan as whole cents, read through kit::Money;
// NULL where it is no amount (NULL, empty, a word).
void centsOf(sqlite3_context* context, int /*count*/, sqlite3_value** arguments)
{
    sqlite3_value* stored = arguments[0];
    kit::Value price = kit::Value::null();
    switch (sqlite3_value_type(stored)) {
    case SQLITE_INTEGER: price = kit::Value(static_cast<long long>(sqlite3_value_int64(stored))); break;
    case SQLITE_FLOAT: price = kit::Value(sqlite3_value_double(stored)); break;
    case SQLITE_NULL: break;
    default:
        price = kit::Value(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_value_text(stored)), sqlite3_value_bytes(stored)));
    }
    if (const std::optional<kit::Money> amount = kit::Money::fromValue(price))
        sqlite3_result_int64(context, amount->cents());
    else
        sqlite3_result_null(context);
}

// The column in yuan becomes the one in cents.
void convertToCents(SQLite::Database& db, const std::string& table, const std::string& yuan, const std::string& cents)
{
    db.exec("ALTER TABLE " + table + " ADD COLUMN " + cents + " INTEGER");
    db.exec("UPDATE " + table + " SET " + cents + " = yuan_to_cents(" + yuan + ")");
    db.exec("ALTER TABLE " + table + " DROP COLUMN " + yuan);
}

}  // namespace

bool Schema::upgrades(int version)
{
    return version >= 6 && version < kVersion;
}

void Schema::upgrade(SQLite::Database& db, int version)
{
    if (!upgrades(version))
        return;
    db.createFunction("yuan_to_cents", 1, true, nullptr, &centsOf);
    SQLite::Transaction transaction(db);
    for (const auto& prices : kPricesInCents) {
        if (db.tableExists(prices.table) && hasColumn(db, prices.table, prices.yuan))
            convertToCents(db, prices.table, prices.yuan, prices.cents);
    }
    // Nobody knows how an earlier server's mailboxes were bound: none of them is proved.
    if (db.tableExists("users") && !hasColumn(db, "users", "email_proved"))
        db.exec("ALTER TABLE users ADD COLUMN email_proved INTEGER NOT NULL DEFAULT 0");
    // Each session stored before is a device of its own, and its codes roll as before; the codes
    // already sent were asked for by nobody the server knows. Up to 9 no session kept its
    // address, and no device had proved a phone.
    for (const auto& added : kAddedColumns) {
        if (db.tableExists(added.table) && !hasColumn(db, added.table, added.column))
            db.exec(std::string("ALTER TABLE ") + added.table + " ADD COLUMN " + added.column + " " + added.type);
    }
    if (db.tableExists("sessions")) {
        db.exec("UPDATE sessions SET device = id WHERE device = 0");
        db.exec("DROP INDEX IF EXISTS sessions_anonymous");
    }
    db.exec("PRAGMA user_version = " + std::to_string(kVersion));
    transaction.commit();
}

void Schema::apply(SQLite::Database& db)
{
    SQLite::Transaction transaction(db);
    for (const char* statement : kStatements)
        db.exec(statement);
    for (const auto& index : kIndexesOnSeededTables) {
        if (db.tableExists(index.table))
            db.exec(index.statement);
    }
    db.exec("PRAGMA user_version = " + std::to_string(kVersion));
    transaction.commit();
}

}  // namespace quvan::server

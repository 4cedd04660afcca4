#include "Schema.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Transaction.h>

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

    // Accounts. Passwords are kept in the app's hash form.
    "CREATE TABLE IF NOT EXISTS users (userid INTEGER PRIMARY KEY, username TEXT NOT NULL UNIQUE, tel TEXT UNIQUE, "
    "password TEXT NOT NULL, safepassword TEXT, nickname TEXT, headimg TEXT, sex INTEGER NOT NULL DEFAULT 1, "
    "email TEXT, address TEXT, realname TEXT, idnumber TEXT, cashaccount TEXT, isadviser INTEGER NOT NULL DEFAULT 0, "
    "invitees TEXT)",

    // Sessions and their rolling codes; a session is bound to a user while signed in.
    "CREATE TABLE IF NOT EXISTS sessions (id INTEGER PRIMARY KEY AUTOINCREMENT, userid INTEGER REFERENCES "
    "users(userid), created_at REAL NOT NULL, last_seen REAL NOT NULL)",
    "CREATE TABLE IF NOT EXISTS session_codes (id INTEGER PRIMARY KEY AUTOINCREMENT, code TEXT NOT NULL UNIQUE, "
    "session_id INTEGER NOT NULL REFERENCES sessions(id) ON DELETE CASCADE, issued_at REAL NOT NULL)",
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
};

}  // namespace

void Schema::apply(SQLite::Database& db)
{
    SQLite::Transaction transaction(db);
    for (const char* statement : kStatements)
        db.exec(statement);
    db.exec("PRAGMA user_version = " + std::to_string(kVersion));
    transaction.commit();
}

}  // namespace quvan::server

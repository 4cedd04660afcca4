#pragma once

#include <QByteArray>
#include <QString>

#include <initializer_list>

namespace SQLite {
class Database;
}

namespace quvan::server {

// The keys that sign what outlives the server process: a link a user hands on. A key that lived
// only in memory would void them all at a restart, so each is made once per data folder and kept
// in its database (`server_keys`). No reply, page or log ever carries one. A data folder started from a seed template
// drops the template's keys, so no two folders share a key.
//
// The payment provider's result key is not among them (ProviderRoutes): the app hands its
// signed result back at once, and a result lost to a restart costs nothing, since the order's
// state is read from the server afterwards.
class ServerKeys {
public:
    static constexpr int kBytes = 32;
    // The keys' names.
    static constexpr const char* kReportShare = "report-share";

    // Makes the keys the database does not have yet. The server does so before its first request:
    // a key made inside a request's transaction would be lost if the request failed, while a
    // code signed with it might already be remembered.
    static void makeAll(SQLite::Database& db);

    // The database's key of that name, made when it has none.
    static QByteArray key(SQLite::Database& db, const QString& name);
    // A keyed digest (BLAKE2b, 32 bytes) of the parts under the database's key of that name.
    static QByteArray digest(SQLite::Database& db, const QString& name, std::initializer_list<QString> parts);
    // The same digest under a key in hand.
    static QByteArray digestUnder(const QByteArray& key, std::initializer_list<QString> parts);
    // Forgets every key of the database (a copied template's).
    static void forgetAll(SQLite::Database& db);
};

}  // namespace quvan::server

/*
 * Keeps random signing keys by name in the server_keys table and computes keyed BLAKE2b digests
 * with them. A digest by name first goes through key(), which reads the kept key or makes, stores
 * and rereads one, and digestUnder() then hashes the parts. No key is cached in memory, so a call
 * by name reads the database.
 */
#include "ServerKeys.h"

#include "ServerDatabase.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <sodium.h>

#include <optional>
#include <stdexcept>

namespace quvan::server {

namespace {

std::optional<QByteArray> keptKey(SQLite::Database& db, const QString& name)
{
    const auto read = ServerDatabase::prepared(db, "SELECT secret FROM server_keys WHERE name = ?");
    Sql::bind(*read, 1, name);
    if (!read->executeStep())
        return std::nullopt;
    const SQLite::Column secret = read->getColumn(0);
    // The blob belongs to the statement, so it is copied before the handle ends and resets it.
    QByteArray kept(static_cast<const char*>(secret.getBlob()), secret.getBytes());
    // A key of another length throws and is not replaced, since a new one would void what the old
    // one signed.
    if (kept.size() != ServerKeys::kBytes)
        throw std::runtime_error("the kept key " + name.toStdString() + " has the wrong size");
    return kept;
}

}  // namespace

QByteArray ServerKeys::key(SQLite::Database& db, const QString& name)
{
    if (auto kept = keptKey(db, name))
        return *kept;
    if (sodium_init() < 0)
        throw std::runtime_error("libsodium cannot start");
    QByteArray made(kBytes, Qt::Uninitialized);
    randombytes_buf(made.data(), static_cast<size_t>(made.size()));
    {
        // Another connection may have made it meanwhile: the first one kept is the key.
        const auto keep =
            ServerDatabase::prepared(db, "INSERT OR IGNORE INTO server_keys (name, secret) VALUES (?, ?)");
        Sql::bind(*keep, 1, name);
        keep->bind(2, made.constData(), static_cast<int>(made.size()));
        keep->exec();
    }
    // Read back because an ignored insert leaves another connection's key in the row, and the
    // bytes made here would then be kept nowhere.
    if (auto kept = keptKey(db, name))
        return *kept;
    throw std::runtime_error("cannot keep the key " + name.toStdString());
}

void ServerKeys::makeAll(SQLite::Database& db)
{
    key(db, QString::fromLatin1(kReportShare));
}

QByteArray ServerKeys::digest(SQLite::Database& db, const QString& name, std::initializer_list<QString> parts)
{
    return digestUnder(key(db, name), parts);
}

QByteArray ServerKeys::digestUnder(const QByteArray& key, std::initializer_list<QString> parts)
{
    crypto_generichash_state state;
    crypto_generichash_init(&state, reinterpret_cast<const unsigned char*>(key.constData()),
                            static_cast<size_t>(key.size()), crypto_generichash_BYTES);
    for (const QString& part : parts) {
        // {"ab", "c"} goes in as 2, ab, 1, c but {"a", "bc"} as 1, a, 2, bc. An empty part still
        // adds its length.
        const QByteArray bytes = part.toUtf8();
        // Each part's length first, so no two lists of parts run together into the same bytes.
        const auto length = static_cast<quint64>(bytes.size());
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(&length), sizeof length);
        crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(bytes.constData()),
                                  static_cast<unsigned long long>(bytes.size()));
    }
    QByteArray out(crypto_generichash_BYTES, Qt::Uninitialized);
    crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(out.data()), static_cast<size_t>(out.size()));
    return out;
}

void ServerKeys::forgetAll(SQLite::Database& db)
{
    // Deleting from a missing table would throw, so a database without one is left alone.
    if (db.tableExists("server_keys"))
        db.exec("DELETE FROM server_keys");
}

}  // namespace quvan::server

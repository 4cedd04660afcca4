#include "SessionStore.h"

#include "ServerDatabase.h"
#include "ServerTime.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QRandomGenerator>

namespace quvan::server {

SessionStore::SessionStore(SQLite::Database& db) : db_(db) {}

Session SessionStore::resolve(const QStringList& offeredCodes)
{
    Session session;
    qint64 newestCode = -1;
    const auto find = ServerDatabase::prepared(
        db_,
        "SELECT c.id, s.id, s.userid FROM session_codes c JOIN sessions s ON s.id = c.session_id "
        "WHERE c.code = ?");
    for (const QString& code : offeredCodes) {
        // Codes are short; anything long is not one of ours and need not reach the index.
        if (code.size() > 64)
            continue;
        Sql::bind(*find, 1, code);
        if (find->executeStep() && find->getColumn(0).getInt64() > newestCode) {
            newestCode = find->getColumn(0).getInt64();
            session.id = find->getColumn(1).getInt64();
            session.userId =
                find->getColumn(2).isNull() ? std::nullopt : std::optional<qint64>(find->getColumn(2).getInt64());
        }
        find->reset();
    }
    const double now = ServerTime::nowPrecise();
    if (newestCode < 0) {
        const auto create =
            ServerDatabase::prepared(db_, "INSERT INTO sessions (userid, created_at, last_seen) VALUES (NULL, ?, ?)");
        create->bind(1, now);
        create->bind(2, now);
        create->exec();
        session.id = db_.getLastInsertRowid();
        session.isNew = true;
        return session;
    }
    const auto touch = ServerDatabase::prepared(db_, "UPDATE sessions SET last_seen = ? WHERE id = ?");
    touch->bind(1, now);
    touch->bind(2, static_cast<int64_t>(session.id));
    touch->exec();
    return session;
}

QString SessionStore::issueCode(qint64 sessionId)
{
    QString code;
    const auto insert = ServerDatabase::prepared(
        db_, "INSERT OR IGNORE INTO session_codes (code, session_id, issued_at) VALUES (?, ?, ?)");
    // A clash among 36^24 codes is not expected; the loop only makes one harmless.
    for (;;) {
        code = newCode();
        Sql::bind(*insert, 1, code);
        insert->bind(2, static_cast<int64_t>(sessionId));
        insert->bind(3, ServerTime::nowPrecise());
        const int inserted = insert->exec();
        insert->reset();
        if (inserted > 0)
            break;
    }
    const auto prune = ServerDatabase::prepared(
        db_,
        "DELETE FROM session_codes WHERE session_id = ?1 AND id <= (SELECT id FROM session_codes "
        "WHERE session_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)");
    prune->bind(1, static_cast<int64_t>(sessionId));
    prune->bind(2, kCodesKept);
    prune->exec();
    return code;
}

void SessionStore::bindUser(qint64 sessionId, std::optional<qint64> userId)
{
    const auto update = ServerDatabase::prepared(db_, "UPDATE sessions SET userid = ? WHERE id = ?");
    if (userId)
        update->bind(1, static_cast<int64_t>(*userId));
    else
        update->bind(1);
    update->bind(2, static_cast<int64_t>(sessionId));
    update->exec();
}

int SessionStore::pruneAnonymous(double idleSeconds)
{
    const auto prune = ServerDatabase::prepared(db_, "DELETE FROM sessions WHERE userid IS NULL AND last_seen < ?");
    prune->bind(1, ServerTime::nowPrecise() - idleSeconds);
    return prune->exec();
}

QString SessionStore::newCode()
{
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    constexpr int kLength = 24;
    constexpr quint32 kAlphabetSize = 36;
    // Words at or above the last whole multiple of the alphabet would favour its first letters.
    constexpr quint32 kFairLimit = 0xFFFFFFFFu - 0xFFFFFFFFu % kAlphabetSize;
    QString code;
    code.reserve(kLength);
    // One draw from the system source for the whole code: a draw per letter costs more than the
    // rest of issuing it.
    quint32 words[kLength + 8];
    while (code.size() < kLength) {
        QRandomGenerator::system()->fillRange(words);
        for (const quint32 word : words) {
            if (word < kFairLimit && code.size() < kLength)
                code += QChar::fromLatin1(alphabet[word % kAlphabetSize]);
        }
    }
    return code;
}

}  // namespace quvan::server

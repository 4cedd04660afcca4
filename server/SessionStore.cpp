#include "SessionStore.h"

#include "ServerDatabase.h"
#include "ServerKeys.h"
#include "ServerTime.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QRandomGenerator>

#include <sodium.h>

namespace quvan::server {

namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
constexpr quint32 kAlphabetSize = 36;
constexpr int kCodeLength = 24;
// An anonymous code is a random half and its signature: about 62 bits each.
constexpr int kNonceLength = 12;

}  // namespace

SessionStore::SessionStore(SQLite::Database& db) : db_(db) {}

Session SessionStore::resolve(const QStringList& offeredCodes)
{
    Session session;
    qint64 newestCode = -1;
    {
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
    }
    if (newestCode < 0) {
        for (const QString& code : offeredCodes) {
            if (isAnonymousCode(code) && !session.anonymousCodes.contains(code))
                session.anonymousCodes << code;
        }
        return session;
    }
    const auto touch = ServerDatabase::prepared(db_, "UPDATE sessions SET last_seen = ? WHERE id = ?");
    touch->bind(1, ServerTime::nowPrecise());
    touch->bind(2, static_cast<int64_t>(session.id));
    touch->exec();
    return session;
}

QString SessionStore::issueCode(const Session& session)
{
    if (!session.stored()) {
        const QString nonce = randomCode(kNonceLength);
        return nonce + anonymousSignature(nonce);
    }
    QString code;
    {
        const auto insert = ServerDatabase::prepared(
            db_, "INSERT OR IGNORE INTO session_codes (code, session_id, issued_at) VALUES (?, ?, ?)");
        // A clash among 36^24 codes is not expected; the loop only makes one harmless.
        for (;;) {
            code = randomCode(kCodeLength);
            Sql::bind(*insert, 1, code);
            insert->bind(2, static_cast<int64_t>(session.id));
            insert->bind(3, ServerTime::nowPrecise());
            const int inserted = insert->exec();
            insert->reset();
            if (inserted > 0)
                break;
        }
    }
    const auto prune = ServerDatabase::prepared(
        db_,
        "DELETE FROM session_codes WHERE session_id = ?1 AND id <= (SELECT id FROM session_codes "
        "WHERE session_id = ?1 ORDER BY id DESC LIMIT 1 OFFSET ?2)");
    prune->bind(1, static_cast<int64_t>(session.id));
    prune->bind(2, kCodesKept);
    prune->exec();
    return code;
}

void SessionStore::bindUser(Session& session, std::optional<qint64> userId)
{
    if (!session.stored()) {
        // Signing out a session that was never stored changes nothing.
        if (!userId)
            return;
        const double now = ServerTime::nowPrecise();
        {
            const auto create = ServerDatabase::prepared(
                db_, "INSERT INTO sessions (userid, created_at, last_seen) VALUES (NULL, ?, ?)");
            create->bind(1, now);
            create->bind(2, now);
            create->exec();
        }
        session.id = db_.getLastInsertRowid();
        // The codes it signed in with stay the session's, as a stored session's codes do: a screen
        // opened before signing in keeps its code.
        const auto adopt = ServerDatabase::prepared(
            db_, "INSERT OR IGNORE INTO session_codes (code, session_id, issued_at) VALUES (?, ?, ?)");
        for (const QString& code : std::as_const(session.anonymousCodes)) {
            Sql::bind(*adopt, 1, code);
            adopt->bind(2, static_cast<int64_t>(session.id));
            adopt->bind(3, now);
            adopt->exec();
            adopt->reset();
        }
    }
    {
        const auto update = ServerDatabase::prepared(db_, "UPDATE sessions SET userid = ? WHERE id = ?");
        if (userId)
            update->bind(1, static_cast<int64_t>(*userId));
        else
            update->bind(1);
        update->bind(2, static_cast<int64_t>(session.id));
        update->exec();
    }
    if (!userId)
        pruneAnonymous();
}

int SessionStore::pruneAnonymous(double idleSeconds, int kept)
{
    int pruned = 0;
    {
        const auto idle = ServerDatabase::prepared(db_, "DELETE FROM sessions WHERE userid IS NULL AND last_seen < ?");
        idle->bind(1, ServerTime::nowPrecise() - idleSeconds);
        pruned += idle->exec();
    }
    const auto beyond = ServerDatabase::prepared(
        db_,
        "DELETE FROM sessions WHERE id IN (SELECT id FROM sessions WHERE userid IS NULL ORDER BY last_seen DESC "
        "LIMIT -1 OFFSET ?)");
    beyond->bind(1, kept);
    pruned += beyond->exec();
    return pruned;
}

bool SessionStore::isAnonymousCode(const QString& code)
{
    if (code.size() != kCodeLength)
        return false;
    for (const QChar c : code) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')))
            return false;
    }
    const QByteArray expected = anonymousSignature(code.left(kNonceLength)).toLatin1();
    const QByteArray given = QStringView(code).mid(kNonceLength).toLatin1();
    return sodium_memcmp(expected.constData(), given.constData(), static_cast<size_t>(expected.size())) == 0;
}

QString SessionStore::anonymousSignature(const QString& nonce)
{
    if (key_.isEmpty())
        key_ = ServerKeys::key(db_, QString::fromLatin1(ServerKeys::kAnonymousSession));
    const QByteArray digest = ServerKeys::digestUnder(key_, {nonce});
    QString signature;
    signature.reserve(kCodeLength - kNonceLength);
    for (int i = 0; i < kCodeLength - kNonceLength; ++i)
        signature += QChar::fromLatin1(kAlphabet[static_cast<quint8>(digest.at(i)) % kAlphabetSize]);
    return signature;
}

QString SessionStore::randomCode(int length)
{
    // Words at or above the last whole multiple of the alphabet would favour its first letters.
    constexpr quint32 kFairLimit = 0xFFFFFFFFu - 0xFFFFFFFFu % kAlphabetSize;
    QString code;
    code.reserve(length);
    // One draw from the system source for the whole code: a draw per letter costs more than the
    // rest of issuing it.
    quint32 words[kCodeLength + 8];
    while (code.size() < length) {
        QRandomGenerator::system()->fillRange(words);
        for (const quint32 word : words) {
            if (word < kFairLimit && code.size() < length)
                code += QChar::fromLatin1(kAlphabet[word % kAlphabetSize]);
        }
    }
    return code;
}

}  // namespace quvan::server

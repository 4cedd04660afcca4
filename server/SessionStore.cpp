/*
 * Keeps sessions and their codes in two SQLite tables. The offered codes lead to at most one
 * session row; the Session made from it then passes through signing in, storing or signing out,
 * and issuing a code, and these steps update it in place. A sign-in leaves a flag on that object
 * which the next issueCode() uses up, so the code must be issued afterwards and from the same
 * object. Surplus and idle rows are deleted as part of signing in and out.
 */
#include "SessionStore.h"

#include "AttemptLimits.h"
#include "ServerDatabase.h"
#include "ServerTime.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QRandomGenerator>

namespace quvan::server {

namespace {

constexpr char kAlphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
// The 26 letters and 10 digits, without the terminating zero that sizeof would count.
constexpr quint32 kAlphabetSize = 36;
// 24 letters out of 36 give about 124 bits. randomCode() also sizes its buffer by this.
constexpr int kCodeLength = 24;

}  // namespace

SessionStore::SessionStore(SQLite::Database& db) : db_(db) {}

SessionStore::Found SessionStore::find(SQLite::Database& db, const QStringList& offeredCodes)
{
    Found found;
    // The join means that a code whose session row is gone finds nothing, even if the code's own
    // row remains.
    const auto lookUp = ServerDatabase::prepared(
        db,
        "SELECT c.id, s.id, s.userid, s.device FROM session_codes c JOIN sessions s ON s.id = c.session_id "
        "WHERE c.code = ? AND s.last_seen > ?");
    // A session left unused too long is over, whether or not its row has been pruned yet.
    const double usedSince = ServerTime::nowPrecise() - kIdleSeconds;
    for (const QString& code : offeredCodes) {
        // Codes are short; anything long is not one of ours and need not reach the index.
        if (code.size() > 64)
            continue;
        Sql::bind(*lookUp, 1, code);
        lookUp->bind(2, usedSince);
        // The highest code row wins, whatever the order offered: rows 7, 12 and 9 leave 12. The
        // starting value of -1 lets the first match in.
        if (lookUp->executeStep() && lookUp->getColumn(0).getInt64() > found.code) {
            found.code = lookUp->getColumn(0).getInt64();
            found.id = lookUp->getColumn(1).getInt64();
            found.userId =
                lookUp->getColumn(2).isNull() ? std::nullopt : std::optional<qint64>(lookUp->getColumn(2).getInt64());
            found.device = lookUp->getColumn(3).getInt64();
        }
        // SQLite refuses new bindings on a statement that has been stepped but not reset.
        lookUp->reset();
    }
    return found;
}

Session SessionStore::resolve(const QStringList& offeredCodes, const QString& address)
{
    const Found found = find(db_, offeredCodes);
    Session session;
    session.address = address;
    // Even without a row the session carries the address, which keep() or signIn() may store
    // later.
    if (found.id == 0)
        return session;
    session.id = found.id;
    session.device = found.device;
    session.userId = found.userId;
    // Each use restarts the idle period and moves the session to the address whose anonymous quota
    // it counts against.
    const auto touch = ServerDatabase::prepared(db_, "UPDATE sessions SET last_seen = ?, address = ? WHERE id = ?");
    touch->bind(1, ServerTime::nowPrecise());
    Sql::bind(*touch, 2, address);
    touch->bind(3, static_cast<int64_t>(session.id));
    touch->exec();
    return session;
}

std::optional<qint64> SessionStore::signedInUser(SQLite::Database& db, const QStringList& offeredCodes)
{
    // Unknown codes and an anonymous session both give nullopt here.
    return find(db, offeredCodes).userId;
}

QString SessionStore::issueCode(Session& session)
{
    // An anonymous caller's code is kept nowhere: the server reads it, as any code it does not
    // know, as an anonymous caller.
    if (!session.stored())
        return randomCode(kCodeLength);
    QString code;
    {
        // A code already taken inserts no row, so exec() answers 0 and the loop draws again.
        const auto insert = ServerDatabase::prepared(
            db_, "INSERT OR IGNORE INTO session_codes (code, session_id, issued_at, pinned) VALUES (?, ?, ?, ?)");
        // A clash among 36^24 codes is not expected; the loop only makes one harmless.
        for (;;) {
            code = randomCode(kCodeLength);
            Sql::bind(*insert, 1, code);
            insert->bind(2, static_cast<int64_t>(session.id));
            insert->bind(3, ServerTime::nowPrecise());
            insert->bind(4, session.pinNextCode ? 1 : 0);
            const int inserted = insert->exec();
            insert->reset();
            if (inserted > 0)
                break;
        }
    }
    // Cleared after one use, so a sign-in pins a single code.
    session.pinNextCode = false;
    // The inner query finds the newest unpinned code beyond the kept ones, and it goes with all
    // older ones. With 53 unpinned codes and 50 kept, that is the 51st newest and two more. With
    // 50 or fewer the inner query is NULL, the comparison is not true and nothing is deleted.
    const auto prune = ServerDatabase::prepared(
        db_,
        "DELETE FROM session_codes WHERE session_id = ?1 AND pinned = 0 AND id <= (SELECT id FROM session_codes "
        "WHERE session_id = ?1 AND pinned = 0 ORDER BY id DESC LIMIT 1 OFFSET ?2)");
    prune->bind(1, static_cast<int64_t>(session.id));
    prune->bind(2, kCodesKept);
    prune->exec();
    return code;
}

void SessionStore::insert(Session& session, std::optional<qint64> userId)
{
    const double now = ServerTime::nowPrecise();
    const auto create = ServerDatabase::prepared(
        db_, "INSERT INTO sessions (userid, created_at, last_seen, device, address) VALUES (?, ?, ?, ?, ?)");
    // Binding an index without a value stores NULL, which is how pruneAnonymous() recognises an
    // anonymous row.
    if (userId)
        create->bind(1, static_cast<int64_t>(*userId));
    else
        create->bind(1);
    create->bind(2, now);
    create->bind(3, now);
    create->bind(4, static_cast<int64_t>(session.device));
    Sql::bind(*create, 5, session.address);
    create->exec();
    // Read before anything else is inserted on this connection, which would change the answer.
    session.id = db_.getLastInsertRowid();
    session.userId = userId;
    // The row id is known only after the insert, hence the second statement. Row 41 stored with
    // device 0 becomes device 41; a later sign-in from it may be row 57, still on device 41.
    if (session.device == 0) {
        // The first session of an app names its device.
        session.device = session.id;
        const auto name = ServerDatabase::prepared(db_, "UPDATE sessions SET device = id WHERE id = ?");
        name->bind(1, static_cast<int64_t>(session.id));
        name->exec();
    }
}

void SessionStore::signIn(Session& session, qint64 userId)
{
    // insert() overwrites session.id, so the old row's id is saved first.
    const qint64 ended = session.id;
    insert(session, userId);
    session.pinNextCode = true;
    if (ended != 0) {
        const auto end = ServerDatabase::prepared(db_, "DELETE FROM sessions WHERE id = ?");
        end->bind(1, static_cast<int64_t>(ended));
        end->exec();
    }
    // Runs once the old session is gone, so that one does not take up a place in the account's
    // quota.
    pruneAccount(userId);
    pruneIdle(kIdleSeconds);
}

void SessionStore::keep(Session& session)
{
    if (session.stored())
        return;
    insert(session, std::nullopt);
    // The new row was used just now, so it ranks among those kept.
    pruneAnonymous(session.address, kAnonymousPerAddress);
}

void SessionStore::signOut(Session& session)
{
    // Cleared before the early return, so the caller's object is anonymous in either case.
    session.userId.reset();
    // A session that was never stored has nothing to sign out.
    if (!session.stored())
        return;
    const auto update = ServerDatabase::prepared(db_, "UPDATE sessions SET userid = NULL WHERE id = ?");
    update->bind(1, static_cast<int64_t>(session.id));
    update->exec();
    pruneAnonymous(session.address, kAnonymousPerAddress);
    prune();
}

void SessionStore::signOutOthers(qint64 userId, qint64 keep)
{
    // SQLite hands out row ids from 1, so a `keep` of 0 spares no row.
    const auto others = ServerDatabase::prepared(db_, "UPDATE sessions SET userid = NULL WHERE userid = ? AND id != ?");
    others->bind(1, static_cast<int64_t>(userId));
    others->bind(2, static_cast<int64_t>(keep));
    others->exec();
    prune();
}

void SessionStore::pruneAccount(qint64 userId)
{
    // SQLite takes an OFFSET only after a LIMIT, and -1 means no limit: the first ten are skipped
    // and the rest deleted. Equal times are settled by the higher id.
    const auto beyond = ServerDatabase::prepared(
        db_,
        "DELETE FROM sessions WHERE id IN (SELECT id FROM sessions WHERE userid = ? ORDER BY last_seen DESC, id DESC "
        "LIMIT -1 OFFSET ?)");
    beyond->bind(1, static_cast<int64_t>(userId));
    beyond->bind(2, kSignedInPerAccount);
    beyond->exec();
}

int SessionStore::pruneAnonymous(const std::optional<QString>& address, int kept)
{
    // A session whose device is known to an account (a source "device:<device>", AttemptLimits)
    // is not counted.
    const auto beyond = ServerDatabase::prepared(
        db_,
        "DELETE FROM sessions WHERE id IN (SELECT s.id FROM sessions s WHERE s.userid IS NULL AND (?2 IS NULL OR "
        "s.address = ?2) AND NOT EXISTS (SELECT 1 FROM known_sources k WHERE k.source = ?1 || s.device) ORDER BY "
        "s.last_seen DESC, s.id DESC LIMIT -1 OFFSET ?3)");
    // The query joins this prefix to the device number, so device 41 is looked up as "device:41".
    Sql::bind(*beyond, 1, QString::fromLatin1(AttemptLimits::kDeviceSourcePrefix));
    // NULL switches the address condition off, and the quota then covers all addresses together.
    if (address)
        Sql::bind(*beyond, 2, *address);
    else
        beyond->bind(2);
    beyond->bind(3, kept);
    return beyond->exec();
}

int SessionStore::pruneIdle(double idleSeconds)
{
    // find() demands a strictly later time, so a row exactly at the limit is already over there
    // but stays until a later pass.
    const auto idle = ServerDatabase::prepared(db_, "DELETE FROM sessions WHERE last_seen < ?");
    idle->bind(1, ServerTime::nowPrecise() - idleSeconds);
    return idle->exec();
}

int SessionStore::prune(double idleSeconds, int kept)
{
    // Rows removed by the first call are gone before the second counts, so none is counted twice.
    return pruneIdle(idleSeconds) + pruneAnonymous(std::nullopt, kept);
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
    // 32 words are drawn for 24 letters, so a second draw happens only if nine or more are
    // rejected.
    while (code.size() < length) {
        QRandomGenerator::system()->fillRange(words);
        for (const quint32 word : words) {
            // The limit works out at 4294967292, so only the top four word values are skipped. A
            // word of 75 gives 75 % 36 = 3, the letter d.
            if (word < kFairLimit && code.size() < length)
                code += QChar::fromLatin1(kAlphabet[word % kAlphabetSize]);
        }
    }
    return code;
}

}  // namespace quvan::server

/*
 * Wraps a route's handler so that repeated and excessive writes are answered without running it.
 * For each request the guard works out who is calling and a digest of what is asked, looks both up
 * in `write_log`, and runs the handler only if neither an earlier answer nor a full limit turns
 * up. A successful outcome is then logged, and that row serves both the repeat check and the
 * counting of later requests. The handler's work and the log row are separate steps, in that
 * order.
 */
#include "WriteLimits.h"

#include "ApiCall.h"
#include "AttemptLimits.h"
#include "ServerDatabase.h"
#include "ServerTime.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QCryptographicHash>

#include <algorithm>
#include <cmath>
#include <optional>

namespace quvan::server {

using kit::Value;

namespace {

// The prefix in `key` keeps accounts and addresses apart in the one `caller` column; `byAddress`
// chooses which of the two limits applies.
struct Caller {
    QString key;
    bool byAddress = false;
};

Caller callerOf(ApiCall& call)
{
    if (const auto user = call.provenCaller())
        return {QStringLiteral("user:") + QString::number(*user), false};
    return {QStringLiteral("address:") + AttemptLimits::addressOf(call.request), true};
}

// What the request asks for, as one digest: every parameter but the echo code, the client key and
// the credentials, which change from one sending to the next or only name the caller.
QString digestOf(const ApiRequest& request)
{
    // A parameter listed here never makes two requests differ. One that changes with each sending
    // and is missing from the list would stop repeats from being recognised.
    static const QStringList ignored = {
        QStringLiteral("i"),        QStringLiteral("k"),       QStringLiteral("username"), QStringLiteral("password"),
        QStringLiteral("usercode"), QStringLiteral("usercod"), QStringLiteral("userid")};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (request.params.isDictionary()) {
        for (const auto& [key, value] : request.params.entries()) {
            if (ignored.contains(key))
                continue;
            hash.addData(key.toUtf8());
            // The zero bytes mark where a key and a value end: without them, key `a` with 12 and
            // key `a1` with 2 would both feed "a12" to the hash.
            hash.addData(QByteArrayView("\0", 1));
            hash.addData(value.toJson());
            hash.addData(QByteArrayView("\0", 1));
        }
    }
    return QString::fromLatin1(hash.result().toHex());
}

std::optional<ApiOutcome> firstAnswer(SQLite::Database& db, const QString& kind, const Caller& caller,
                                      const QString& digest, double since)
{
    const auto find = ServerDatabase::prepared(
        db, "SELECT answer FROM write_log WHERE kind = ? AND caller = ? AND at > ? AND digest = ? ORDER BY id LIMIT 1");
    Sql::bind(*find, 1, kind);
    Sql::bind(*find, 2, caller.key);
    find->bind(3, since);
    Sql::bind(*find, 4, digest);
    if (!find->executeStep())
        return std::nullopt;
    const Value answer = Value::fromJson(find->getColumn(0).getText());
    // The answer is rebuilt from the two fields `record` stores, `data` and `message`; the keys
    // must stay the same in both places.
    return ApiOutcome::ok(answer[QStringLiteral("data")], answer[QStringLiteral("message")].toString());
}

// When the caller made the write that filled `most` since `since` (its `most`-th newest), or
// nothing while it has made fewer. Reads `most` rows at most: a caller's count costs no more than
// its limit, however much it sent.
std::optional<double> filledAt(SQLite::Database& db, const QString& kind, const Caller& caller, double since, int most)
{
    const auto write = ServerDatabase::prepared(
        db, "SELECT at FROM write_log WHERE kind = ? AND caller = ? AND at > ? ORDER BY at DESC LIMIT 1 OFFSET ?");
    Sql::bind(*write, 1, kind);
    Sql::bind(*write, 2, caller.key);
    write->bind(3, since);
    // With `most` = 3 the offset skips two rows and reads the third newest; with only two writes
    // there is no row, hence room. `most` must be at least 1, which the guard checks before
    // calling.
    write->bind(4, most - 1);
    if (!write->executeStep())
        return std::nullopt;
    return write->getColumn(0).getDouble();
}

void record(SQLite::Database& db, const QString& kind, const Caller& caller, const QString& digest,
            const ApiOutcome& outcome, double now)
{
    // What is a day old counts for nobody any more.
    const auto forget = ServerDatabase::prepared(db, "DELETE FROM write_log WHERE at <= ?");
    // This removes old rows of all kinds and callers, not just this caller's, so those who never
    // return leave nothing behind.
    forget->bind(1, now - WriteLimits::kDaySeconds);
    forget->exec();
    const auto keep =
        ServerDatabase::prepared(db, "INSERT INTO write_log (kind, caller, digest, answer, at) VALUES (?, ?, ?, ?, ?)");
    Sql::bind(*keep, 1, kind);
    Sql::bind(*keep, 2, caller.key);
    Sql::bind(*keep, 3, digest);
    const Value answer =
        Value::dictionary({{QStringLiteral("data"), outcome.data}, {QStringLiteral("message"), outcome.message}});
    keep->bind(4, answer.toJson().toStdString());
    keep->bind(5, now);
    keep->exec();
}

}  // namespace

// The returned handler owns its copies of the limit and the wrapped handler, so it does not depend
// on the caller's objects.
ApiHandler WriteLimits::guard(WriteLimit limit, ApiHandler handler)
{
    return [limit = std::move(limit), handler = std::move(handler)](ApiCall& call) {
        const Caller caller = callerOf(call);
        const double now = ServerTime::nowPrecise();
        const double since = now - kDaySeconds;
        const QString digest = digestOf(call.request);
        // Repeats are looked up before the limits, so a caller that has used up its allowance can
        // still fetch the answer to a write already made.
        if (limit.repeats == WriteLimit::Repeats::AnsweredOnce) {
            if (auto first = firstAnswer(call.db, limit.kind, caller, digest, since))
                return *first;
        }
        if (caller.byAddress) {
            const double windowStart = now - kWindowSeconds;
            const auto filled = limit.perAddressWindow > 0
                ? filledAt(call.db, limit.kind, caller, windowStart, limit.perAddressWindow)
                : std::nullopt;
            // Room again once that write leaves the window.
            if (filled) {
                // If the write that filled the limit was made at 1000 and it is now 1330, the
                // window starts at 730 and that write leaves it in 270 seconds: 4.5 minutes, told
                // as 5.
                const int minutes = std::max(1, static_cast<int>(std::ceil((*filled - windowStart) / 60)));
                return ApiOutcome::refuse(QStringLiteral("操作过于频繁，请%1分钟后再试").arg(minutes));
            }
        } else if (limit.perDay > 0 && filledAt(call.db, limit.kind, caller, since, limit.perDay)) {
            return ApiOutcome::refuse(limit.refusal);
        }
        ApiOutcome outcome = handler(call);
        // An outcome without `result` leaves no row: it costs no allowance, and the same request
        // runs afresh next time. A handler that throws never gets here either.
        if (outcome.result)
            record(call.db, limit.kind, caller, digest, outcome, now);
        return outcome;
    };
}

}  // namespace quvan::server

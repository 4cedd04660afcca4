#include "AttemptLimits.h"

#include "ApiCall.h"
#include "ApiRequest.h"
#include "PasswordHash.h"
#include "ServerDatabase.h"
#include "ServerTime.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QHostAddress>

#include <algorithm>
#include <cmath>

namespace quvan::server {

namespace {

using Kind = AttemptLimits::Kind;

// Counts kept at most; past that those no longer waiting are dropped, the longest idle first.
constexpr int kMaxCounts = 100'000;
// Wrong texts remembered per count, so that a repeated one counts once, and the bytes kept of
// each one's digest: enough that two texts never share one, and a count stays a small row.
constexpr qsizetype kMaxGuesses = 64;
constexpr qsizetype kGuessBytes = 16;
// Accounts remembered per address; past that a new one is counted but not named.
constexpr int kMaxAccountsPerAddress = 128;

int kindOf(Kind kind)
{
    return static_cast<int>(kind);
}

// The keys of attempt_counts: an account from one source, an account from everywhere, an address
// at any account.
QString sourceCount(const QString& account, const QString& source)
{
    return QStringLiteral("source|") + account + u'|' + source;
}

QString accountCount(const QString& account)
{
    return QStringLiteral("account|") + account;
}

QString addressCount(const QString& address)
{
    return QStringLiteral("address|") + address;
}

// The sources of known_sources and of the per-source counts.
QString addressSource(const QString& address)
{
    return QStringLiteral("address:") + address;
}

QString deviceSource(qint64 device)
{
    return QString::fromLatin1(AttemptLimits::kDeviceSourcePrefix) + QString::number(device);
}

int freeForSource(Kind kind)
{
    return kind == Kind::Code ? AttemptLimits::kFreeCodesForSource : AttemptLimits::kFreeForSource;
}

// Whether the source is known to the account, and whether it proved the account's phone.
struct Known {
    bool known = false;
    bool proved = false;
};

Known knownAs(SQLite::Database& db, const QString& account, const QString& source, double now)
{
    const auto find = ServerDatabase::prepared(
        db, "SELECT proved FROM known_sources WHERE account = ? AND source = ? AND last_at > ?");
    Sql::bind(*find, 1, account);
    Sql::bind(*find, 2, source);
    find->bind(3, now - AttemptLimits::kKnownSeconds);
    if (!find->executeStep())
        return {};
    return {true, find->getColumn(0).getInt() != 0};
}

bool known(SQLite::Database& db, const QString& account, const QString& source, double now)
{
    return knownAs(db, account, source, now).known;
}

// A session signed in to the account, or a device that signed in to it.
bool knownDevice(SQLite::Database& db, const QString& account, const AttemptLimits::Source& source, double now)
{
    if (source.signedInAs && account == AttemptLimits::forUser(*source.signedInAs))
        return true;
    return source.device > 0 && known(db, account, deviceSource(source.device), now);
}

// What an attempt's own failures are counted against: a device that signed in to the account
// is itself; anything else is its address.
QString ownSource(const AttemptLimits::Source& source, bool device)
{
    return device ? deviceSource(source.device) : addressSource(source.address);
}

// Makes the source known to the account again, or anew while the account has learned fewer
// than its few new sources of that kind ("address:", "device:") today; a source that proved the
// phone (`proved`) is learned whatever the day's count, and stays the phone's own.
void remember(SQLite::Database& db, const QString& account, const QString& source, const QString& kindPrefix,
              double now, bool proved = false)
{
    if (!proved && !known(db, account, source, now)) {
        const auto learned =
            ServerDatabase::prepared(db,
                                     "SELECT count(*) FROM known_sources WHERE account = ? AND substr(source, 1, ?) = "
                                     "? AND first_at > ? AND proved = 0");
        Sql::bind(*learned, 1, account);
        learned->bind(2, static_cast<int>(kindPrefix.size()));
        Sql::bind(*learned, 3, kindPrefix);
        learned->bind(4, now - AttemptLimits::kForgetSeconds);
        learned->executeStep();
        if (learned->getColumn(0).getInt() >= AttemptLimits::kNewSourcesPerDay)
            return;
    }
    // A source known no longer starts over: since now, and proved only if it proves it again.
    const auto keep = ServerDatabase::prepared(
        db,
        "INSERT INTO known_sources (account, source, last_at, first_at, proved) VALUES (?1, ?2, ?3, ?3, ?4) "
        "ON CONFLICT(account, source) DO UPDATE SET last_at = excluded.last_at, "
        "first_at = CASE WHEN known_sources.last_at > ?5 THEN known_sources.first_at ELSE excluded.first_at END, "
        "proved = CASE WHEN known_sources.last_at > ?5 THEN max(known_sources.proved, excluded.proved) "
        "ELSE excluded.proved END");
    Sql::bind(*keep, 1, account);
    Sql::bind(*keep, 2, source);
    keep->bind(3, now);
    keep->bind(4, proved ? 1 : 0);
    keep->bind(5, now - AttemptLimits::kKnownSeconds);
    keep->exec();
}

// An account keeps its kKnownPerAccount sources, the devices that proved its phone first, then
// the most recently seen; and none unseen for half a year.
void keepNewest(SQLite::Database& db, const QString& account, double now)
{
    const auto newest = ServerDatabase::prepared(db,
                                                 "DELETE FROM known_sources WHERE account = ?1 AND source NOT IN "
                                                 "(SELECT source FROM known_sources WHERE account = ?1 ORDER BY "
                                                 "proved DESC, last_at DESC LIMIT ?2)");
    Sql::bind(*newest, 1, account);
    newest->bind(2, AttemptLimits::kKnownPerAccount);
    newest->exec();
    const auto forget = ServerDatabase::prepared(db, "DELETE FROM known_sources WHERE last_at <= ?");
    forget->bind(1, now - AttemptLimits::kKnownSeconds);
    forget->exec();
}

struct Count {
    int failures = 0;
    double until = 0;
    QByteArray guesses;  // kGuessBytes a text
};

// The count of a key; an empty one when there is none or it is forgotten.
Count countOf(SQLite::Database& db, Kind kind, const QString& key, double now)
{
    const auto find = ServerDatabase::prepared(db,
                                               "SELECT failures, until, guesses FROM attempt_counts WHERE kind = ? AND "
                                               "key = ? AND (last_at > ? OR until > ?)");
    find->bind(1, kindOf(kind));
    Sql::bind(*find, 2, key);
    find->bind(3, now - AttemptLimits::kForgetSeconds);
    find->bind(4, now);
    Count count;
    if (find->executeStep()) {
        count.failures = find->getColumn(0).getInt();
        count.until = find->getColumn(1).getDouble();
        const SQLite::Column guesses = find->getColumn(2);
        count.guesses = QByteArray(static_cast<const char*>(guesses.getBlob()), guesses.getBytes());
    }
    return count;
}

double waitOf(SQLite::Database& db, Kind kind, const QString& key, double now)
{
    return std::max(0.0, countOf(db, kind, key, now).until - now);
}

// Past the most counts kept, those no longer waiting go, the longest idle first. Counted only
// when a count is new, which is when there may be one too many.
void trim(SQLite::Database& db, double now)
{
    const auto rows = ServerDatabase::prepared(db, "SELECT count(*) FROM attempt_counts");
    rows->executeStep();
    const qint64 over = rows->getColumn(0).getInt64() - kMaxCounts;
    if (over <= 0)
        return;
    const auto drop = ServerDatabase::prepared(db,
                                               "DELETE FROM attempt_counts WHERE id IN (SELECT id FROM attempt_counts "
                                               "WHERE until <= ? ORDER BY last_at LIMIT ?)");
    drop->bind(1, now);
    drop->bind(2, static_cast<int64_t>(over));
    drop->exec();
}

// How long a count past its free failures waits: the first wait, doubled with every further
// failure up to the longest.
struct Waits {
    double first = AttemptLimits::kFirstWaitSeconds;
    double longest = AttemptLimits::kLongestWaitSeconds;
};

// Counts a failure against a key unless the same guess was counted there already; a count past
// `free` starts a wait when `waits`. Answers the key's wait.
double fail(SQLite::Database& db, Kind kind, const QString& key, const QByteArray& guess, int free, bool waits,
            double now, const Waits& span = Waits())
{
    Count count = countOf(db, kind, key, now);
    for (qsizetype at = 0; at + kGuessBytes <= count.guesses.size(); at += kGuessBytes) {
        if (count.guesses.sliced(at, kGuessBytes) == guess)
            return std::max(0.0, count.until - now);
    }
    if (count.guesses.size() >= kMaxGuesses * kGuessBytes)
        count.guesses.clear();
    count.guesses += guess;
    ++count.failures;
    if (waits && count.failures >= free) {
        const int doublings = std::min(count.failures - free, 16);
        count.until = now + std::min(span.longest, span.first * std::ldexp(1.0, doublings));
    }
    const auto keep = ServerDatabase::prepared(
        db,
        "INSERT INTO attempt_counts (kind, key, failures, last_at, until, guesses) VALUES (?, ?, ?, ?, ?, ?) "
        "ON CONFLICT(kind, key) DO UPDATE SET failures = excluded.failures, last_at = excluded.last_at, "
        "until = excluded.until, guesses = excluded.guesses");
    keep->bind(1, kindOf(kind));
    Sql::bind(*keep, 2, key);
    keep->bind(3, count.failures);
    keep->bind(4, now);
    keep->bind(5, count.until);
    keep->bind(6, count.guesses.constData(), static_cast<int>(count.guesses.size()));
    keep->exec();
    if (count.failures == 1)
        trim(db, now);
    return std::max(0.0, count.until - now);
}

// Notes that a failure from `address` fell on `account`; answers how many accounts its failures
// fell on within the day.
int spreadOf(SQLite::Database& db, Kind kind, const QString& address, const QString& account, double now)
{
    const auto fell = ServerDatabase::prepared(db,
                                               "SELECT count(*), total(account = ?) FROM attempt_spread WHERE kind = ? "
                                               "AND address = ? AND at > ?");
    Sql::bind(*fell, 1, account);
    fell->bind(2, kindOf(kind));
    Sql::bind(*fell, 3, address);
    fell->bind(4, now - AttemptLimits::kForgetSeconds);
    fell->executeStep();
    int accounts = fell->getColumn(0).getInt();
    const bool named = fell->getColumn(1).getDouble() > 0;
    if (!named && accounts >= kMaxAccountsPerAddress)
        return accounts + 1;
    const auto note =
        ServerDatabase::prepared(db,
                                 "INSERT INTO attempt_spread (kind, address, account, at) VALUES (?, ?, "
                                 "?, ?) ON CONFLICT(kind, address, account) DO UPDATE SET at = excluded.at");
    note->bind(1, kindOf(kind));
    Sql::bind(*note, 2, address);
    Sql::bind(*note, 3, account);
    note->bind(4, now);
    note->exec();
    return named ? accounts : accounts + 1;
}

// What a day has made forgotten.
void prune(SQLite::Database& db, double now)
{
    const auto counts = ServerDatabase::prepared(db, "DELETE FROM attempt_counts WHERE last_at <= ? AND until <= ?");
    counts->bind(1, now - AttemptLimits::kForgetSeconds);
    counts->bind(2, now);
    counts->exec();
    const auto spread = ServerDatabase::prepared(db, "DELETE FROM attempt_spread WHERE at <= ?");
    spread->bind(1, now - AttemptLimits::kForgetSeconds);
    spread->exec();
}

std::optional<QString> waitMessage(Kind kind, double seconds)
{
    if (seconds <= 0)
        return std::nullopt;
    const int whole = static_cast<int>(std::ceil(seconds));
    const QString span = whole < 60 ? QStringLiteral("%1秒").arg(whole)
        : whole <= 7200             ? QStringLiteral("%1分钟").arg((whole + 59) / 60)
                                    : QStringLiteral("%1小时").arg((whole + 3599) / 3600);
    switch (kind) {
    case Kind::Password: return QStringLiteral("密码错误次数过多，请%1后再试").arg(span);
    case Kind::PayPassword:
        return QStringLiteral("安全密码错误次数过多，请%1后再试，或通过手机验证码重设安全密码").arg(span);
    case Kind::Code: break;
    }
    return QStringLiteral("验证码错误次数过多，请%1后再试").arg(span);
}

}  // namespace

QString AttemptLimits::forUser(qint64 userid)
{
    return QStringLiteral("user:%1").arg(userid);
}

QString AttemptLimits::forLogin(const QString& login)
{
    return QStringLiteral("login:") + login.left(64).toLower();
}

QString AttemptLimits::forTarget(const QString& target)
{
    return QStringLiteral("to:") + target.left(128).toLower();
}

QString AttemptLimits::addressOf(const ApiRequest& request)
{
    const QHostAddress address(request.peer);
    bool v4 = false;
    const quint32 four = address.toIPv4Address(&v4);
    if (v4)
        return QHostAddress(four).toString();
    if (address.protocol() != QAbstractSocket::IPv6Protocol)
        return request.peer;
    Q_IPV6ADDR six = address.toIPv6Address();
    std::fill(six.c + 8, six.c + 16, quint8{0});
    return QHostAddress(six).toString() + QStringLiteral("/64");
}

AttemptLimits::Source AttemptLimits::sourceOf(const ApiCall& call)
{
    return {addressOf(call.request), call.session.device, call.session.userId};
}

AttemptLimits::Standing AttemptLimits::standingOf(SQLite::Database& db, const QString& account, const Source& source)
{
    const double now = ServerTime::nowPrecise();
    const Known device = source.device > 0 ? knownAs(db, account, deviceSource(source.device), now) : Known();
    if (device.proved)
        return Standing::Proved;
    const bool isKnown = device.known || (source.signedInAs && account == forUser(*source.signedInAs)) ||
        (!source.address.isEmpty() && known(db, account, addressSource(source.address), now));
    return isKnown ? Standing::Known : Standing::Stranger;
}

void AttemptLimits::provedPhone(SQLite::Database& db, const QString& account, const Source& source)
{
    if (source.device <= 0)
        return;
    const double now = ServerTime::nowPrecise();
    remember(db, account, deviceSource(source.device), QString::fromLatin1(kDeviceSourcePrefix), now, true);
    keepNewest(db, account, now);
}

void AttemptLimits::forgetOthers(SQLite::Database& db, const QString& account, const Source& source, bool keepProved)
{
    const auto forget = ServerDatabase::prepared(
        db, "DELETE FROM known_sources WHERE account = ? AND source NOT IN (?, ?) AND (? = 0 OR proved = 0)");
    Sql::bind(*forget, 1, account);
    Sql::bind(*forget, 2, addressSource(source.address));
    Sql::bind(*forget, 3, source.device > 0 ? deviceSource(source.device) : QString());
    forget->bind(4, keepProved ? 1 : 0);
    forget->exec();
}

std::optional<QString> AttemptLimits::check(SQLite::Database& db, Kind kind, const QString& account,
                                            const Source& source, const QString& sent, const QString& stored,
                                            const QString& wrong)
{
    if (auto refusal = waiting(db, kind, account, source))
        return refusal;
    if (!PasswordHash::isAppForm(sent))
        return wrong;
    // A name no account has is checked against a stored string all the same, so that its answer
    // takes as long as a wrong password's.
    static const QString decoy = PasswordHash::store(PasswordHash::of(QStringLiteral("no such account")));
    if (PasswordHash::verify(sent, stored.isEmpty() ? decoy : stored) && !stored.isEmpty())
        return std::nullopt;
    if (auto refusal = failed(db, kind, account, source, sent.toLower()))
        return refusal;
    return wrong;
}

std::optional<QString> AttemptLimits::waiting(SQLite::Database& db, Kind kind, const QString& account,
                                              const Source& source)
{
    const double now = ServerTime::nowPrecise();
    if (kind == Kind::PayPassword)
        return waitMessage(kind, waitOf(db, kind, accountCount(account), now));
    const bool device = knownDevice(db, account, source, now);
    double wait = waitOf(db, kind, sourceCount(account, ownSource(source, device)), now);
    if (!device) {
        if (!source.address.isEmpty())
            wait = std::max(wait, waitOf(db, kind, addressCount(source.address), now));
        if (kind == Kind::Password && !known(db, account, addressSource(source.address), now))
            wait = std::max(wait, waitOf(db, kind, accountCount(account), now));
    }
    return waitMessage(kind, wait);
}

std::optional<QString> AttemptLimits::failed(SQLite::Database& db, Kind kind, const QString& account,
                                             const Source& source, const QString& guess)
{
    // Kept as a keyed digest, with the account: the address's count holds guesses at many.
    const QByteArray digest = PasswordHash::keyedDigest({account, guess}).left(kGuessBytes);
    const double now = ServerTime::nowPrecise();
    double wait = 0;
    if (kind == Kind::PayPassword) {
        wait = fail(db, kind, accountCount(account), digest, kFreePayPasswords, true, now,
                    {kPayPasswordHoldSeconds, kPayPasswordHoldSeconds});
    } else {
        const bool device = knownDevice(db, account, source, now);
        wait = fail(db, kind, sourceCount(account, ownSource(source, device)), digest, freeForSource(kind), true, now);
        const double everywhere =
            kind == Kind::Password ? fail(db, kind, accountCount(account), digest, kFreeForAccount, true, now) : 0;
        if (!device) {
            if (!source.address.isEmpty()) {
                const int accounts = spreadOf(db, kind, source.address, account, now);
                wait = std::max(wait,
                                fail(db, kind, addressCount(source.address), digest, kFreeForAddress,
                                     accounts >= kSpreadForAddress, now));
            }
            if (everywhere > wait && !known(db, account, addressSource(source.address), now))
                wait = everywhere;
        }
    }
    prune(db, now);
    return waitMessage(kind, wait);
}

void AttemptLimits::succeeded(SQLite::Database& db, Kind kind, const QString& account, const Source& source)
{
    const double now = ServerTime::nowPrecise();
    const bool device = knownDevice(db, account, source, now);
    const auto clear = ServerDatabase::prepared(db, "DELETE FROM attempt_counts WHERE kind = ? AND key IN (?, ?)");
    clear->bind(1, kindOf(kind));
    Sql::bind(*clear, 2, accountCount(account));
    Sql::bind(*clear, 3, sourceCount(account, ownSource(source, device)));
    clear->exec();

    if (!source.address.isEmpty())
        remember(db, account, addressSource(source.address), QStringLiteral("address:"), now);
    if (source.device > 0)
        remember(db, account, deviceSource(source.device), QString::fromLatin1(kDeviceSourcePrefix), now);
    keepNewest(db, account, now);
}

void AttemptLimits::clear(SQLite::Database& db)
{
    for (const char* table : {"attempt_counts", "attempt_spread", "known_sources"})
        db.exec(std::string("DELETE FROM ") + table);
}

}  // namespace quvan::server

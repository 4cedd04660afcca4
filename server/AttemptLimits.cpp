#include "AttemptLimits.h"

#include "ApiRequest.h"
#include "PasswordHash.h"
#include "ServerTime.h"

#include <QHash>
#include <QHostAddress>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace quvan::server {

namespace {

// Entries per table at most; past that those no longer waiting are dropped first.
constexpr qsizetype kMaxEntries = 100'000;
// Wrong texts remembered per entry, so that a repeated one counts once.
constexpr qsizetype kMaxGuesses = 64;
// Accounts remembered per address; past that a new one is counted but not named.
constexpr qsizetype kMaxAccountsPerAddress = 128;

struct Count {
    int failures = 0;
    double last = 0;
    double until = 0;
    QSet<QByteArray> guesses;
    QSet<QString> accounts;  // an address's: the accounts its failures fell on
};

struct State {
    std::mutex mutex;
    QHash<QString, Count> accounts;
    QHash<QString, Count> addresses;
};

State& state()
{
    static State s;
    return s;
}

QString keyOf(AttemptLimits::Kind kind, const QString& key)
{
    return QString::number(static_cast<int>(kind)) + u'|' + key;
}

int freeFailures(AttemptLimits::Kind kind)
{
    return kind == AttemptLimits::Kind::Code ? AttemptLimits::kFreeCodesForAccount : AttemptLimits::kFreeForAccount;
}

bool forgotten(const Count& count, double now)
{
    return now >= count.until && now - count.last >= AttemptLimits::kForgetSeconds;
}

// The entry for a key, or null when there is none (a forgotten one is dropped).
Count* find(QHash<QString, Count>& table, const QString& key, double now)
{
    const auto it = table.find(key);
    if (it == table.end())
        return nullptr;
    if (forgotten(*it, now)) {
        table.erase(it);
        return nullptr;
    }
    return &*it;
}

Count& entry(QHash<QString, Count>& table, const QString& key, double now)
{
    if (Count* found = find(table, key, now))
        return *found;
    if (table.size() >= kMaxEntries) {
        table.removeIf([now](const auto& item) { return forgotten(item.value(), now); });
        if (table.size() >= kMaxEntries)
            table.removeIf([now](const auto& item) { return now >= item.value().until; });
    }
    return table[key];
}

double waitOf(const Count* count, double now)
{
    return count ? std::max(0.0, count->until - now) : 0.0;
}

// Counts a failure unless the same guess was counted already; a count past `free` starts a wait
// once the failures fell on `spread` accounts or more.
void fail(Count& count, const QByteArray& guess, int free, qsizetype spread, double now)
{
    if (count.guesses.contains(guess))
        return;
    if (count.guesses.size() >= kMaxGuesses)
        count.guesses.clear();
    count.guesses.insert(guess);
    ++count.failures;
    count.last = now;
    if (count.failures >= free && count.accounts.size() >= spread) {
        const int doublings = std::min(count.failures - free, 16);
        count.until = now +
            std::min(AttemptLimits::kLongestWaitSeconds, AttemptLimits::kFirstWaitSeconds * std::ldexp(1.0, doublings));
    }
}

QString waitMessage(AttemptLimits::Kind kind, double seconds)
{
    const int whole = static_cast<int>(std::ceil(seconds));
    const QString span =
        whole < 60 ? QStringLiteral("%1秒").arg(whole) : QStringLiteral("%1分钟").arg((whole + 59) / 60);
    switch (kind) {
    case AttemptLimits::Kind::Password: return QStringLiteral("密码错误次数过多，请%1后再试").arg(span);
    case AttemptLimits::Kind::PayPassword: return QStringLiteral("安全密码错误次数过多，请%1后再试").arg(span);
    case AttemptLimits::Kind::Code: break;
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

std::optional<QString> AttemptLimits::check(Kind kind, const QString& account, const QString& address,
                                            const QString& sent, const QString& stored, const QString& wrong)
{
    if (PasswordHash::remembered(sent, stored))
        return std::nullopt;
    if (auto refusal = waiting(kind, account, address))
        return refusal;
    if (!PasswordHash::isAppForm(sent))
        return wrong;
    // A name no account has is checked against a stored string all the same, so that its answer
    // takes as long as a wrong password's.
    static const QString decoy = PasswordHash::store(PasswordHash::of(QStringLiteral("no such account")));
    if (PasswordHash::verify(sent, stored.isEmpty() ? decoy : stored) && !stored.isEmpty())
        return std::nullopt;
    if (auto refusal = failed(kind, account, address, sent.toLower()))
        return refusal;
    return wrong;
}

std::optional<QString> AttemptLimits::waiting(Kind kind, const QString& account, const QString& address)
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    const double now = ServerTime::nowPrecise();
    double wait = waitOf(find(s.accounts, keyOf(kind, account), now), now);
    if (const Count* byAddress = find(s.addresses, keyOf(kind, address), now);
        byAddress && byAddress->accounts.contains(account))
        wait = std::max(wait, waitOf(byAddress, now));
    if (wait <= 0)
        return std::nullopt;
    return waitMessage(kind, wait);
}

std::optional<QString> AttemptLimits::failed(Kind kind, const QString& account, const QString& address,
                                             const QString& guess)
{
    // Kept as a keyed digest, with the account: the address's list holds guesses at many.
    const QByteArray digest = PasswordHash::keyedDigest({account, guess});
    State& s = state();
    double wait = 0;
    {
        const std::lock_guard lock(s.mutex);
        const double now = ServerTime::nowPrecise();
        Count& byAccount = entry(s.accounts, keyOf(kind, account), now);
        fail(byAccount, digest, freeFailures(kind), 0, now);
        wait = waitOf(&byAccount, now);
        if (!address.isEmpty()) {
            Count& byAddress = entry(s.addresses, keyOf(kind, address), now);
            if (byAddress.accounts.size() < kMaxAccountsPerAddress)
                byAddress.accounts.insert(account);
            fail(byAddress, digest, kFreeForAddress, kSpreadForAddress, now);
            wait = std::max(wait, waitOf(&byAddress, now));
        }
    }
    if (wait <= 0)
        return std::nullopt;
    return waitMessage(kind, wait);
}

void AttemptLimits::succeeded(Kind kind, const QString& account)
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.accounts.remove(keyOf(kind, account));
}

void AttemptLimits::clear()
{
    State& s = state();
    const std::lock_guard lock(s.mutex);
    s.accounts.clear();
    s.addresses.clear();
}

}  // namespace quvan::server

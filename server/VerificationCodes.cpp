/*
 * Issues one-time codes and checks them, with the table `verification_codes` as the only state
 * kept here. `issue` clears old rows, measures the day's ceilings and the resend pause against
 * what is left, then stores a code and hands it to the outbox. `redeem` reads the newest row for
 * the purpose and target and either counts a wrong try on it or marks it used. Used rows stay
 * until they are a day old, because the ceilings are counted from them.
 */
#include "VerificationCodes.h"

#include "AttemptLimits.h"
#include "ServerTime.h"
#include "Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QRandomGenerator>

#include <cmath>

namespace quvan::server {

namespace {

QString newCode()
{
    // `bounded` gives 0 to 999999 and the padding keeps six digits: 42 becomes "000042".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QLatin1Char('0'));
}

}  // namespace

std::optional<QString> VerificationCodes::issue(SQLite::Database& db, MessageOutbox::Channel channel,
                                                const QString& target, const QString& purpose,
                                                std::optional<qint64> userid, const AttemptLimits::Source& source,
                                                AttemptLimits::Standing standing)
{
    const double now = ServerTime::nowPrecise();
    // Rows leave by age alone, so a code that was used or replaced still counts towards the day's
    // ceilings.
    SQLite::Statement forget(db, "DELETE FROM verification_codes WHERE issued_at <= ?");
    forget.bind(1, now - kDaySeconds);
    forget.exec();
    // What went to the target today: in all, to requesters its account does not know, and to those
    // from this address.
    SQLite::Statement sent(db,
                           "SELECT count(*), total(owner = 0), total(owner = 0 AND requester = ?) FROM "
                           "verification_codes WHERE target = ? COLLATE NOCASE AND issued_at > ?");
    // `total` gives 0.0 where `sum` would give NULL, so a target without rows needs no special
    // case. `owner` holds the standing written by the insert below.
    Sql::bind(sent, 1, source.address);
    Sql::bind(sent, 2, target);
    sent.bind(3, now - kDaySeconds);
    // An aggregate without GROUP BY yields exactly one row, so the result of the step needs no
    // check.
    sent.executeStep();
    using Standing = AttemptLimits::Standing;
    const int all = sent.getColumn(0).getInt();
    // With an account, strangers together stop at 10 - 4 = 6 codes and at 3 from one address,
    // requesters below `Proved` stop once 8 have gone out in all, and the rest may go up to 10.
    // Without an account the limit for strangers together is the full 10, still 3 from one
    // address.
    const int strangersMost = userid ? kMostPerDay - kOwnersReserve : kMostPerDay;
    // The day's last codes of an account are its phone's own devices'.
    const bool spent = all >= kMostPerDay ||
        (userid && standing < Standing::Proved && all >= kMostPerDay - kPhonesReserve) ||
        (standing == Standing::Stranger &&
         (sent.getColumn(1).getDouble() >= strangersMost || sent.getColumn(2).getDouble() >= kMostPerStranger));
    if (spent)
        return channel == MessageOutbox::Channel::Sms
            ? QStringLiteral("该手机号今天获取验证码的次数已达上限，请明天再试")
            : QStringLiteral("该邮箱今天获取验证码的次数已达上限，请明天再试");
    SQLite::Statement last(db,
                           "SELECT issued_at FROM verification_codes WHERE purpose = ? AND target = ? "
                           "ORDER BY id DESC LIMIT 1");
    Sql::bind(last, 1, purpose);
    Sql::bind(last, 2, target);
    if (last.executeStep()) {
        // Sent at 1000 and asked again at 1012.5, the wait is 1000 + 60 - 1012.5 = 47.5 seconds,
        // told as 48: rounding up never invites a request that would be refused again.
        const double wait = last.getColumn(0).getDouble() + kResendSeconds - now;
        if (wait > 0)
            return QStringLiteral("验证码已发送，请%1秒后再获取").arg(static_cast<int>(std::ceil(wait)));
    }
    const QString code = newCode();
    SQLite::Statement insert(db,
                             "INSERT INTO verification_codes (channel, target, purpose, code, userid, issued_at, "
                             "requester, owner) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    insert.bind(1, channel == MessageOutbox::Channel::Sms ? "sms" : "mail");
    Sql::bind(insert, 2, target);
    Sql::bind(insert, 3, purpose);
    Sql::bind(insert, 4, code);
    // Without an account the column is NULL, and `redeem` refuses such a code when it is called
    // for an account.
    if (userid)
        insert.bind(5, static_cast<int64_t>(*userid));
    else
        insert.bind(5);
    insert.bind(6, now);
    Sql::bind(insert, 7, source.address);
    insert.bind(8, static_cast<int>(standing));
    insert.exec();
    // The row is written first: if the insert throws, no code goes out that `redeem` could not
    // find.
    MessageOutbox::shared().sendCode(channel, target, code, purpose);
    return std::nullopt;
}

std::optional<QString> VerificationCodes::redeem(SQLite::Database& db, const QString& target, const QString& purpose,
                                                 const QString& code, std::optional<qint64> userid,
                                                 const AttemptLimits::Source& source)
{
    if (code.isEmpty())
        return QStringLiteral("请输入验证码");
    const QString limited = AttemptLimits::forTarget(target);
    // This comes before the code is looked at, so during a wait even the right code is refused and
    // no try is spent.
    if (auto refusal = AttemptLimits::waiting(db, AttemptLimits::Kind::Code, limited, source))
        return refusal;
    // Only the newest row is read, so a new code ends the older ones even if they were never used.
    SQLite::Statement newest(db,
                             "SELECT id, code, userid, issued_at, attempts, used_at FROM verification_codes "
                             "WHERE purpose = ? AND target = ? ORDER BY id DESC LIMIT 1");
    Sql::bind(newest, 1, purpose);
    Sql::bind(newest, 2, target);
    // A code sent for another account does not prove anything for this one.
    if (!newest.executeStep() || !newest.getColumn(5).isNull() ||
        (userid && (newest.getColumn(2).isNull() || newest.getColumn(2).getInt64() != *userid)))
        return QStringLiteral("请先获取验证码");
    const qint64 id = newest.getColumn(0).getInt64();
    const QString expected = Sql::text(newest.getColumn(1));
    if (ServerTime::nowPrecise() > newest.getColumn(3).getDouble() + kValidSeconds)
        return QStringLiteral("验证码已过期，请重新获取");
    // `attempts` counts wrong codes: after the fifth, even the right one is refused until a new
    // code is issued.
    if (newest.getColumn(4).getInt() >= kMaxAttempts)
        return QStringLiteral("验证码错误次数过多，请重新获取");
    if (code != expected) {
        SQLite::Statement tried(db, "UPDATE verification_codes SET attempts = attempts + 1 WHERE id = ?");
        tried.bind(1, static_cast<int64_t>(id));
        tried.exec();
        // The failure is also reported to the attempt limits, across codes; if that yields a
        // refusal, its message replaces the plain one.
        return AttemptLimits::failed(db, AttemptLimits::Kind::Code, limited, source, code)
            .value_or(QStringLiteral("验证码错误"));
    }
    AttemptLimits::succeeded(db, AttemptLimits::Kind::Code, limited, source);
    // Marking the row instead of deleting it makes a second use fail on `used_at`, and keeps an
    // older code from becoming the newest again.
    SQLite::Statement use(db, "UPDATE verification_codes SET used_at = ? WHERE id = ?");
    use.bind(1, ServerTime::nowPrecise());
    use.bind(2, static_cast<int64_t>(id));
    use.exec();
    return std::nullopt;
}

}  // namespace quvan::server

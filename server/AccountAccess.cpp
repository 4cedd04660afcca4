/*
 * Decides which account a request acts for, checks the pay password and judges the form of what
 * users type. Both password checks go through AttemptLimits, under a key for the account. They
 * refuse differently: caller() fills in `refusal` and returns nothing, while requirePayPassword()
 * throws, so its caller has nothing to test.
 */
#include "AccountAccess.h"

#include "ApiCall.h"
#include "AttemptLimits.h"
#include "PasswordHash.h"
#include "Sql.h"
#include "UserTable.h"

#include "kit/foundation/IdentityCard.h"

#include <QRegularExpression>

namespace quvan::server {

std::optional<qint64> AccountAccess::caller(ApiCall& call, ApiOutcome* refusal)
{
    const QString username = call.request.text(QStringLiteral("username"));
    const QString password = call.request.text(QStringLiteral("password"));
    if (!username.isEmpty() && !password.isEmpty()) {
        const auto account = UserTable::findByLogin(call.db, username);
        // An unknown login goes through the same check, under a key made from the name, since
        // there is no userid to make one from.
        const auto wrong =
            AttemptLimits::check(call.db, AttemptLimits::Kind::Password,
                                 account ? AttemptLimits::forUser(account->userid) : AttemptLimits::forLogin(username),
                                 AttemptLimits::sourceOf(call), password, account ? account->passwordHash : QString(),
                                 QStringLiteral("登录已失效，请重新登录"));
        // `account` is tested as well, because an unknown login has no userid to answer whatever
        // the check says; value_or() supplies the message for that case.
        if (account && !wrong)
            return account->userid;
        *refusal = ApiOutcome::refuse(wrong.value_or(QStringLiteral("登录已失效，请重新登录")));
        return std::nullopt;
    }
    // A session can outlive its user's row, so the id is looked up again before it is trusted to
    // name an account.
    if (call.session.userId && UserTable::exists(call.db, *call.session.userId))
        return call.session.userId;
    *refusal = ApiOutcome::refuse(QStringLiteral("请先登录"));
    return std::nullopt;
}

void AccountAccess::requirePayPassword(ApiCall& call, qint64 userid)
{
    const QString given = call.request.text(QStringLiteral("safepassword"));
    if (given.isEmpty())
        ApiCall::refuse(QStringLiteral("请输入安全密码"));
    SQLite::Statement find(call.db, "SELECT safepassword FROM users WHERE userid = ?");
    find.bind(1, static_cast<int64_t>(userid));
    // The step leaves `find` on the row whose hash is read for the check below, so it must not be
    // reset in between.
    if (!find.executeStep() || find.getColumn(0).isNull())
        ApiCall::refuse(QStringLiteral("您还没有设置安全密码"));
    const QString key = AttemptLimits::forUser(userid);
    const AttemptLimits::Source source = AttemptLimits::sourceOf(call);
    if (const auto wrong = AttemptLimits::check(call.db, AttemptLimits::Kind::PayPassword, key, source, given,
                                                Sql::text(find.getColumn(0)), QStringLiteral("安全密码错误")))
        ApiCall::refuse(*wrong);
    // Reached only with the right password, since each refusal above throws.
    AttemptLimits::succeeded(call.db, AttemptLimits::Kind::PayPassword, key, source);
}

bool AccountAccess::isMobile(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral("^1[3-9][0-9]{9}$"));
    return pattern.match(text).hasMatch();
}

bool AccountAccess::isEmail(const QString& text)
{
    // The domain needs a last label of 2 to 24 letters: "b.cn" passes, "b" alone does not.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z0-9._%+-]{1,64}@[A-Za-z0-9-]+(\\.[A-Za-z0-9-]+)*\\.[A-Za-z]{2,24}$"));
    // The length is tested first, so a longer text never reaches the pattern.
    return text.size() <= 100 && pattern.match(text).hasMatch();
}

bool AccountAccess::isPasswordHash(const QString& text)
{
    return PasswordHash::isAppForm(text);
}

bool AccountAccess::isIdentityNumber(const QString& text)
{
    return kit::IdentityCard::isValid(text);
}

}  // namespace quvan::server

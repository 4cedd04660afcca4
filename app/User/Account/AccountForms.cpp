/*
 * Holds the decisions of the account forms as functions of their arguments, with no state but the
 * compiled patterns. The three ...Problem functions return the first complaint or an empty string,
 * and they measure passwords through trimmed(), as passwordHash does, so the length checked is
 * that of the text hashed. routeAfterSignIn and resumesOpener both read the same SignInThen value,
 * one for where to go and one for whether to tell the opener.
 */
#include "User/Account/AccountForms.h"

#include "AppShell/Helpers/DataTypeManipulation.h"

#include <QRegularExpression>

namespace AccountForms {

QString trimmed(const QString& text)
{
    // QString::trimmed takes white space and line breaks (Unicode's, the full-width blank too).
    return text.trimmed();
}

QString passwordHash(const QString& typed)
{
    return DataTypeManipulation::myThreedMD5(trimmed(typed));
}

bool isValidateMobile(const QString& text)
{
    // anchoredPattern makes the whole text match; without it, 11 digits inside a longer text would
    // do. "13812345678" passes, "15412345678" does not.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("((13[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}")));
    return pattern.match(text).hasMatch();
}

bool isValidateRegistMobile(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("((17[0-9])|(13[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}")));
    return pattern.match(text).hasMatch();
}

bool acceptsEditAt(qsizetype location, qsizetype limit)
{
    // Locations count from 0: with a limit of 11, an edit at 10 is taken and one at 11 refused.
    return location < limit;
}

SignInRoute routeAfterSignIn(Screens::SignInThen then, const QString& pushView)
{
    using Then = Screens::SignInThen;
    // Tested first, so a pushView of "more" wins over both assistant destinations.
    if (then == Then::BackToRoot || pushView == QStringLiteral("more"))
        return SignInRoute::PopToRoot;
    if (then == Then::OpenAssistantThread)
        return SignInRoute::Adviser;
    if (then == Then::ReplaceWithAssistantThread)
        return SignInRoute::ReplaceWithAssistantList;
    return SignInRoute::Pop;
}

bool resumesOpener(Screens::SignInThen then)
{
    // Both values fall through to Pop in routeAfterSignIn, unless pushView is "more".
    return then == Screens::SignInThen::ResumeDelegationForm || then == Screens::SignInThen::ResumeOpener;
}

QString registrationProblem(const QString& number, const QString& code, const QString& password)
{
    if (trimmed(number).isEmpty())
        return QStringLiteral("请输入手机号");
    if (trimmed(code).isEmpty())
        return QStringLiteral("请输入验证码");
    const qsizetype length = trimmed(password).size();
    // Both ends are allowed, and an empty password is caught here as shorter than 6.
    if (length < 6 || length > 18)
        return QStringLiteral("请输入6～18位密码");
    return QString();
}

QString recoveryProblem(const QString& number, const QString& code, const QString& newPassword)
{
    if (number.isEmpty())
        return QStringLiteral("手机号码不能为空");
    if (code.isEmpty())
        return QStringLiteral("验证码不能为空");
    const qsizetype length = trimmed(newPassword).size();
    // Has to precede the length test, which would also catch 0 but with the other message.
    if (length == 0)
        return QStringLiteral("新密码不能为空");
    if (length < 6 || length > 16)
        return QStringLiteral("请输入6～16位密码！！！");
    return QString();
}

QString changeProblem(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    if (trimmed(oldPassword).isEmpty())
        return QStringLiteral("请输入旧密码");
    if (trimmed(newPassword).isEmpty())
        return QStringLiteral("新密码不能为空");
    // An empty confirmation is reported before the comparison, which would otherwise call it a
    // mismatch.
    if (trimmed(confirmation).isEmpty())
        return QStringLiteral("请输入确认新密码");
    // Compared as they will be hashed: blanks at the ends are no part of either.
    if (trimmed(newPassword) != trimmed(confirmation))
        return QStringLiteral("新密码两次输入不一致");
    return QString();
}

}  // namespace AccountForms

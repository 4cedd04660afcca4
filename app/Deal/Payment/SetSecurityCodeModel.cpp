/*
 * Checks what was typed into the pay password forms and reads texts out of the stored login data.
 * Each check returns the message for the first rule broken, or an empty string when the input may
 * be sent, so callers test the result with `isEmpty`. The functions keep no state and send
 * nothing.
 */
#include "Deal/Payment/SetSecurityCodeModel.h"

namespace SetSecurityCodeModel {

namespace {

// Both ends count as fitting: 6 and 16 characters pass, 5 and 17 don't.
bool payPasswordLengthFits(const QString& password)
{
    return password.size() >= kShortestPassword && password.size() <= kLongestPassword;
}

}  // namespace

QString checkSet(const QString& code, const QString& password)
{
    if (code.isEmpty())
        return QStringLiteral("验证码不能为空");
    if (!payPasswordLengthFits(password))
        return QStringLiteral("请输入6～16位密码");
    return QString();
}

QString checkChange(const QString& oldPassword, const QString& newPassword, const QString& confirmation)
{
    if (oldPassword.isEmpty())
        return QStringLiteral("请输入旧密码");
    if (newPassword.isEmpty())
        return QStringLiteral("新密码不能为空");
    if (confirmation.isEmpty())
        return QStringLiteral("请输入确认新密码");
    // Compared only once both are known to be filled in, so an empty confirmation gets its own
    // message and not the one about a mismatch.
    if (newPassword != confirmation)
        return QStringLiteral("新密码两次输入不一致");
    return QString();
}

QString checkReset(const QString& newPassword, const QString& repetition)
{
    if (!payPasswordLengthFits(newPassword))
        return QStringLiteral("请输入6～16位新密码");
    if (!payPasswordLengthFits(repetition))
        return QStringLiteral("请再次输入6～16位新密码");
    if (newPassword != repetition)
        return QStringLiteral("两次输入不一致");
    return QString();
}

QString checkRecoveryCode(const QString& code)
{
    return code.isEmpty() ? QStringLiteral("验证码不能为空!") : QString();
}

QString loginText(const kit::Value& loginData, const QString& key)
{
    const kit::Value value = loginData[key];
    // The type is tested before the conversion, so a number stored under `key` reads as empty and
    // isn't turned into text.
    return value.isString() ? value.toString() : QString();
}

bool hasBoundEmail(const kit::Value& loginData)
{
    // A missing address reads as empty, size 0, and so counts as not bound; "a@b" with 3
    // characters doesn't count either.
    return loginText(loginData, QStringLiteral("email")).size() >= 4;
}

RecoveryTarget recoveryTarget(bool byEmail)
{
    if (byEmail)
        return {QStringLiteral("email"), QStringLiteral("未绑定邮箱")};
    return {QStringLiteral("tel"), QStringLiteral("未绑定手机号")};
}

}  // namespace SetSecurityCodeModel

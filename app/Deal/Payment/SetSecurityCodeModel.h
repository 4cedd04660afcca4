#pragma once

#include "AppShell/Helpers/CodeCountdownModel.h"
#include "kit/foundation/Value.h"

#include <QString>

// The rules of the pay password forms, without widgets: the input limits, the checks each form
// makes before it sends anything (in the order it makes them; the first failing one is the error
// shown), where a recovery code goes, and what the code buttons say while they count down.
namespace SetSecurityCodeModel {

inline constexpr int kCodeLength = 6;
inline constexpr int kShortestPassword = 6;
inline constexpr int kLongestPassword = 16;

// A field refuses an edit that starts at `limit` or beyond (typing stops there); deleting and
// editing inside the text are fine.
inline bool acceptsEdit(qsizetype rangeStart, int limit)
{
    return rangeStart < limit;
}

// Setting it with a text-message code: "验证码不能为空", "请输入6～16位密码".
QString checkSet(const QString& code, const QString& password);
// Changing it: "请输入旧密码", "新密码不能为空", "请输入确认新密码", "新密码两次输入不一致"
// (no length rule: the server decides).
QString checkChange(const QString& oldPassword, const QString& newPassword, const QString& confirmation);
// Resetting it after recovery: "请输入6～16位新密码", "请再次输入6～16位新密码", "两次输入不一致".
QString checkReset(const QString& newPassword, const QString& repetition);
// Going on from the recovery screen: "验证码不能为空!".
QString checkRecoveryCode(const QString& code);

// A text of the stored login data (`tel`, `email`): empty when missing, JSON null or no text.
QString loginText(const kit::Value& loginData, const QString& key);
// Whether the account has an e-mail address to recover by: a text of at least 4 characters.
bool hasBoundEmail(const kit::Value& loginData);
// Where a recovery code goes: the stored phone number or e-mail address (the login data's key),
// and what the field that shows it says when there is none.
struct RecoveryTarget {
    QString loginKey;
    QString placeholder;
};
RecoveryTarget recoveryTarget(bool byEmail);

// The code buttons' texts: "已发送..." while the seconds beside it count down, "获取验证码" when idle.
inline CodeCountdownModel::Texts codeButtonTexts()
{
    return {.counting = QStringLiteral("已发送..."), .idle = QStringLiteral("获取验证码")};
}

}  // namespace SetSecurityCodeModel

/*
 * Reads the bound address from the login data, words the first problem of the e-mail form, and
 * puts a new address into a copy of the data.
 */
#include "User/MyPages/BindingEmailModel.h"

#include "AppShell/Helpers/CellText.h"
#include "User/MyPages/UserFeedbackModel.h"

namespace BindingEmailModel {

QString boundEmail(const kit::Value& loginData)
{
    return CellText::changeString(loginData["email"]);
}

bool hasBoundEmail(const kit::Value& loginData)
{
    // The length stands in for a format test: "a@b" has three characters and counts as unbound,
    // while any text of four or more counts as bound.
    return boundEmail(loginData).size() > 3;
}

QString codeRequestProblem(const QString& email)
{
    if (email.isEmpty())
        return QStringLiteral("邮箱不能为空");
    if (!UserFeedbackModel::isValidateEmail(email))
        return QStringLiteral("邮箱格式不正确");
    return QString();
}

QString bindingProblem(const QString& email, const QString& code)
{
    if (email.isEmpty())
        return QStringLiteral("邮箱不能为空");
    if (code.isEmpty())
        return QStringLiteral("验证码不能为空");
    if (!UserFeedbackModel::isValidateEmail(email))
        return QStringLiteral("邮箱格式不正确");
    return QString();
}

kit::Value withEmail(const kit::Value& loginData, const QString& email)
{
    // Login data that is not a dictionary is replaced by an empty one, so the result is a
    // dictionary holding at least the address.
    kit::Value copy = loginData.isDictionary() ? loginData.copy() : kit::Value::dictionary();
    copy.set(QStringLiteral("email"), email);
    return copy;
}

}  // namespace BindingEmailModel

/*
 * Checks a feedback form and gives the alert texts for the first problem found. `check` uses the
 * two pattern tests for the contact, and its result is the key to both text functions.
 */
#include "User/MyPages/UserFeedbackModel.h"

#include <QRegularExpression>

namespace UserFeedbackModel {

Problem check(const QString& contact, const QString& content)
{
    if (contact.isEmpty())
        return Problem::NoContact;
    if (content.isEmpty())
        return Problem::NoContent;
    // Comes last, so an empty field is reported before a malformed contact: "abc" with no content
    // gives NoContent.
    if (!isValidateEmail(contact) && !isValidateMobile(contact))
        return Problem::BadContact;
    return Problem::None;
}

QString alertTitle(Problem problem)
{
    switch (problem) {
    case Problem::NoContact: return QStringLiteral("联系方式不能为空");
    case Problem::NoContent: return QStringLiteral("请输入反馈信息");
    case Problem::BadContact: return QStringLiteral("联系方式输入格式不正确");
    case Problem::None: break;
    }
    return QString();
}

QString alertMessage(Problem problem)
{
    switch (problem) {
    case Problem::NoContact: return QStringLiteral("请输入联系方式");
    case Problem::BadContact: return QStringLiteral("请输入正确格式的联系方式");
    case Problem::NoContent:
    case Problem::None: break;
    }
    return QString();
}

bool isValidateEmail(const QString& text)
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}")));
    return pattern.match(text).hasMatch();
}

bool isValidateMobile(const QString& text)
{
    // The class `[^4,\D]` excludes non-digits as well as 4, so a number starting with 155 can
    // match and one starting with 154 cannot.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("((13[0-9])|(15[^4,\\D])|(18[0,0-9]))\\d{8}")));
    return pattern.match(text).hasMatch();
}

}  // namespace UserFeedbackModel

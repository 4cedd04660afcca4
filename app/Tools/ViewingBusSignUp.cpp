/*
 * Judges what was typed into the sign-up forms and answers with the text of the first problem, or
 * an empty string when none is found. inlineProblem, applicationProblem and detailProblem run
 * their checks in turn and stop at the first failure, so the order decides which message shows.
 * inlineProblem leaves out capacity and the person-name test, which its caller gets from
 * capacityMessage and nameProblem.
 */
#include "Tools/ViewingBusSignUp.h"

#include "AppShell/Helpers/CustomTool.h"
#include "Tools/ViewingBusTrip.h"

#include "kit/foundation/TypedText.h"

#include <QRegularExpression>

const QString ViewingBusSignUp::kNoNameText = QStringLiteral("请输入你的姓名！");
const QString ViewingBusSignUp::kBadNameText = QStringLiteral("姓名只能由字母，汉字，数字组成");
const QString ViewingBusSignUp::kNoPhoneText = QStringLiteral("请输入你的联系电话！");
const QString ViewingBusSignUp::kBadPhoneText = QStringLiteral("请输入正确的联系方式！");
const QString ViewingBusSignUp::kSpecialCharacterText = QStringLiteral("姓名中含有特殊字符请重新输入！");
const QString ViewingBusSignUp::kUnreadableNameText = QStringLiteral("姓名含有无效字符");
const QString ViewingBusSignUp::kNoHeadCountText = QStringLiteral("请输入报名人数！");
const QString ViewingBusSignUp::kFullTitle = QStringLiteral("超出报名人数范围！");

bool ViewingBusSignUp::isValidateMobile(const QString& text)
{
    return CustomTool::isValidateMobile(text);
}

bool ViewingBusSignUp::isValidateUserName(const QString& text)
{
    // \A and \z tie the pattern to the whole text; \z, unlike $, also refuses a trailing line
    // break.
    static const QRegularExpression name(QStringLiteral("\\A[A-Za-z0-9\\x{4E00}-\\x{9FA5}]+\\z"));
    return name.match(text).hasMatch();
}

bool ViewingBusSignUp::isIncludeSpecialCharact(const QString& text)
{
    static const QString refused =
        QStringLiteral("~￥#&*<>《》()[]{}【】^@/￡¤￥|§¨「」『』￠￢￣~@#￥&*（）——+|《》$_€");
    for (const QChar c : text) {
        if (refused.contains(c))
            return true;
    }
    return false;
}

int ViewingBusSignUp::headCount(const QString& text)
{
    return kit::Value(text).intValue();
}

QString ViewingBusSignUp::inlineProblem(const QString& name, const QString& tel, const QString& number)
{
    if (name.isEmpty())
        return kNoNameText;
    // The pattern refuses an empty name too, so the test above must come first to give its own
    // message. Nothing is trimmed: "张三 " fails here for its blank.
    if (!isValidateUserName(name))
        return kBadNameText;
    if (tel.isEmpty())
        return kNoPhoneText;
    if (!isValidateMobile(tel))
        return kBadPhoneText;
    if (headCount(number) < 1)
        return kNoHeadCountText;
    return QString();
}

QString ViewingBusSignUp::capacityMessage(const QString& number, const kit::Value& trip)
{
    const int left = ViewingBusTrip::remainingPlaces(trip);
    // With `maxnumber` 40 and `number` 37, "3" fits and "4" gets the message with 3. A count below
    // 1 passes, so inlineProblem has to refuse it beforehand.
    if (headCount(number) <= left)
        return QString();
    return QStringLiteral("最大报名人数为%1").arg(left);
}

QString ViewingBusSignUp::applicationProblem(const QString& name, const QString& tel)
{
    if (name.trimmed().isEmpty())
        return kNoNameText;
    if (tel.isEmpty())
        return kNoPhoneText;
    if (!isValidateMobile(tel))
        return kBadPhoneText;
    // Tested on the untrimmed name, because nameProblem trims away white-space control characters
    // at the ends.
    if (kit::TypedText::hasControlCharacter(name))
        return kUnreadableNameText;
    return nameProblem(name);
}

QString ViewingBusSignUp::detailProblem(const QString& name, const QString& tel, const QString& number,
                                        const kit::Value& detail)
{
    if (name.trimmed().isEmpty())
        return kNoNameText;
    if (tel.isEmpty())
        return kNoPhoneText;
    if (!isValidateMobile(tel))
        return kBadPhoneText;
    if (isIncludeSpecialCharact(name))
        return kSpecialCharacterText;
    if (kit::TypedText::hasControlCharacter(name))
        return kUnreadableNameText;
    if (headCount(number) < 1)
        return kNoHeadCountText;
    const int left = ViewingBusTrip::remainingPlaces(detail);
    // A full trip leaves 0, so even one person is refused here.
    if (headCount(number) > left)
        return QStringLiteral("报名人数限制在%1人").arg(left);
    return nameProblem(name);
}

QString ViewingBusSignUp::nameProblem(const QString& name)
{
    const QString typed = name.trimmed();
    // An empty name gives no problem here, so the callers test for it themselves.
    return typed.isEmpty() || kit::TypedText::isPersonName(typed) ? QString() : kit::TypedText::notAPersonName();
}

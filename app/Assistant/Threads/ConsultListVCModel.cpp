/*
 * Checks a question's text without touching a widget. problem() makes no test for blanks, so a
 * caller has to ask isQuestion() as well.
 */
#include "Assistant/Threads/ConsultListVCModel.h"

#include "kit/foundation/TypedText.h"

namespace ConsultListVCModel {

bool isQuestion(const QString& text)
{
    return !text.trimmed().isEmpty();
}

QString problem(const QString& text)
{
    if (kit::TypedText::hasControlCharacter(text, kit::TypedText::Lines::Many))
        return QStringLiteral("消息含有无效字符");
    // 500 units pass and 501 are refused; a character stored as a surrogate pair counts as two.
    if (text.size() > kLongestQuestion)
        return QStringLiteral("消息不能超过%1字").arg(kLongestQuestion);
    return QString();
}

}  // namespace ConsultListVCModel

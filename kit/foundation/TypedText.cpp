#include "TypedText.h"

#include "kit/foundation/HiddenText.h"

#include <QChar>

namespace kit::TypedText {

bool hasControlCharacter(QStringView text, Lines lines)
{
    for (qsizetype at = 0; at < text.size();) {
        const auto [c, width] = HiddenText::codePointAt(text, at);
        at += width;
        if (lines == Lines::Many && (c == u'\n' || c == u'\r'))
            continue;
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || HiddenText::isHiddenFormat(c))
            return true;
    }
    return false;
}

namespace {

bool isLetter(char32_t c)
{
    const auto category = QChar::category(c);
    return category >= QChar::Letter_Uppercase && category <= QChar::Letter_Other;
}

bool isMark(char32_t c)
{
    const auto category = QChar::category(c);
    return category >= QChar::Mark_NonSpacing && category <= QChar::Mark_Enclosing;
}

// The punctuation a name in Latin letters may hold, and nothing else may.
bool isLatinNamePunctuation(char32_t c)
{
    return c == u'-' || c == u'\'' || c == 0x2019 || c == u'.';
}

}  // namespace

bool isPersonName(QStringView text)
{
    bool latinLetter = false;
    bool otherLetter = false;
    bool latinPunctuation = false;
    bool afterLetter = false;  // a mark may follow: the letter's own
    for (qsizetype at = 0; at < text.size();) {
        const auto [c, width] = HiddenText::codePointAt(text, at);
        at += width;
        if (isLetter(c)) {
            // Letters common to every script (the prolonged sound mark ー, the modifier letters)
            // make a name neither Latin nor not.
            const QChar::Script script = QChar::script(c);
            latinLetter = latinLetter || script == QChar::Script_Latin;
            otherLetter = otherLetter || (script != QChar::Script_Latin && script != QChar::Script_Common);
            afterLetter = true;
        } else if (isMark(c)) {
            if (!afterLetter)
                return false;
        } else if (c == u' ' || c == 0x3000 || c == 0x00B7) {
            afterLetter = false;
        } else if (isLatinNamePunctuation(c)) {
            latinPunctuation = true;
            afterLetter = false;
        } else {
            return false;
        }
    }
    if (!latinLetter && !otherLetter)
        return false;
    return !latinPunctuation || (latinLetter && !otherLetter);
}

QString notAPersonName()
{
    return QStringLiteral("姓名只能包含文字、空格和间隔号");
}

}  // namespace kit::TypedText

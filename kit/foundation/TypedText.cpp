#include "TypedText.h"

#include "kit/foundation/HiddenText.h"

#include <QChar>

namespace kit::TypedText {

bool hasControlCharacter(QStringView text, Lines lines)
{
    for (qsizetype at = 0; at < text.size(); ++at) {
        const char16_t unit = text.at(at).unicode();
        if (lines == Lines::Many && (unit == u'\n' || unit == u'\r'))
            continue;
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
            return true;
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && text.at(at + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(unit, text.at(at + 1).unicode());
            ++at;
        }
        if (HiddenText::isHiddenFormat(c))
            return true;
    }
    return false;
}

}  // namespace kit::TypedText

#include "TypedText.h"

#include "kit/foundation/HiddenText.h"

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

}  // namespace kit::TypedText

#include "TypedText.h"

namespace kit::TypedText {

bool hasControlCharacter(QStringView text, Lines lines)
{
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        if (lines == Lines::Many && (unit == u'\n' || unit == u'\r'))
            continue;
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F))
            return true;
    }
    return false;
}

}  // namespace kit::TypedText

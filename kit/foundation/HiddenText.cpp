#include "kit/foundation/HiddenText.h"

#include <QChar>
#include <QStringView>

namespace kit::HiddenText {

bool isHidden(char32_t c)
{
    // The bidirectional controls (U+061C, U+200E/F, U+202A-E, U+2066-9) are format characters
    // too, as are the zero-width spaces and joiners, the soft hyphen and the tags.
    switch (QChar::category(c)) {
    case QChar::Other_Format: return true;
    case QChar::Other_Control: return c != u'\t' && c != u'\n' && c != u'\r';
    default: return false;
    }
}

QString visible(const QString& text)
{
    QString shown;
    qsizetype plainFrom = 0;
    for (qsizetype at = 0; at < text.size();) {
        const QChar unit = text.at(at);
        const bool pair = unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate();
        const char32_t c = pair ? QChar::surrogateToUcs4(unit, text.at(at + 1)) : unit.unicode();
        const qsizetype width = pair ? 2 : 1;
        if (isHidden(c)) {
            shown += QStringView(text).mid(plainFrom, at - plainFrom);
            shown += QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
            plainFrom = at + width;
        }
        at += width;
    }
    if (plainFrom == 0)
        return text;
    shown += QStringView(text).mid(plainFrom);
    return shown;
}

}  // namespace kit::HiddenText

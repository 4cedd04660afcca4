/*
 * Finds characters that change how a text shows without showing themselves, and replaces each with
 * its code in brackets. The text is walked by code point, not by UTF-16 unit, so a listed
 * character above U+FFFF is recognised from its surrogate pair. One test decides for the search
 * and the rewriting alike, so a text the search passes comes back unchanged. Nested values are
 * walked recursively and changed in place.
 */
#include "kit/foundation/HiddenText.h"

#include "kit/foundation/Value.h"

#include <QChar>

namespace kit::HiddenText {

std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype at)
{
    const QChar unit = text.at(at);
    if (unit.isHighSurrogate() && at + 1 < text.size() && text.at(at + 1).isLowSurrogate())
        return {QChar::surrogateToUcs4(unit, text.at(at + 1)), 2};
    return {unit.unicode(), 1};
}

bool isHiddenFormat(char32_t c)
{
    // Every listed character is U+00AD or above, so ASCII leaves here after one comparison.
    if (c < 0x00AD)
        return false;
    return c == 0x00AD || c == 0x061C || c == 0x180E || c == 0x200B || c == 0x200E || c == 0x200F ||
        (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF ||
        (c >= 0xFFF9 && c <= 0xFFFB) || (c >= 0x1D173 && c <= 0x1D17A) || c == 0xE0001;
}

bool isHidden(char32_t c)
{
    if (c < 0x20)
        return c != u'\t' && c != u'\n' && c != u'\r';
    if (c >= 0x7F && c <= 0x9F)
        return true;
    return isHiddenFormat(c);
}

qsizetype indexOfHidden(QStringView text)
{
    for (qsizetype at = 0; at < text.size();) {
        const auto [c, width] = codePointAt(text, at);
        if (isHidden(c))
            return at;
        at += width;
    }
    return -1;
}

QString visible(const QString& text)
{
    QString shown;
    qsizetype plainFrom = 0;
    for (qsizetype at = 0; at < text.size();) {
        const auto [c, width] = codePointAt(text, at);
        if (isHidden(c)) {
            shown += QStringView(text).mid(plainFrom, at - plainFrom);
            // At least four hex digits: U+00AD becomes "[U+00AD]", U+E0001 becomes "[U+E0001]".
            shown += QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
            plainFrom = at + width;
        }
        at += width;
    }
    // A hit sets plainFrom to at least 1, so 0 means that nothing was hidden.
    if (plainFrom == 0)
        return text;
    shown += QStringView(text).mid(plainFrom);
    return shown;
}

void writeOut(Value& value)
{
    switch (value.type()) {
    case Value::Type::String:
        if (hasHidden(value.toString()))
            value = visible(value.toString());
        return;
    case Value::Type::Array:
        for (qsizetype i = 0; i < value.count(); ++i) {
            // The copy shares its container with the array, so writeOut(item) reaches the
            // original; a string has to be put back with replace().
            Value item = value.at(i);
            if (item.isString() && hasHidden(item.toString()))
                value.replace(i, visible(item.toString()));
            else if (item.isContainer())
                writeOut(item);
        }
        return;
    case Value::Type::Dictionary:
        for (const auto& [key, item] : value.entries()) {
            if (item.isString() || item.isContainer()) {
                // Through the slot: the entry itself, changed in place.
                writeOut(*value.slot(key));
            }
        }
        return;
    default: return;
    }
}

}  // namespace kit::HiddenText

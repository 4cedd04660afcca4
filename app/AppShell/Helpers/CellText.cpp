/*
 * Turns server values into text under a chosen rule of emptiness, and shortens long texts without
 * splitting a character. The formatting functions rest on isEmpty and textOf, so a change there
 * reaches them all. cut measures UTF-16 units but characterCount and cutToCharacters measure
 * grapheme clusters, so their limits are not interchangeable.
 */
#include "CellText.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace CellText {

QString textOf(const kit::Value& value)
{
    return value.isString() ? value.toString() : value.description();
}

// The checks run from the narrowest rule to the widest, and each rule returns once its own are
// done, so a new rule has to be slotted in at the right step.
bool isEmpty(const kit::Value& value, EmptyRule rule)
{
    if (value.isNothing())
        return true;
    if (rule == EmptyRule::NothingOnly)
        return false;
    const QString text = textOf(value);
    if (text.isEmpty())
        return true;
    if (rule == EmptyRule::NothingOrEmptyText)
        return false;
    return text == QLatin1String("<null>") || (rule == EmptyRule::AlsoNullWord && text == QLatin1String("(null)"));
}

kit::Value valueOr(const kit::Value& value, const QString& placeholder, EmptyRule rule)
{
    return isEmpty(value, rule) ? kit::Value(placeholder) : value;
}

QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2, EmptyRule rule)
{
    // The prefix stays even for an empty value: prefix "A" and fallback "B" give "A5" for "5" and
    // "AB" for null.
    return AddString1 + textOf(valueOr(value, AddString2, rule));
}

QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix, const QString& AddSuffix,
                                         EmptyRule rule)
{
    // AddPrdfix goes behind the value and AddSuffix stands alone for an empty one: with "km" and
    // "-", "5" gives "5km" and null gives "-".
    return isEmpty(value, rule) ? AddSuffix : textOf(value) + AddPrdfix;
}

QString cut(const QString& text, qsizetype maxCharacters)
{
    if (text.size() <= maxCharacters)
        return text;
    qsizetype end = std::max<qsizetype>(maxCharacters, 0);
    // With an emoji at indexes 4 and 5 and a limit of 5, the cut would keep half a pair, so it
    // moves back to 4. The "…" is added on top of the limit.
    if (end > 0 && text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end) + QChar(u'\u2026');
}

int characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    // The finder answers -1 past the end, which ends the loop; an empty text counts 0.
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

QString cutToCharacters(const QString& text, int maxCharacters)
{
    if (maxCharacters <= 0)
        return QString();
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    qsizetype position = 0;
    while ((position = finder.toNextBoundary()) > 0) {
        if (++count == maxCharacters)
            return text.left(position);
    }
    return text;
}

}  // namespace CellText

#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The one null-safe text that rows and screens show server values with (the rows that carry
// `changeString...` of their own, `GlobalMethods::changgeStr` and `CustomTool::getNotNullString`
// hand them on to these). What counts as empty is the rule's: the rows' standard rule is a missing
// value, JSON null, the text "<null>" or the empty text.
namespace CellText {

enum class EmptyRule {
    Standard,  // missing, JSON null, the text "<null>" or the empty text
    AlsoNullWord,  // the standard rule and the text "(null)": the unit-type row
    NothingOnly,  // missing or JSON null alone: `CustomTool::getNotNullString`
    NothingOrEmptyText  // missing, JSON null or the empty text: `GlobalMethods::changgeStr`
};

// The value's text as the server sent it: a text as it is, anything else as its description
// ("<null>" for JSON null, "(null)" for a missing value).
QString textOf(const kit::Value& value);

bool isEmpty(const kit::Value& value, EmptyRule rule = EmptyRule::Standard);

// The value itself, or the placeholder text in its place when it counts as empty.
kit::Value valueOr(const kit::Value& value, const QString& placeholder, EmptyRule rule = EmptyRule::Standard);

// The prefix followed by the value's text, or by the fallback when the value counts as empty.
// With neither, the value's text or the empty text.
QString changeString(const kit::Value& value, const QString& AddString1 = QString(),
                     const QString& AddString2 = QString(), EmptyRule rule = EmptyRule::Standard);

// The value's text followed by the suffix, or the fallback alone when the value counts as empty.
QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix, const QString& AddSuffix,
                                         EmptyRule rule = EmptyRule::Standard);

// The most characters a bubble shows of a text that a chat peer or a reply wrote: a longer one is
// cut for display (what is kept stays whole), so no row lays out more than a few screens of it.
inline constexpr qsizetype kLongestShownText = 2000;

// The text when it has at most `maxCharacters` UTF-16 units; otherwise its start, never ending
// inside a character of two units, followed by "…".
QString cut(const QString& text, qsizetype maxCharacters);

// `text` cut to its first `maxCharacters` characters as a reader counts them, each whole (a
// surrogate pair, a letter with its combining marks, a flag, an emoji sequence); the text itself
// when not longer.
QString cutToCharacters(const QString& text, int maxCharacters);
// The number of characters of `text` as a reader counts them.
int characterCount(const QString& text);

}  // namespace CellText

#pragma once

#include <QString>
#include <QStringView>

// What people type into a form, as the form and the server check it before keeping it.
namespace kit::TypedText {

// Whether a text may break its lines: free text (a comment, other needs, feedback) keeps its line
// breaks; a name, a phone number or an address is one line.
enum class Lines { One, Many };

// Whether `text` holds a character nobody types: a control character, C0 (U+0000 to U+001F), DEL
// (U+007F) or C1 (U+0080 to U+009F), or a hidden format character (kit::HiddenText::isHiddenFormat:
// the bidirectional controls and the invisible spaces and marks). A NUL cuts the text short for
// every reader that stops at it; the others move, hide, reorder or garble what follows, also in
// what other people are shown. In free text (Lines::Many) a line feed or a carriage return is a
// line break and passes. The joiners and tags that build emoji, and the zero-width non-joiner
// that some scripts need, are text.
bool hasControlCharacter(QStringView text, Lines lines = Lines::One);

// Whether `text` is a person's name as the sales office writes it on a contract: letters of any
// script, each perhaps with its combining marks, parted by blanks (U+0020, or the ideographic
// U+3000 of a Chinese keyboard) and the middle dot U+00B7 of a minority or foreign name
// ("阿卜杜拉·买买提"); a name written in Latin letters alone may also hold the hyphen, the
// apostrophe (' or its typographic U+2019) and the full stop ("O'Neil-Smith Jr."). At least one
// letter; a mark stands only after a letter. Nothing else: no digit, symbol or emoji, no joiner or
// other format character, no lone surrogate. The length is the caller's to judge, as is an empty text.
bool isPersonName(QStringView text);
// What a form and the server both say of a name that is not one.
QString notAPersonName();

}  // namespace kit::TypedText

#pragma once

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

}  // namespace kit::TypedText

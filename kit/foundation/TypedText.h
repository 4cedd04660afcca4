#pragma once

#include <QStringView>

// What people type into a form, as the form and the server check it before keeping it.
namespace kit::TypedText {

// Whether a text may break its lines: free text (a comment, other needs, feedback) keeps its line
// breaks; a name, a phone number or an address is one line.
enum class Lines { One, Many };

// Whether `text` holds a control character: C0 (U+0000 to U+001F), DEL (U+007F) or C1 (U+0080 to
// U+009F). Nobody types one: a NUL cuts the text short for every reader that stops at it, and the
// others move, hide or garble what follows. In free text (Lines::Many) a line feed or a carriage
// return is a line break and passes. The bidirectional controls are format characters, not
// control characters: a page that shows a text writes them out visibly instead.
bool hasControlCharacter(QStringView text, Lines lines = Lines::One);

}  // namespace kit::TypedText

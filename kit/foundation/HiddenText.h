#pragma once

#include <QString>
#include <QStringView>

#include <utility>

namespace kit {
class Value;
}

namespace kit::HiddenText {

// The format characters that change how the text around them shows without showing themselves,
// and that nobody needs in ordinary text:
//   the bidirectional controls: U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069
//     (a right-to-left override shows "https://example.com/\u202Egpj.exe" as
//     "https://example.com/exe.jpg", and another buyer's comment could reorder the rows around it);
//   the invisible spaces and marks that hide or split a word: U+00AD (soft hyphen), U+180E,
//     U+200B, U+2060 to U+2064, U+206A to U+206F, U+FEFF, U+FFF9 to U+FFFB, U+1D173 to U+1D17A,
//     and U+E0001 (the language tag).
// Not among them, because people type them: the joiners U+200C (needed by Persian and the Indic
// scripts) and U+200D (which builds emoji such as a family), the emoji tags U+E0020 to U+E007F
// (a subdivision flag), the variation selectors (marks, not format characters), and the format
// characters that show as a sign (the Arabic, Syriac and Kaithi number and end marks) or join
// the signs of a script (Egyptian hieroglyphs, shorthand). The list is fixed here rather than
// read from the Unicode category, so a newer Unicode table cannot widen it under the app.
bool isHiddenFormat(char32_t c);

// The characters written out where a text is shown: the hidden format characters and the
// control characters other than tab and line breaks.
bool isHidden(char32_t c);

// The character at `at` and how many UTF-16 units it takes (a lone surrogate is one).
std::pair<char32_t, qsizetype> codePointAt(QStringView text, qsizetype at);

// Where the text's first hidden character stands (in UTF-16 units), or -1.
qsizetype indexOfHidden(QStringView text);
// Whether the text holds a hidden character.
inline bool hasHidden(QStringView text)
{
    return indexOfHidden(text) >= 0;
}

// The text with each hidden character written out as "[U+202E]", where it stands; any other text
// as it is (the same string, not a copy). Text from someone else shown this way cannot reorder or
// split what is around it.
QString visible(const QString& text);

// Every text inside `value` (a reply, a payload; its dictionaries' keys excepted) made visible()
// in place, so that whatever screen shows it shows the hidden characters written out. The
// containers are changed in place, being shared; a text without a hidden character is left as it is.
void writeOut(Value& value);

}  // namespace kit::HiddenText

#pragma once

#include <QString>

namespace kit::HiddenText {

// Characters that change how the text around them shows without showing themselves: the
// bidirectional controls (a right-to-left override shows "https://example.com/\u202Egpj.exe" as
// "https://example.com/exe.jpg"), every other invisible format character (zero-width spaces and
// joiners, the soft hyphen, the tags) and control characters other than tab and line breaks.
bool isHidden(char32_t c);

// The text with each hidden character written out as "[U+202E]", where it stands; any other text
// as it is. Text from someone else shown this way cannot reorder or split what is around it.
QString visible(const QString& text);

}  // namespace kit::HiddenText

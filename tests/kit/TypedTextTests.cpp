#include "kit/foundation/TypedText.h"

#include <QString>

#include <gtest/gtest.h>

using kit::TypedText::Lines;

TEST(TypedText, ControlCharactersAreFoundAndLineBreaksPassOnlyInFreeText)
{
    const struct {
        QString text;
        bool inOneLine;
        bool inFreeText;
    } cases[] = {
        {QStringLiteral("王先生"), false, false},
        {QString(), false, false},
        {QStringLiteral("王") + QChar(0) + QStringLiteral("先生"), true, true},
        {QStringLiteral("张\x01三"), true, true},
        {QStringLiteral("张\x1F三"), true, true},
        {QStringLiteral("tab\there"), true, true},
        {QStringLiteral("two\nlines"), true, false},
        {QStringLiteral("two\r\nlines"), true, false},
        {QStringLiteral("escape\x1B[2J"), true, true},
        {QStringLiteral("delete\x7F"), true, true},
        {QStringLiteral("next line") + QChar(0x85), true, true},
        {QStringLiteral("c1 end") + QChar(0x9F), true, true},
        // The first characters past C1 and everything visible are text.
        {QChar(0xA0) + QStringLiteral("no-break space, é, ～"), false, false},
        // Bidirectional controls, zero-width spaces and other format characters are not control
        // characters: pages write them out visibly.
        {QStringLiteral("abc") + QChar(0x202E) + QStringLiteral("gpj.exe"), false, false},
        {QStringLiteral("a") + QChar(0x200B) + QChar(0x2066) + QChar(0x200F), false, false},
        // Characters beyond the basic plane are surrogate pairs, never mistaken for controls.
        {QStringLiteral("🏠好房"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(kit::TypedText::hasControlCharacter(c.text), c.inOneLine);
        EXPECT_EQ(kit::TypedText::hasControlCharacter(c.text, Lines::Many), c.inFreeText);
    }
}

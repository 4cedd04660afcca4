#include "kit/foundation/TypedText.h"

#include "kit/foundation/HiddenText.h"
#include "kit/foundation/Value.h"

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
        // The hidden format characters are refused as the controls are (the whole set below).
        {QStringLiteral("abc") + QChar(0x202E) + QStringLiteral("gpj.exe"), true, true},
        // Characters beyond the basic plane are surrogate pairs, never mistaken for controls.
        {QStringLiteral("🏠好房"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(kit::TypedText::hasControlCharacter(c.text), c.inOneLine);
        EXPECT_EQ(kit::TypedText::hasControlCharacter(c.text, Lines::Many), c.inFreeText);
    }
}

namespace {

QString withCodePoint(char32_t c)
{
    // Not through QString::fromUcs4, which takes U+FEFF for a byte order mark and drops it.
    QString text = QStringLiteral("ab");
    text += QStringView(QChar::fromUcs4(c));
    return text + QStringLiteral("cd");
}

}  // namespace

// The one set of hidden characters: refused where people type, written out where text from
// elsewhere is shown. Its edges, and what emoji and scripts are built of, which stays text.
TEST(TypedText, HiddenFormatCharactersAreRefusedAndWrittenOutButEmojiAndJoinersAreText)
{
    const char32_t hidden[] = {
        0x00AD, 0x061C, 0x180E, 0x200B, 0x200E, 0x200F, 0x202A, 0x202B, 0x202C, 0x202D, 0x202E,  0x2060,  0x2061,
        0x2064, 0x2066, 0x2067, 0x2068, 0x2069, 0x206A, 0x206F, 0xFEFF, 0xFFF9, 0xFFFB, 0x1D173, 0x1D17A, 0xE0001,
    };
    for (const char32_t c : hidden) {
        const QString text = withCodePoint(c);
        const QString written = QStringLiteral("[U+%1]").arg(static_cast<uint>(c), 4, 16, QLatin1Char('0')).toUpper();
        SCOPED_TRACE(written.toStdString());
        EXPECT_TRUE(kit::HiddenText::isHiddenFormat(c));
        EXPECT_TRUE(kit::TypedText::hasControlCharacter(text));
        EXPECT_TRUE(kit::TypedText::hasControlCharacter(text, Lines::Many));
        EXPECT_EQ(kit::HiddenText::visible(text), QStringLiteral("ab") + written + QStringLiteral("cd"));
    }
    // Next to the set, and the format characters people need: the joiners, the emoji tags, the
    // signs that show; and a lone surrogate, which is no character at all but hides nothing.
    const char32_t text[] = {0x00AC, 0x00AE, 0x200A, 0x200C,  0x200D,  0x2010,  0x2065,  0x2070, 0xFE0F,
                             0xFFFC, 0x0600, 0x06DD, 0xE0020, 0xE0067, 0xE007F, 0x1D17B, 0x13430};
    for (const char32_t c : text) {
        SCOPED_TRACE(static_cast<uint>(c));
        EXPECT_FALSE(kit::HiddenText::isHiddenFormat(c));
        EXPECT_FALSE(kit::TypedText::hasControlCharacter(withCodePoint(c)));
        EXPECT_EQ(kit::HiddenText::visible(withCodePoint(c)), withCodePoint(c));
    }
    const QString emoji[] = {
        QStringLiteral("一家人👨‍👩‍👧"),
        QStringLiteral("🏴󠁧󠁢󠁥󠁮󠁧󠁿"),
        QStringLiteral("1️⃣ ❤️"),
        QStringLiteral("می‌خواهم"),
        QStringLiteral("🏳️‍🌈"),
        QString(QChar(0xD800)) + QStringLiteral("x"),
    };
    for (const QString& typed : emoji) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_FALSE(kit::TypedText::hasControlCharacter(typed));
        EXPECT_FALSE(kit::HiddenText::hasHidden(typed));
        const QString shown = kit::HiddenText::visible(typed);
        EXPECT_EQ(shown, typed);
        EXPECT_EQ(shown.constData(), typed.constData()) << "a text without a hidden character is not copied";
    }
}

// A reply's texts are written out where they stand, however deep; everything else is left alone.
TEST(HiddenText, AReplysTextsAreWrittenOutInPlace)
{
    const QString plain = QStringLiteral("好房");
    kit::Value reply = kit::Value::fromJson(
        QStringLiteral(R"({"result":true,"i":12,"data":{"list":[{"content":"a\u202Eb","name":"好房"},"\u200Bx",[7]]},)"
                       R"("message":"\u2066ok\u2069"})")
            .toUtf8());
    const kit::Value list = reply["data"]["list"];
    const kit::Value plainRow = list.at(0);
    kit::HiddenText::writeOut(reply);
    EXPECT_EQ(reply["data"]["list"].at(0)["content"].toString(), QStringLiteral("a[U+202E]b"));
    EXPECT_EQ(reply["data"]["list"].at(1).toString(), QStringLiteral("[U+200B]x"));
    EXPECT_EQ(reply["message"].toString(), QStringLiteral("[U+2066]ok[U+2069]"));
    EXPECT_EQ(reply["data"]["list"].at(0)["name"].toString(), plain);
    EXPECT_EQ(reply["i"].integerValue(), 12);
    EXPECT_TRUE(reply["result"].boolValue());
    EXPECT_EQ(reply["data"]["list"].at(2).at(0).integerValue(), 7);
    EXPECT_TRUE(list.sameContainer(reply["data"]["list"])) << "changed in place";
    EXPECT_EQ(plainRow["content"].toString(), QStringLiteral("a[U+202E]b"));

    kit::Value text(QStringLiteral("x") + QChar(0x202E) + QStringLiteral("y"));
    kit::HiddenText::writeOut(text);
    EXPECT_EQ(text.toString(), QStringLiteral("x[U+202E]y"));
}

// A name is letters of any script with their marks, blanks and the middle dot; the Latin
// punctuation only in a Latin name; nothing that is not written in a name.
TEST(TypedText, APersonsNameIsLettersOfAnyScriptAndWhatPartsThem)
{
    const struct {
        QString text;
        bool name;
    } cases[] = {
        {QStringLiteral("邓伟"), true},
        {QStringLiteral("阿卜杜拉·买买提"), true},
        {QStringLiteral("John Smith"), true},
        {QStringLiteral("O'Neil-Smith Jr."), true},
        {QStringLiteral("O’Neil"), true},
        {QStringLiteral("张\u3000伟"), true},  // the blank of a Chinese keyboard
        {QStringLiteral("José Müller"), true},
        {QStringLiteral("Jose\u0301"), true},  // a combining accent after its letter
        {QStringLiteral("Мария Иванова"), true},
        {QStringLiteral("محمد"), true},
        {QStringLiteral("ユーリ"), true},
        {QStringLiteral("𠮷田"), true},  // a letter beyond the basic plane
        {QStringLiteral("邓伟😀"), false},
        {QStringLiteral("邓伟★"), false},
        {QStringLiteral("邓伟2"), false},
        {QStringLiteral("张伟１"), false},  // a full-width digit
        {QStringLiteral("Ⅲ"), false},  // a number written with letters' shapes
        {QStringLiteral("张\u200D伟"), false},  // the joiner that builds emoji
        {QStringLiteral("张\u200C伟"), false},
        {QStringLiteral("张\u202E伟"), false},
        {QStringLiteral("张伟") + QChar(0xD83D), false},  // half an emoji
        {QStringLiteral("邓-伟"), false},  // the Latin punctuation in a Han name
        {QStringLiteral("邓 O'Neil"), false},
        {QStringLiteral("Smith, John"), false},
        {QStringLiteral("张伟。"), false},
        {QStringLiteral("\u0301张"), false},  // a mark with no letter before it
        {QStringLiteral("张 \u0301"), false},
        {QStringLiteral("\u0301\u0302"), false},
        {QStringLiteral("·  ·"), false},
        {QStringLiteral("-'."), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(kit::TypedText::isPersonName(c.text), c.name);
    }
}

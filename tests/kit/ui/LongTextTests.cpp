// Texts a server or a chat peer wrote can be of any length. They are measured and drawn as the
// start of them that can show: a label or a measure of a text of a million characters gives what
// one of its start gives, so Qt never breaks more of it into lines than fits the place.
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/TextMeasurer.h"

#include <QImage>

#include <gtest/gtest.h>

using namespace kit;

namespace {

QString repeated(QStringView piece, qsizetype length)
{
    QString text;
    text.reserve(length + piece.size());
    while (text.size() < length)
        text += piece;
    return text;
}

// Far longer than any line or label of these tests shows, far shorter than the texts.
constexpr qsizetype kLongStart = 100'000;

struct LongText {
    const char* name;
    QString text;
};

const std::vector<LongText>& longTexts()
{
    static const std::vector<LongText> texts = {
        {"one word of a million letters", QString(1'000'000, u'W')},
        {"two million \"[\"", QString(2'000'000, u'[')},
        {"a million Chinese characters", repeated(u"楼盘", 1'000'000)},
        {"short words", repeated(u"ab cd ", 1'000'000)},
        {"faces of two UTF-16 units", repeated(u"\U0001F600", 1'000'000)},
        {"lines of one letter", repeated(u"a\n", 1'000'000)},
        // Narrower than any letter, and drawn by a fallback font: the text family lacks them.
        {"hair spaces", repeated(u"\u200A", 1'000'000)},
        {"words apart by thin spaces", repeated(u"ab\u2009", 1'000'000)},
    };
    return texts;
}

QImage drawn(Label& label)
{
    QImage image((label.frame().size() * 2).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::white);
    label.render(&image);
    return image;
}

}  // namespace

TEST(LongText, MeasuresAsTheStartThatCanShow)
{
    const QFont font = Font::system(18);
    const struct {
        double width;
        int lines;
    } places[] = {{300, 0}, {300, 1}, {126, 2}, {0, 1}};
    for (const LongText& t : longTexts()) {
        SCOPED_TRACE(t.name);
        const QString start = t.text.left(kLongStart);
        EXPECT_EQ(TextMeasurer::width(t.text, font), TextMeasurer::width(start, font));
        for (const auto& place : places) {
            SCOPED_TRACE(::testing::Message() << place.width << " wide, " << place.lines << " lines");
            const QSizeF size = TextMeasurer::boundingSize(t.text, font, place.width, 4, place.lines);
            const QSizeF startSize = TextMeasurer::boundingSize(start, font, place.width, 4, place.lines);
            EXPECT_EQ(size.width(), startSize.width());
            EXPECT_EQ(size.height(), startSize.height());
            EXPECT_LE(size.height(), TextMeasurer::kMostLines * (TextMeasurer::lineHeight(font) + 4));
        }
    }
}

TEST(LongText, HandsQtNoMoreThanTheLinesCanHold)
{
    const QFont font = Font::system(17);
    for (const LongText& t : longTexts()) {
        SCOPED_TRACE(t.name);
        const QString one = TextMeasurer::shownPart(t.text, font, 300, 1);
        const QString two = TextMeasurer::shownPart(t.text, font, 300, 2);
        EXPECT_TRUE(t.text.startsWith(one));
        EXPECT_LE(one.size(), 300) << "a line 300 wide";
        EXPECT_GT(two.size(), one.size());
        EXPECT_LE(TextMeasurer::shownPart(t.text, font, 300, 0).size(), 300 * TextMeasurer::kMostLines);
        EXPECT_FALSE(one.back().isHighSurrogate()) << "a character is never split";
        // Whatever the start's length, it fills the line: a line shows no more of the text.
        EXPECT_GE(TextMeasurer::width(one, font), 300);
        const QString ends = TextMeasurer::shownEnds(t.text, font, 300, 1);
        EXPECT_TRUE(ends.startsWith(one));
        EXPECT_TRUE(t.text.endsWith(ends.mid(one.size())));
        EXPECT_FALSE(ends.at(one.size()).isLowSurrogate());
    }
    // A text that fits is handed on whole.
    EXPECT_EQ(TextMeasurer::shownPart(QStringLiteral("锦城花园"), font, 300, 1), QStringLiteral("锦城花园"));
    EXPECT_EQ(TextMeasurer::shownEnds(QStringLiteral("锦城花园"), font, 300, 1), QStringLiteral("锦城花园"));
}

// A label of a million characters draws what a label of its first hundred thousand draws, and
// sizes itself the same; cut at its head or in its middle, it still shows the text's end.
TEST(LongText, ALabelDrawsTheStartThatCanShow)
{
    const QString end = QStringLiteral("END");
    const struct {
        const char* name;
        QRectF frame;
        int lines;
        Label::LineBreakMode mode;
        bool endShown;
    } cases[] = {
        {"one line cut at its end", QRectF(0, 0, 200, 24), 1, Label::LineBreakMode::TruncateTail, false},
        {"one line cut at its head", QRectF(0, 0, 200, 24), 1, Label::LineBreakMode::TruncateHead, true},
        {"one line cut in its middle", QRectF(0, 0, 200, 24), 1, Label::LineBreakMode::TruncateMiddle, true},
        {"two lines", QRectF(0, 0, 200, 44), 2, Label::LineBreakMode::TruncateTail, false},
        {"as many lines as fit", QRectF(0, 0, 200, 300), 0, Label::LineBreakMode::WordWrap, false},
        {"clipped", QRectF(0, 0, 200, 24), 1, Label::LineBreakMode::Clip, false},
    };
    for (const LongText& t : longTexts()) {
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << t.name << ", " << c.name);
            Label whole(c.frame);
            Label start(c.frame);
            for (Label* label : {&whole, &start}) {
                label->setFont(Font::system(17));
                label->setNumberOfLines(c.lines);
                label->setLineBreakMode(c.mode);
            }
            whole.setText(t.text + end);
            start.setText(c.endShown ? t.text.left(kLongStart) + t.text.right(kLongStart) + end
                                     : t.text.left(kLongStart));
            EXPECT_EQ(drawn(whole), drawn(start));
            const QSizeF fits = whole.sizeThatFits(c.frame.size());
            EXPECT_EQ(fits.width(), start.sizeThatFits(c.frame.size()).width());
            EXPECT_EQ(fits.height(), start.sizeThatFits(c.frame.size()).height());
        }
    }
}

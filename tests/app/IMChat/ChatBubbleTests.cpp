// The rules of a chat's text, without widgets: the split into segments, where faces and
// characters go in a bubble, the rows' heights, the emoji board's delete key and the chat's
// time texts; and what the chat screen takes of incoming and sent messages.
#include "IMChat/ChatScreen/ChatBubbleText.h"
#include "IMChat/ChatScreen/ChatFaces.h"
#include "IMChat/ChatScreen/ChatViewControllerModel.h"
#include "IMChat/Conversations/FirendsViewControllerModel.h"

#include <gtest/gtest.h>

#include <map>

namespace L = ChatBubbleText;

namespace {

// Maps a three-digit key such as "001" to the code a message carries, "[微笑]". The tests read the
// app's own table rather than a made-up one.
kit::Value faces()
{
    return ChatFaces::loadFaceTable();
}

QString repeated(const QString& text, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// Text pieces leave faceKey empty and face pieces leave text empty, so this count and the joined
// texts of a layout together account for every piece.
int facePieces(const L::Layout& layout)
{
    return static_cast<int>(std::count_if(layout.pieces.begin(), layout.pieces.end(),
                                          [](const L::Piece& p) { return !p.faceKey.isEmpty(); }));
}

}  // namespace

// A segment that opens with "[" takes up to four characters, closing bracket or not. In "a[b[c"
// the second "[" is the third of those four, so it starts nothing; "[[[[[" gives four brackets and
// then one.
TEST(ChatBubbles, EveryOpeningBracketStartsASegmentOfFourCharacters)
{
    const struct {
        QString text;
        QStringList segments;
    } cases[] = {
        {"你好", {"你好"}},
        {"你好[微笑]再见", {"你好", "[微笑]", "再见"}},
        {"[微笑]", {"[微笑]"}},
        {"[微笑][爱心]", {"[微笑]", "[爱心]"}},
        {"[abcdef", {"[abc", "def"}},
        {"好[ab", {"好", "[ab"}},  // a short tail after "[" stays whole
        {"a[b[c", {"a", "[b[c"}},
        {"[[[[[", {"[[[[", "["}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(L::getMessageRange(c.text), c.segments) << c.text.toStdString();
}

TEST(ChatBubbles, AOneLineMessageIsAsWideAsItsCharactersAndFacesAndFortyHigh)
{
    const kit::Value table = faces();
    // The face expected below rests on this entry; with another code there the later checks would
    // say nothing about the layout, so the test stops.
    ASSERT_EQ(table["001"].toString(), QStringLiteral("[微笑]"));
    const L::Layout layout = L::layout(L::getMessageRange("你好[微笑]再见"), table);
    // The pieces are indexed right after this, so a wrong count has to end the test.
    ASSERT_EQ(layout.pieces.size(), 3u);
    EXPECT_EQ(facePieces(layout), 1);
    EXPECT_EQ(layout.pieces[0].text, "你好");
    EXPECT_EQ(layout.pieces[2].text, "再见");
    // Widths are measured rather than written as numbers, so the check does not depend on the font
    // of the machine.
    const double glyphs =
        L::characterWidth("你") + L::characterWidth("好") + L::characterWidth("再") + L::characterWidth("见");
    EXPECT_DOUBLE_EQ(layout.size.width(), glyphs + L::kFaceSize);
    EXPECT_DOUBLE_EQ(layout.size.height(), 40);
    // The face sits between the two runs as a 20-point picture.
    const L::Piece& face = layout.pieces[1];
    EXPECT_EQ(face.faceKey, "001");
    EXPECT_EQ(face.rect, QRectF(L::characterWidth("你") + L::characterWidth("好"), 8, 20, 20));
    EXPECT_DOUBLE_EQ(L::rowHeight(layout.size.height()), 90);
}

TEST(ChatBubbles, WrappedMessagesAreTheFullWidthAndTwentyFourHigherALine)
{
    const kit::Value table = faces();
    // One glyph repeated makes the count per line computable. Were it 14 points wide, 132 / 14
    // would cut to 9 and the glyph at 0 would make it 10: the tenth starts at 126 and ends at 140.
    const QString glyph = QStringLiteral("字");
    // A line holds what starts at or before 132 points.
    const int perLine = static_cast<int>(L::kTextBreak / L::characterWidth(glyph)) + 1;
    // Bubbles of one, two and three lines are 16 + 24, 16 + 48 and 16 + 72 high. The longer two
    // have rows 40 higher than the bubble, but the one-line row is 90, not 80.
    const struct {
        int characters;
        double height;
        double row;
    } cases[] = {
        {perLine, 40, 90},
        {perLine + 1, 64, 104},
        {2 * perLine + 1, 88, 128},
    };
    for (const auto& c : cases) {
        const QSizeF size = L::getContentSize(L::getMessageRange(repeated(glyph, c.characters)), table);
        EXPECT_DOUBLE_EQ(size.height(), c.height) << c.characters;
        // A one-line bubble is as wide as its text, which depends on the font, so the width is
        // fixed only once the text wraps.
        if (c.height > 40) {
            EXPECT_DOUBLE_EQ(size.width(), L::kMaxWidth) << c.characters;
        }
        EXPECT_DOUBLE_EQ(L::rowHeightForText(repeated(glyph, c.characters), table), c.row) << c.characters;
    }
}

TEST(ChatBubbles, AFaceAfterALongLineIsDrawnOnTheLineTheBubbleMadeRoomFor)
{
    // Past 120 points a face starts a new line, in the size and in the drawing alike, so it is
    // never drawn beyond the bubble's right edge.
    const kit::Value table = faces();
    // Grows by one character until the width first passes the face limit of 120. With a 14-point
    // glyph that is nine characters, 126 points.
    QString line;
    while (L::getContentSize(L::getMessageRange(line), table).width() <= L::kFaceBreak)
        line += QStringLiteral("字");
    // The text alone must still fit the bubble, so that it is the face that brings the second
    // line.
    ASSERT_LE(L::getContentSize(L::getMessageRange(line), table).width(), L::kMaxWidth);
    const L::Layout broken = L::layout(L::getMessageRange(line + "[爱心]"), table);
    EXPECT_DOUBLE_EQ(broken.size.height(), 64);
    // The second line's top is 8 + 24 = 32, and the face starts again at the left edge.
    EXPECT_EQ(broken.pieces.back().rect, QRectF(0, 32, 20, 20));
    for (const L::Piece& piece : broken.pieces)
        EXPECT_LE(piece.rect.right(), L::kMaxWidth) << piece.text.toStdString();

    // One character fewer brings the width back to the limit or under it, 112 in the same example,
    // and the face stays on the first line.
    line.chop(1);
    const L::Layout kept = L::layout(L::getMessageRange(line + "[爱心]"), table);
    EXPECT_DOUBLE_EQ(kept.size.height(), 40);
    EXPECT_DOUBLE_EQ(kept.pieces.back().rect.y(), 8);
}

TEST(ChatBubbles, EveryCharacterAfterAFaceIsWholeInsideTheBubble)
{
    // After a face the pen stands between whole glyphs: "稍后" filled the line to 132 points, and
    // "为" began there and reached past 140, where the text's view cut it off.
    const kit::Value table = faces();
    // With 14-point glyphs the face takes 20 and the eight characters up to "稍后" take 112, so the
    // next one would start at exactly 132 and end at 146.
    const QString seen = QStringLiteral("[点赞]我是王顾问，稍后为您介绍户型");
    const L::Layout clipped = L::layout(L::getMessageRange(seen), table);
    ASSERT_GE(clipped.pieces.size(), 3u);
    EXPECT_TRUE(clipped.pieces[1].text.endsWith(QStringLiteral("稍后")));
    EXPECT_EQ(clipped.pieces[2].text, QStringLiteral("为您介绍户型"));
    EXPECT_EQ(clipped.pieces[2].rect.topLeft(), QPointF(0, 32));

    // Faces at every offset, among characters of every width: measure and drawing agree, and what
    // is drawn lies inside the size the bubble is given.
    const QStringList runs = {QStringLiteral("稍后为您详细介绍户型和价格"),
                              QStringLiteral("Welcome to our show flat, 谢谢"), QStringLiteral("，。“”！？")};
    for (const QString& run : runs) {
        // Each step moves both faces one character along, past the places where lines break.
        // left() gives the whole run once the count exceeds its length, so the six-character
        // punctuation run repeats its last case.
        for (int before = 0; before <= 12; ++before) {
            const QString text = run.left(before) + QStringLiteral("[微笑]") + run + QStringLiteral("[爱心]") + run;
            const QStringList segments = L::getMessageRange(text);
            const L::Layout layout = L::layout(segments, table);
            EXPECT_EQ(layout.size, L::getContentSize(segments, table)) << text.toStdString();
            QString drawn;
            for (const L::Piece& piece : layout.pieces) {
                EXPECT_TRUE(QRectF(QPointF(0, 0), layout.size).contains(piece.rect))
                    << text.toStdString() << ": " << piece.text.toStdString();
                drawn += piece.text;
            }
            // The joined pieces must be the message without its two codes: a break may not lose,
            // double or reorder a character.
            EXPECT_EQ(drawn, run.left(before) + run + run) << text.toStdString();
            EXPECT_EQ(facePieces(layout), 2) << text.toStdString();
        }
    }
}

// Chinese line breaking: a line never starts with closing punctuation nor ends with an opening
// bracket or quote; what would, goes down with the character before it (or after it).
TEST(ChatBubbles, NoLineStartsWithClosingPunctuationOrEndsWithAnOpeningOne)
{
    const kit::Value table = faces();
    const QString glyph = QStringLiteral("字");
    const int perLine = static_cast<int>(L::kTextBreak / L::characterWidth(glyph)) + 1;
    const QString line = repeated(glyph, perLine);
    // The punctuation stands where plain filling would break: the comma is character perLine + 1,
    // the opening quote is character perLine, and after the face the comma would begin close to
    // the limit.
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"a comma after a full line", line + QStringLiteral("，好")},
        {"a full stop and a closing quote", line + QStringLiteral("。」好")},
        {"an opening quote at a line's end", repeated(glyph, perLine - 1) + QStringLiteral("“好”")},
        {"a comma after a face", repeated(glyph, perLine - 2) + QStringLiteral("[微笑]，好")},
        {"a consultant's answer",
         QStringLiteral("您好，我是置业顾问曾雯。您说的“请问还有三居吗[微笑][爱心]”我已收到，"
                        "稍后为您详细介绍，也欢迎来电咨询。")},
    };
    const QString closing = QStringLiteral("，。、；：？！」』）》”’");
    const QString opening = QStringLiteral("“‘「『（《");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList segments = L::getMessageRange(c.text);
        const L::Layout layout = L::layout(segments, table);
        EXPECT_EQ(layout.size, L::getContentSize(segments, table));
        // The key is a line's top edge, so pieces of one line join up and the map runs from top to
        // bottom. A face counts as one character that is neither kind of punctuation.
        std::map<double, QString> lines;  // faces as "@"
        for (const L::Piece& piece : layout.pieces) {
            EXPECT_TRUE(QRectF(QPointF(0, 0), layout.size).contains(piece.rect)) << piece.text.toStdString();
            lines[piece.rect.y()] += piece.faceKey.isEmpty() ? piece.text : QStringLiteral("@");
        }
        // With a single line the loop below would compare nothing about breaks.
        ASSERT_GT(lines.size(), 1u);
        QString drawn;
        for (auto it = lines.begin(); it != lines.end(); ++it) {
            // The first line follows no break and the last one precedes none, so each is free of
            // one of the two rules.
            if (it != lines.begin()) {
                EXPECT_FALSE(closing.contains(it->second.front())) << it->second.toStdString();
            }
            if (std::next(it) != lines.end()) {
                EXPECT_FALSE(opening.contains(it->second.back())) << it->second.toStdString();
            }
            drawn += it->second;
        }
        // The same "@" replaces the codes in the source text, so the comparison covers the order
        // of faces and characters together.
        QString expected = c.text;
        expected.replace(QStringLiteral("[微笑]"), QStringLiteral("@")).replace(QStringLiteral("[爱心]"), "@");
        EXPECT_EQ(drawn, expected);
    }
    // A line of nothing but commas still breaks where it is full, and shows every one.
    const L::Layout commas = L::layout(L::getMessageRange(repeated(QStringLiteral("，"), 3 * perLine)), table);
    // Three lines: 8 + 3 * 24 + 8. Moving a character down cannot help here, as the character
    // before a comma is a comma too.
    EXPECT_DOUBLE_EQ(commas.size.height(), 88);
}

// A code becomes a face only if the table has a key for it and that key has a picture. In the
// other cases it is laid out as the characters that were typed.
TEST(ChatBubbles, CodesWithoutAFaceAreTextAndAnEmptyMessageIsAnEmptyBubble)
{
    const kit::Value table = faces();
    const struct {
        QString text;
        kit::Value table;
        int faces;
    } cases[] = {
        {"[微笑]", table, 1},
        {"[不存]", table, 0},  // no key maps to it
        {"[微笑]", kit::Value::dictionary(), 0},  // the table not published yet
        {"[微笑]", kit::Value::dictionary({{"027", "[微笑]"}}), 0},  // a key without a picture
        {"好[微", table, 0},  // the short tail
    };
    for (const auto& c : cases) {
        const L::Layout layout = L::layout(L::getMessageRange(c.text), c.table);
        EXPECT_EQ(facePieces(layout), c.faces) << c.text.toStdString();
        QString drawn;
        for (const L::Piece& piece : layout.pieces)
            drawn += piece.text;
        // A face piece carries no text, so a recognised code leaves nothing here, while an unknown
        // one must appear character for character.
        EXPECT_EQ(drawn, c.faces ? QString() : c.text) << c.text.toStdString();
    }
    const L::Layout empty = L::layout({}, table);
    EXPECT_TRUE(empty.pieces.empty());
    // Without segments there is no width, but the height of one line remains.
    EXPECT_EQ(empty.size, QSizeF(0, 40));
}

// Two limits bound a bubble: shownSegments() limits the characters and layout() limits the lines.
// Characters without width do not fill a line, so for them the character limit has to do the work.
TEST(ChatBubbles, AMessageOfAnyLengthIsShownCutToABoundedBubble)
{
    const kit::Value table = faces();
    // The split alone copies each segment once: a quarter of a million "[" is 62,500 segments.
    const QString brackets(250'000, QLatin1Char('['));
    const QStringList split = L::getMessageRange(brackets);
    ASSERT_EQ(split.size(), 62'500);
    EXPECT_EQ(split.back(), QStringLiteral("[[[["));

    const double tallest = L::kTopInset + L::kMaxShownLines * L::kLineHeight + L::kBottomInset;
    const struct {
        const char* what;
        QString text;
    } cases[] = {
        {"brackets", brackets},
        {"text and faces", repeated(QStringLiteral("你好[微笑]abc[爱心]"), 40'000)},
        {"characters without width", QString(300'000, QChar(0x200B))},
        {"characters of two units", repeated(QString::fromUtf8("\xF0\x9F\x98\x80"), 100'000)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList segments = L::shownSegments(c.text);
        // The one character beyond the limit is the ellipsis.
        EXPECT_LE(segments.join(QString()).size(), L::kMaxShownCharacters + 1);
        const L::Layout layout = L::layout(segments, table);
        EXPECT_LE(layout.size.height(), tallest);
        EXPECT_LE(L::rowHeightForText(c.text, table), L::rowHeight(tallest));
        ASSERT_FALSE(layout.pieces.empty());
        // The ellipsis must close the text whichever of the two limits cut it.
        EXPECT_TRUE(layout.pieces.back().text.endsWith(QChar(0x2026)));
        for (const L::Piece& piece : layout.pieces)
            EXPECT_LE(piece.rect.right(), L::kMaxWidth) << piece.text.size();
        // The conversation list's one line shows a short start of it.
        EXPECT_LE(FirendsViewControllerModel::preview(c.text).size(),
                  FirendsViewControllerModel::kPreviewCharacters + 1);
    }
    // A cut never leaves half a character of two units behind it.
    const QString twoUnits =
        QString(L::kMaxShownCharacters - 1, QLatin1Char('a')) + QString::fromUtf8("\xF0\x9F\x98\x80");
    // The text is one unit over the limit, and a cut at the limit would fall inside the pair. The
    // pair goes as a whole, and the ellipsis follows the last "a".
    EXPECT_EQ(L::shownText(twoUnits), QString(L::kMaxShownCharacters - 1, QLatin1Char('a')) + QChar(0x2026));
    EXPECT_EQ(L::shownText(QStringLiteral("你好")), QStringLiteral("你好"));
}

TEST(ChatBubbles, TheLastLineABubbleShowsEndsInAnEllipsisThatFits)
{
    const kit::Value table = faces();
    const QString glyph = QStringLiteral("字");
    const int perLine = static_cast<int>(L::kTextBreak / L::characterWidth(glyph)) + 1;
    // The longest run of this glyph that shows whole: every line is full and nothing is left over,
    // so one more character must cause a cut.
    const int full = perLine * L::kMaxShownLines;

    const L::Layout whole = L::layout(L::shownSegments(repeated(glyph, full)), table);
    EXPECT_FALSE(whole.cut);
    EXPECT_DOUBLE_EQ(whole.size.height(), L::kTopInset + L::kMaxShownLines * L::kLineHeight + L::kBottomInset);
    EXPECT_FALSE(whole.pieces.back().text.endsWith(QChar(0x2026)));

    // The smallest excess as a character, the smallest as a face, and an excess of many lines all
    // have to give the same height.
    for (const QString& tail : {glyph, QStringLiteral("[微笑]"), repeated(glyph, 500)}) {
        // Twelve bytes are four of these three-byte characters, so the trace does not end inside
        // one.
        SCOPED_TRACE(tail.toStdString().substr(0, 12));
        const L::Layout cut = L::layout(L::shownSegments(repeated(glyph, full) + tail), table);
        EXPECT_TRUE(cut.cut);
        EXPECT_DOUBLE_EQ(cut.size.height(), whole.size.height());
        EXPECT_EQ(cut.size, L::getContentSize(L::shownSegments(repeated(glyph, full) + tail), table));
        const L::Piece& last = cut.pieces.back();
        // The ellipsis is a piece of its own on the last shown line; it takes room within that
        // line instead of adding another.
        EXPECT_EQ(last.text, QString(QChar(0x2026)));
        EXPECT_DOUBLE_EQ(last.rect.y(), L::kTopInset + (L::kMaxShownLines - 1) * L::kLineHeight);
        EXPECT_LE(last.rect.right(), L::kMaxWidth);
    }
}

// The key looks at the fourth character from the end. If it is "[", everything from the last "["
// goes; otherwise one character goes, so "abcd" becomes "abc".
TEST(ChatFaceBoard, TheDeleteKeyTakesAWholeFaceOrOneCharacter)
{
    const struct {
        QString before;
        QString after;
    } cases[] = {
        {"", ""},
        {"ab", "a"},
        {"abcd", "abc"},
        {"你好[微笑]", "你好"},
        {"[微笑]", ""},
        {"x[y[z", "x[y"},  // the fourth from the end opens; the cut is at the last "["
        {QStringLiteral("ab") + QString::fromUtf8("\xF0\x9F\x98\x80"), "ab"},  // a character of two code units
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChatFaces::deletingBackward(c.before), c.after) << c.before.toStdString();

    const kit::Value table = faces();
    // The numbers 3 and 12 become the keys "003" and "012". The table has nothing for 27, and the
    // text comes back unchanged.
    EXPECT_EQ(ChatFaces::appendingFace(ChatFaces::appendingFace("", table, 3), table, 12),
              table["003"].toString() + table["012"].toString());
    EXPECT_EQ(ChatFaces::appendingFace("好", table, 27), "好");
    EXPECT_EQ(table.count(), ChatFaces::kFaceCount);
    // Faces are numbered from 1. The split and the delete key both count four characters from a
    // "[", so a code of another shape would be torn apart.
    for (int n = 1; n <= ChatFaces::kFaceCount; ++n) {
        const QString code = table[ChatFaces::faceKey(n)].toString();
        EXPECT_EQ(code.size(), ChatFaces::kCodeLength) << n;
        EXPECT_TRUE(code.startsWith('[')) << n;
        EXPECT_TRUE(ChatFaces::hasFacePicture(ChatFaces::faceKey(n))) << n;
    }
}

TEST(ChatTimes, FullTimesShowAndShortOrBrokenOnesShowNothing)
{
    // A time needs at least 19 characters, the date and the time to the second, and must be a real
    // date. Month 13 and the bare pattern are long enough and still give nothing.
    const struct {
        QString stored;
        QString bubble;
        QString list;
    } cases[] = {
        {"2026-03-01 10:05:09", "03月01日 10:05", "03月01日"},  // exactly 19 characters
        {"2026-03-01T10:05:09.123", "03月01日 10:05", "03月01日"},
        {"2026-03-01 10:05", "", ""},
        {"2026-03-01", "", ""},
        {"", "", ""},
        {QString(), "", ""},
        {"2026-13-01 10:05:09", "", ""},
        {"yyyy-MM-dd HH:mm:ss", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(L::bubbleTime(c.stored), c.bubble) << c.stored.toStdString();
        EXPECT_EQ(L::listTime(c.stored), c.list) << c.stored.toStdString();
    }
}

TEST(ChatScreenModel, TakesOnlyThePeersMessagesAndKeepsWhatCameWhileLoading)
{
    ChatViewControllerModel model;
    model.setPeer("wang");
    model.setMe("buyer");
    // Both ends count: the sender has to be the peer and the receiver has to be the signed-in
    // account.
    const auto incoming = [](const QString& from, const QString& to, const QString& text) {
        IMmessage m;
        m.msg_from = from;
        m.msg_to = to;
        m.content = text;
        m.msg_time = "2026-03-01 10:00:00";
        return m;
    };
    EXPECT_TRUE(model.takesIncoming(incoming("wang", "buyer", "a")));
    EXPECT_FALSE(model.takesIncoming(incoming("li", "buyer", "b")));
    EXPECT_FALSE(model.takesIncoming(incoming("wang", "other", "c")));

    // A message that arrives while the history is read is not in what it answers, and stays.
    model.beginLoading();
    const IMmessage sent = ChatViewControllerModel::sentRecord("hi", "buyer", "wang", "2026-03-01 10:01:00");
    model.append(sent);
    // The stored history goes first and what was appended during loading follows, so "stored" is
    // at 0 and "hi" at 1.
    model.finishLoading({incoming("wang", "buyer", "stored")});
    ASSERT_EQ(model.count(), 2);
    EXPECT_EQ(model.at(0).content, "stored");
    EXPECT_TRUE(model.isOwn(model.at(1)));
    EXPECT_EQ(model.at(1).status, 0);

    EXPECT_FALSE(ChatViewControllerModel::isNotSent(model.at(1)));
    // The row is found by the record that was sent, although loading has rebuilt the list around
    // it since.
    EXPECT_TRUE(model.markNotSent(sent));
    EXPECT_TRUE(ChatViewControllerModel::isNotSent(model.at(1)));
    EXPECT_TRUE(model.remove(model.at(1)));
    EXPECT_EQ(model.count(), 1);
    // Once the row is removed there is nothing to mark, and the result tells the caller so.
    EXPECT_FALSE(model.markNotSent(sent));
}

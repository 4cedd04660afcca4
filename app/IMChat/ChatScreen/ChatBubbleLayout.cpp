/*
 * Splits a message into segments, places them line by line as faces and runs of characters, and
 * derives the bubble's size and the row's height from that; it also rewrites message times for
 * display. Text goes through getMessageRange first, then to layout, which keeps the pieces, or to
 * getContentSize, which only measures. Both run the same placing code, so their sizes agree.
 */
#include "IMChat/ChatScreen/ChatBubbleLayout.h"

#include "AppShell/Helpers/DataTypeManipulation.h"
#include "IMChat/ChatScreen/ChatFaces.h"
#include "kit/ui/Font.h"
#include "kit/ui/TextMeasurer.h"

#include <QHash>

#include <algorithm>

namespace ChatBubbleLayout {

QFont font()
{
    return kit::Font::system(14);
}

// Cuts by position alone and never looks for a "]": "hi[abcdef" becomes "hi", "[abc" and "def". A
// second "[" inside the four characters opens nothing. Joined again, the segments give the whole
// text, and an empty text gives none.
QStringList getMessageRange(const QString& text)
{
    QStringList segments;
    QString rest = text;
    while (!rest.isEmpty()) {
        const qsizetype open = rest.indexOf(QLatin1Char('['));
        if (open < 0) {
            segments << rest;
            break;
        }
        if (open > 0) {
            segments << rest.left(open);
            rest = rest.mid(open);
        }
        // A "[" opens four characters, or the shorter tail as one segment.
        if (rest.size() < ChatFaces::kCodeLength + 1) {
            segments << rest;
            break;
        }
        segments << rest.left(ChatFaces::kCodeLength);
        rest = rest.mid(ChatFaces::kCodeLength);
    }
    return segments;
}

double characterWidth(char32_t character)
{
    // Every bubble of a long chat measures the same few hundred characters again: each is
    // measured once a run (on the main thread, where every bubble is laid out).
    static QHash<char32_t, double> widths;
    const auto it = widths.constFind(character);
    if (it != widths.constEnd())
        return *it;
    // The cache is keyed by the character alone, so it holds only while font() keeps returning the
    // same font.
    const double width = std::min(kit::TextMeasurer::width(QString::fromUcs4(&character, 1), font()), kMaxWidth);
    widths.insert(character, width);
    return width;
}

double characterWidth(const QString& character)
{
    // Going through UCS-4 takes a surrogate pair as one character; anything after the first
    // character is ignored.
    return character.isEmpty() ? 0 : characterWidth(character.toUcs4().front());
}

namespace {

// Lays the segments out; `pieces` null only measures.
QSizeF place(const QStringList& segments, const kit::Value& faceTable, std::vector<Piece>* pieces, bool* wrapped)
{
    double x = 0;
    double y = kTopInset;
    bool broke = false;
    const auto breakLine = [&] {
        broke = true;
        x = 0;
        y += kLineHeight;
    };
    for (const QString& segment : segments) {
        // The key is empty for plain text and also for a code without a picture, so an unknown
        // code is shown as its characters.
        const QString key = ChatFaces::faceKeyForCode(faceTable, segment);
        if (!key.isEmpty()) {
            // The comparison is strict: a pen standing exactly at kFaceBreak still puts the face
            // on this line.
            if (x > kFaceBreak)
                breakLine();
            if (pieces)
                pieces->push_back({QString(), key, QRectF(x, y, kFaceSize, kFaceSize)});
            x += kFaceSize;
            continue;
        }
        // Characters beyond the first plane are one character of two code units.
        for (const char32_t character : segment.toUcs4()) {
            const double width = characterWidth(character);
            if (x > kTextBreak)
                breakLine();
            if (pieces) {
                const QString text = QString::fromUcs4(&character, 1);
                Piece* run = pieces->empty() ? nullptr : &pieces->back();
                // A run grows only while it is the last piece, on this line, and ends exactly at
                // the pen. If rounding makes the two sums differ, a new run starts at the pen, so
                // the character's place is the same either way.
                if (run && run->faceKey.isEmpty() && run->rect.y() == y && run->rect.right() == x) {
                    run->text += text;
                    run->rect.setWidth(run->rect.width() + width);
                } else {
                    pieces->push_back({text, QString(), QRectF(x, y, width, kLineHeight)});
                }
            }
            x += width;
        }
    }
    if (wrapped)
        *wrapped = broke;
    // Once a line broke, the width is the full kMaxWidth, however short the last line is. No
    // segments at all still measure one line high and 0 wide.
    return QSizeF(broke ? kMaxWidth : x, y + kLineHeight + kBottomInset);
}

}  // namespace

Layout layout(const QStringList& segments, const kit::Value& faceTable)
{
    Layout out;
    out.size = place(segments, faceTable, &out.pieces, &out.wrapped);
    return out;
}

QSizeF getContentSize(const QStringList& segments, const kit::Value& faceTable)
{
    return place(segments, faceTable, nullptr, nullptr);
}

double rowHeight(double contentHeight)
{
    // Both branches meet at 90 for a height of 50, so the row never jumps: 40 gives 90, 64 gives
    // 104.
    return contentHeight < 50 ? 90 : contentHeight + 40;
}

double rowHeightForText(const QString& text, const kit::Value& faceTable)
{
    return rowHeight(getContentSize(getMessageRange(text), faceTable).height());
}

QString timeText(const QString& msgTime, const QString& format)
{
    constexpr qsizetype kFullLength = 19;  // "yyyy-MM-dd HH:mm:ss"
    if (msgTime.size() < kFullLength)
        return QString();
    // Whatever follows the seconds is dropped unread, a fraction or a zone alike, so no zone shift
    // is applied. The length check above makes index 10 valid.
    QString plain = msgTime.left(kFullLength);
    if (plain.at(10) == QLatin1Char('T'))
        plain[10] = QLatin1Char(' ');
    const auto date = DataTypeManipulation::stringToDate(plain, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // A text of full length that does not parse as a time ends as an empty string, like one that
    // is too short.
    return date ? DataTypeManipulation::dateToString(*date, format) : QString();
}

QString bubbleTime(const QString& msgTime)
{
    return timeText(msgTime, QStringLiteral("MM月dd日 HH:mm"));
}

QString listTime(const QString& msgTime)
{
    return timeText(msgTime, QStringLiteral("MM月dd日"));
}

}  // namespace ChatBubbleLayout

#include "IMChat/ChatScreen/ChatBubbleText.h"

#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Style/AppStyle.h"
#include "IMChat/ChatScreen/ChatFaces.h"
#include "kit/ui/TextMeasurer.h"

#include <QHash>

#include <algorithm>

namespace ChatBubbleText {

QFont font()
{
    return AppStyle::Font::body();
}

QStringList getMessageRange(const QString& text)
{
    // Indices into the one text: each segment is copied once, whatever the text's length.
    QStringList segments;
    const qsizetype length = text.size();
    qsizetype at = 0;
    while (at < length) {
        const qsizetype open = text.indexOf(QLatin1Char('['), at);
        if (open < 0) {
            segments << text.mid(at);
            break;
        }
        if (open > at)
            segments << text.mid(at, open - at);
        // A "[" opens four characters, or the shorter tail as one segment.
        if (length - open < ChatFaces::kCodeLength + 1) {
            segments << text.mid(open);
            break;
        }
        segments << text.mid(open, ChatFaces::kCodeLength);
        at = open + ChatFaces::kCodeLength;
    }
    return segments;
}

QString shownText(const QString& text)
{
    return CellText::cut(text, kMaxShownCharacters);
}

QStringList shownSegments(const QString& text)
{
    return getMessageRange(shownText(text));
}

double characterWidth(char32_t character)
{
    // Every bubble of a long chat measures the same few hundred characters again: each is
    // measured once a run (on the main thread, where every bubble is laid out).
    static QHash<char32_t, double> widths;
    const auto it = widths.constFind(character);
    if (it != widths.constEnd())
        return *it;
    const double width = std::min(kit::TextMeasurer::width(QString::fromUcs4(&character, 1), font()), kMaxWidth);
    widths.insert(character, width);
    return width;
}

double characterWidth(const QString& character)
{
    return character.isEmpty() ? 0 : characterWidth(character.toUcs4().front());
}

namespace {

const QString kEllipsis = QStringLiteral("\u2026");

// Takes the line's last thing off it (a face, or one character of a run, never half of a
// surrogate pair) and returns where that thing started.
double dropLast(std::vector<Piece>& pieces)
{
    Piece& last = pieces.back();
    if (!last.faceKey.isEmpty()) {
        const double left = last.rect.x();
        pieces.pop_back();
        return left;
    }
    qsizetype from = last.text.size() - 1;
    if (from > 0 && last.text.at(from).isLowSurrogate())
        --from;
    last.rect.setWidth(last.rect.width() - characterWidth(last.text.mid(from)));
    last.text.truncate(from);
    const double left = last.rect.right();
    if (last.text.isEmpty())
        pieces.pop_back();
    return left;
}

// Ends the last line, at `y` with its pen at `x`, in "…": what would leave it no room goes first.
void endWithEllipsis(std::vector<Piece>& pieces, double x, double y)
{
    const double ellipsis = characterWidth(kEllipsis);
    while (!pieces.empty() && pieces.back().rect.y() == y && x + ellipsis > kMaxWidth)
        x = dropLast(pieces);
    pieces.push_back({kEllipsis, QString(), QRectF(x, y, ellipsis, kLineHeight)});
}

// Chinese line breaking: closing punctuation (，。、；：？！ and closing brackets and quotes) never
// starts a line, and an opening bracket or quote never ends one.
bool mayStartLine(char32_t c)
{
    static const QString kStops = QStringLiteral("，。、；：？！…‥·・％‰,.;:?!%");
    const QChar::Category category = QChar::category(c);
    return category != QChar::Punctuation_Close && category != QChar::Punctuation_FinalQuote &&
        !kStops.contains(QString::fromUcs4(&c, 1));
}

bool mayEndLine(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category != QChar::Punctuation_Open && category != QChar::Punctuation_InitialQuote;
}

// One thing on a line: a face, or one character of a run.
struct Item {
    QString faceKey;
    char32_t character = 0;
    double width = 0;
};

// The last `count` things of the line at `y`, the last one first.
std::vector<Item> lastItems(const std::vector<Piece>& pieces, double y, std::size_t count)
{
    std::vector<Item> items;
    for (auto piece = pieces.rbegin(); piece != pieces.rend() && piece->rect.y() == y && items.size() < count;
         ++piece) {
        if (!piece->faceKey.isEmpty()) {
            items.push_back({piece->faceKey, 0, kFaceSize});
            continue;
        }
        // From the run's end, without reading the rest of it.
        for (qsizetype at = piece->text.size(); at > 0 && items.size() < count;) {
            --at;
            char32_t c = piece->text.at(at).unicode();
            if (at > 0 && piece->text.at(at).isLowSurrogate() && piece->text.at(at - 1).isHighSurrogate()) {
                --at;
                c = QChar::surrogateToUcs4(piece->text.at(at), piece->text.at(at + 1));
            }
            items.push_back({QString(), c, characterWidth(c)});
        }
    }
    return items;
}

// The line's last things that go down with `next` when the line breaks before it, the last one
// first, so that neither the new line starts nor the old one ends against the rule above: at most
// a few, and never the whole line (a line of nothing but such characters breaks where it is full).
std::vector<Item> carriedOver(const std::vector<Piece>& pieces, double y, const Item& next)
{
    constexpr std::size_t kMostCarried = 3;
    std::vector<Item> items = lastItems(pieces, y, kMostCarried + 1);
    const auto startsWell = [](const Item& item) { return !item.faceKey.isEmpty() || mayStartLine(item.character); };
    const auto endsWell = [](const Item& item) { return !item.faceKey.isEmpty() || mayEndLine(item.character); };
    for (std::size_t n = 0; n <= kMostCarried && n < items.size(); ++n) {
        const Item& head = n == 0 ? next : items[n - 1];
        if (startsWell(head) && endsWell(items[n])) {
            items.resize(n);
            return items;
        }
    }
    return {};
}

// Lays the segments out, at most kMaxShownLines lines; `out` null only measures.
QSizeF place(const QStringList& segments, const kit::Value& faceTable, std::vector<Piece>* out, bool* wrapped,
             bool* cut)
{
    // The pieces are kept while measuring too: a line break may carry the line's end down.
    std::vector<Piece> measured;
    std::vector<Piece>* pieces = out ? out : &measured;
    double x = 0;
    double y = kTopInset;
    int line = 1;
    bool broke = false;
    bool full = false;
    const auto addCharacter = [&](char32_t character, double width) {
        const QString text = QString::fromUcs4(&character, 1);
        Piece* run = pieces->empty() ? nullptr : &pieces->back();
        if (run && run->faceKey.isEmpty() && run->rect.y() == y && run->rect.right() == x) {
            run->text += text;
            run->rect.setWidth(run->rect.width() + width);
        } else {
            pieces->push_back({text, QString(), QRectF(x, y, width, kLineHeight)});
        }
        x += width;
    };
    // Starts a new line for `next`, with what may not stay at the old line's end. False, and
    // nothing moves, once the bubble has all the lines it shows.
    const auto breakLine = [&](const Item& next) {
        if (line == kMaxShownLines) {
            full = true;
            return false;
        }
        std::vector<Item> carried = carriedOver(*pieces, y, next);
        for (std::size_t n = 0; n < carried.size(); ++n)
            dropLast(*pieces);
        std::reverse(carried.begin(), carried.end());  // in the text's order
        ++line;
        broke = true;
        x = 0;
        y += kLineHeight;
        for (const Item& item : carried) {
            if (item.faceKey.isEmpty()) {
                addCharacter(item.character, item.width);
            } else {
                pieces->push_back({QString(), item.faceKey, QRectF(x, y, kFaceSize, kFaceSize)});
                x += kFaceSize;
            }
        }
        return true;
    };
    for (const QString& segment : segments) {
        const QString key = ChatFaces::faceKeyForCode(faceTable, segment);
        if (!key.isEmpty()) {
            if (x > kFaceBreak && !breakLine({key, 0, kFaceSize}))
                break;
            pieces->push_back({QString(), key, QRectF(x, y, kFaceSize, kFaceSize)});
            x += kFaceSize;
            continue;
        }
        // Characters beyond the first plane are one character of two code units.
        for (const char32_t character : segment.toUcs4()) {
            const double width = characterWidth(character);
            // Past kTextBreak a character starts a new line; so does one that would reach beyond
            // the line's width (after a face the pen stands between the whole glyphs), since the
            // text's view ends there and would cut it off.
            if ((x > kTextBreak || x + width > kMaxWidth) && !breakLine({QString(), character, width}))
                break;
            addCharacter(character, width);
        }
        if (full)
            break;
    }
    if (full && out)
        endWithEllipsis(*out, x, y);
    if (wrapped)
        *wrapped = broke;
    if (cut)
        *cut = full;
    return QSizeF(broke ? kMaxWidth : x, y + kLineHeight + kBottomInset);
}

}  // namespace

Layout layout(const QStringList& segments, const kit::Value& faceTable)
{
    Layout out;
    out.size = place(segments, faceTable, &out.pieces, &out.wrapped, &out.cut);
    return out;
}

QSizeF getContentSize(const QStringList& segments, const kit::Value& faceTable)
{
    return place(segments, faceTable, nullptr, nullptr, nullptr);
}

double rowHeight(double contentHeight)
{
    return contentHeight < 50 ? 90 : contentHeight + 40;
}

double rowHeightForText(const QString& text, const kit::Value& faceTable)
{
    return rowHeight(getContentSize(shownSegments(text), faceTable).height());
}

QString timeText(const QString& msgTime, const QString& format)
{
    constexpr qsizetype kFullLength = 19;  // "yyyy-MM-dd HH:mm:ss"
    if (msgTime.size() < kFullLength)
        return QString();
    QString plain = msgTime.left(kFullLength);
    if (plain.at(10) == QLatin1Char('T'))
        plain[10] = QLatin1Char(' ');
    const auto date = DataTypeManipulation::stringToDate(plain, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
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

}  // namespace ChatBubbleText

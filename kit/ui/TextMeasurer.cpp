#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// Spaces narrower than any letter, which the text family may lack: a fallback font then draws
// them, and measuring them loads the fallback fonts for the font's size. Only a text that has one
// pays for that.
constexpr QStringView kRareNarrowSpaces = u"\u2009\u200A";

bool hasRareNarrowSpace(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return kRareNarrowSpaces.contains(c); });
}

// The narrowest advance a character of the font has, the rare narrow spaces counted only when
// `rareSpaces`: a line holds no more characters than its width over this.
// Characters drawn with no advance at all (joiners, marks) are left out, or a line could hold any
// number of them; a text made of them shows nothing anyway.
double narrowestCharacter(const QFont& font, bool rareSpaces)
{
    thread_local QHash<QFont, double> known[2];
    QHash<QFont, double>& kept = known[rareSpaces ? 1 : 0];
    if (const auto found = kept.constFind(font); found != kept.cend())
        return *found;
    const QFontMetricsF metrics(font);
    double least = metrics.horizontalAdvance(QLatin1Char('M'));
    const auto measure = [&](QStringView characters) {
        for (const QChar character : characters) {
            const double advance = metrics.horizontalAdvance(character);
            if (advance > 0)
                least = std::min(least, advance);
        }
    };
    measure(u" !'(),-./:;I[]`fijlrt|\u00A0");
    if (rareSpaces)
        measure(kRareNarrowSpaces);
    least = std::max(least, 0.5);
    if (kept.size() >= 256)
        kept.clear();
    kept.insert(font, least);
    return least;
}

// The first `count` UTF-16 units of the text, one fewer where the last would be the first half of
// a character of two.
QString cutAfter(const QString& text, qsizetype count)
{
    if (count > 0 && count < text.size() && text.at(count - 1).isHighSurrogate())
        --count;
    return text.left(count);
}

// What a measurement depends on. Kept as it is rather than spelled into one string: writing out
// the font's description and the numbers cost more than finding the size.
struct Measurement {
    QFont font;
    double maxWidth = 0;
    double lineSpacing = 0;
    int maxLines = 0;
    QString text;
    bool operator==(const Measurement&) const = default;
};

size_t qHash(const Measurement& key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.maxWidth, key.lineSpacing, key.maxLines, key.text);
}

}  // namespace

qsizetype TextMeasurer::mostShownCharacters(QStringView text, const QFont& font, double width, int lines)
{
    const double line = std::clamp(width, 0.0, kWidestLine);
    const int count = std::clamp(lines > 0 ? lines : kMostLines, 1, 1'000'000);
    // Qt puts at least one character on a line however narrow, and lets spaces hang past its end.
    const auto most = [&](bool rareSpaces) {
        return (static_cast<qsizetype>(std::floor(line / narrowestCharacter(font, rareSpaces))) + 2) * count;
    };
    // Only a rare narrow space among the characters that fill the lines lets more of them show.
    const qsizetype common = most(false);
    if (text.size() <= common || !hasRareNarrowSpace(text.first(common)))
        return common;
    return most(true);
}

QString TextMeasurer::shownPart(const QString& text, const QFont& font, double width, int lines)
{
    const qsizetype most = mostShownCharacters(text, font, width, lines);
    return text.size() <= most ? text : cutAfter(text, most);
}

QString TextMeasurer::shownEnds(const QString& text, const QFont& font, double width, int lines)
{
    const qsizetype most = mostShownCharacters(text, font, width, lines);
    if (text.size() <= 2 * most)
        return text;
    qsizetype tail = text.size() - most;
    if (text.at(tail).isLowSurrogate())
        ++tail;
    return cutAfter(text, most) + text.mid(tail);
}

int TextMeasurer::mostLinesIn(double height, const QFont& font, double lineSpacing)
{
    // A line is never lower than half the font's height, whatever fallback font draws it.
    const double step = std::max(QFontMetricsF(font).height() / 2 + lineSpacing, 1.0);
    return 1 + static_cast<int>(std::clamp(std::floor((std::max(height, 0.0) + 0.5) / step), 0.0, 1'000'000.0));
}

QString TextMeasurer::elided(const QString& text, const QFont& font, Qt::TextElideMode mode, double width)
{
    const QString shown = mode == Qt::ElideLeft || mode == Qt::ElideMiddle ? shownEnds(text, font, width, 1)
                                                                           : shownPart(text, font, width, 1);
    return QFontMetricsF(font).elidedText(shown, mode, width);
}

double TextMeasurer::lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

double TextMeasurer::width(const QString& text, const QFont& font)
{
    // Shaped once: rows and their parts ask again for the texts they show at every paint.
    thread_local QHash<Measurement, double> measured;
    Measurement index{font, 0, 0, 1, shownPart(text, font, kWidestLine, 1)};
    if (const auto found = measured.constFind(index); found != measured.cend())
        return *found;
    const double width = std::ceil(QFontMetricsF(font).horizontalAdvance(index.text));
    if (measured.size() >= 2048)
        measured.clear();
    measured.insert(index, width);
    return width;
}

QSizeF TextMeasurer::boundingSize(const QString& text, const QFont& font, double maxWidth, double lineSpacing,
                                  int maxLines)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    // Rows measure the same texts again each time they are shown; a text is laid out once.
    thread_local QHash<Measurement, QSizeF> measured;
    const double width = maxWidth > 0 ? std::min(maxWidth, kWidestLine) : kWidestLine;
    const int mostLines = maxLines > 0 ? maxLines : kMostLines;
    Measurement index{font, maxWidth, lineSpacing, maxLines, shownPart(text, font, width, mostLines)};
    if (const auto found = measured.constFind(index); found != measured.cend())
        return *found;
    QString body = index.text;
    body.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(body, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    double height = 0;
    double widest = 0;
    int lines = 0;
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines > 0)
            height += lineSpacing;
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        ++lines;
        if (lines >= mostLines)
            break;
    }
    layout.endLayout();
    const QSizeF size(std::ceil(std::min(widest, width)), std::ceil(height));
    if (measured.size() >= 2048)
        measured.clear();
    measured.insert(index, size);
    return size;
}

}  // namespace kit

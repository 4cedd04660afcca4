#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include <cmath>

namespace kit {

namespace {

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

double TextMeasurer::lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

double TextMeasurer::width(const QString& text, const QFont& font)
{
    // Shaped once: rows and their parts ask again for the texts they show at every paint.
    thread_local QHash<Measurement, double> measured;
    Measurement index{font, 0, 0, 1, text};
    if (const auto found = measured.constFind(index); found != measured.cend())
        return *found;
    const double width = std::ceil(QFontMetricsF(font).horizontalAdvance(text));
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
    Measurement index{font, maxWidth, lineSpacing, maxLines, text};
    if (const auto found = measured.constFind(index); found != measured.cend())
        return *found;
    const double width = maxWidth > 0 ? maxWidth : 1e6;
    QString body = text;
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
        if (maxLines > 0 && lines >= maxLines)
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

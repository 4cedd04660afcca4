#include "TextMeasurer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include <cmath>

namespace kit {

double TextMeasurer::lineHeight(const QFont& font)
{
    return std::ceil(QFontMetricsF(font).height());
}

double TextMeasurer::width(const QString& text, const QFont& font)
{
    return std::ceil(QFontMetricsF(font).horizontalAdvance(text));
}

QSizeF TextMeasurer::boundingSize(const QString& text, const QFont& font, double maxWidth, double lineSpacing,
                                  int maxLines)
{
    if (text.isEmpty())
        return QSizeF(0, 0);
    // Rows measure the same texts again each time they are shown; a text is laid out once.
    thread_local QHash<QString, QSizeF> measured;
    const QString index = font.key() + QChar(0) + QString::number(maxWidth) + QChar(0) + QString::number(lineSpacing) +
        QChar(0) + QString::number(maxLines) + QChar(0) + text;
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

#include "TextMeasurer.h"

#include <QFontMetricsF>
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
    return QSizeF(std::ceil(std::min(widest, width)), std::ceil(height));
}

}  // namespace kit

#pragma once

#include <QFont>
#include <QSizeF>
#include <QString>

namespace kit {

// The bounding size of text wrapped to a width, as every row-height computation of the screens
// needs it: lines break between words, and anywhere inside runs of Chinese text; `lineSpacing`
// adds that many points between lines. Heights are rounded up to whole points. Each text is
// measured once for its font and width (the last few thousand are remembered).
class TextMeasurer {
public:
    static QSizeF boundingSize(const QString& text, const QFont& font, double maxWidth, double lineSpacing = 0,
                               int maxLines = 0);
    static double lineHeight(const QFont& font);
    // The width of one line of text, rounded up to whole points.
    static double width(const QString& text, const QFont& font);
};

}  // namespace kit

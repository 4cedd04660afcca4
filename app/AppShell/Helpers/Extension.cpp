/*
 * Measures text wrapped at the limit's width, then caps both dimensions so that layouts never
 * receive more than `maxSize`.
 */
#include "Extension.h"

#include "kit/ui/TextMeasurer.h"

#include <algorithm>

namespace Extension {

QSizeF sizeWithFont(const QString& text, const QFont& font, const QSizeF& maxSize)
{
    const QSizeF size = kit::TextMeasurer::boundingSize(text, font, maxSize.width());
    return QSizeF(std::min(size.width(), maxSize.width()), std::min(size.height(), maxSize.height()));
}

}  // namespace Extension

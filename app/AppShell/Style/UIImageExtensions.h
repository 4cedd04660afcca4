#pragma once

#include "kit/ui/Image.h"

#include <QColor>
#include <QString>

// The small image helpers of the app, one namespace per family.

namespace QuvanExtention {
// A 1 by 1 point image of the colour, for plain backgrounds that take an image.
kit::Image createImageWithColor(const QColor& color);
}  // namespace QuvanExtention

namespace ResizeImage {
// The named image made stretchable from its centre: the caps keep all but the middle pixel
// row and column, which stretch (chat bubbles grow with their text this way).
kit::Image resizeImage(const QString& name);
}  // namespace ResizeImage

namespace InternalMethod {
// The picture turned about its centre by `degrees` (clockwise on screen for a positive angle)
// in a frame of the same pixel size; what turns outside the frame is cut off.
kit::Image imageRotatedByDegrees(const kit::Image& image, double degrees);
}  // namespace InternalMethod

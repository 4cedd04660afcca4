#include "UIImageExtensions.h"

#include "AppStyle.h"

#include <QPainter>

#include <algorithm>

namespace QuvanExtention {

kit::Image createImageWithColor(const QColor& color)
{
    QImage pixel(1, 1, QImage::Format_ARGB32_Premultiplied);
    pixel.fill(color);
    return kit::Image(pixel, 1.0);
}

}  // namespace QuvanExtention

namespace ResizeImage {

kit::Image resizeImage(const QString& name)
{
    kit::Image image = kit::Image::named(name);
    if (image.isNull())
        return image;
    // Half the size on every side would leave nothing in the middle to stretch; one pixel is
    // enough, and stretching one pixel looks the same as tiling it.
    const double pixel = 1.0 / image.scale();
    const QSizeF size = image.size();
    kit::EdgeInsets caps;
    caps.top = caps.bottom = std::max(0.0, (size.height() - pixel) / 2);
    caps.left = caps.right = std::max(0.0, (size.width() - pixel) / 2);
    return image.resizableImageWithCapInsets(caps);
}

}  // namespace ResizeImage

namespace InternalMethod {

kit::Image imageRotatedByDegrees(const kit::Image& image, double degrees)
{
    if (image.isNull())
        return image;
    const QImage& source = image.pixels();
    QImage turned(source.size(), QImage::Format_ARGB32_Premultiplied);
    turned.fill(AppStyle::Colour::clear);
    QPainter painter(&turned);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    // With y pointing down, a positive turn is clockwise on screen.
    const QPointF centre(source.width() / 2.0, source.height() / 2.0);
    painter.translate(centre);
    painter.rotate(degrees);
    painter.translate(-centre);
    QImage plain = source;
    plain.setDevicePixelRatio(1.0);
    painter.drawImage(QPointF(0, 0), plain);
    painter.end();
    return kit::Image(turned, image.scale());
}

}  // namespace InternalMethod

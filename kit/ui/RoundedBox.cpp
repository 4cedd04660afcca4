#include "RoundedBox.h"

#include "Image.h"
#include "RecentPictures.h"

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <optional>

namespace kit {

namespace {

// What a picture of a box was drawn for: all that decides its pixels (a short box is kept under its
// short size, a whole ground under its whole size).
struct BoxKey {
    QSizeF size;
    double radius = 0;
    QRgb colour = 0;
    double lineWidth = 0;
    QPointF scale;
    QPointF phase;
    bool smooth = false;
    bool operator==(const BoxKey&) const = default;
};

// The picture of `key`'s box in `colour`, drawn once: the antialiased edges of a path cost many
// times the copy of the few pixels they cover, and rows show the same small rounded boxes again
// and again.
QImage keptBox(const BoxKey& key, const QColor& colour)
{
    static RecentPictures<16, BoxKey> boxes;
    QImage box = boxes.find(key);
    if (box.isNull()) {
        box = drawnRoundedBox(key.size, key.radius, colour, key.lineWidth, key.scale, key.phase, key.smooth);
        boxes.keep(key, box);
    }
    return box;
}

// Where a box lands on the painter's device: the painter's scale, the whole device pixel at or
// before its top left and the fraction of a pixel from there.
struct OnDevice {
    QPointF scale;
    QPointF corner;
    QPointF phase;
};

// Where `rect` lands on the painter's device; none when the painter is turned, sheared or
// mirrored, or the box is empty.
std::optional<OnDevice> onDevice(const QPainter& painter, const QRectF& rect)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 || rect.isEmpty())
        return std::nullopt;
    const QPointF origin = device.map(rect.topLeft());
    const QPointF corner(std::floor(origin.x()), std::floor(origin.y()));
    return OnDevice{QPointF(device.m11(), device.m22()), corner, origin - corner};
}

}  // namespace

QImage drawnRoundedBox(const QSizeF& size, double radius, const QColor& colour, double lineWidth, const QPointF& scale,
                       const QPointF& phase, bool smooth)
{
    const QSize pixels(static_cast<int>(std::ceil(size.width() * scale.x() + phase.x())),
                       static_cast<int>(std::ceil(size.height() * scale.y() + phase.y())));
    QImage box(pixels, QImage::Format_ARGB32_Premultiplied);
    box.fill(Qt::transparent);
    QPainter into(&box);
    into.setRenderHint(QPainter::Antialiasing, smooth);
    into.translate(phase);
    into.scale(scale.x(), scale.y());
    const QRectF rect(QPointF(0, 0), size);
    if (lineWidth <= 0) {
        QPainterPath path;
        path.addRoundedRect(rect, radius, radius);
        into.fillPath(path, colour);
    } else {
        strokeBorder(into, rect, radius, colour, lineWidth);
    }
    into.end();
    return box;
}

void strokeBorder(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double lineWidth)
{
    QPen pen(colour, lineWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const double inset = lineWidth / 2.0;
    const QRectF inner = rect.adjusted(inset, inset, -inset, -inset);
    const double corner = std::max(0.0, radius - inset);
    if (corner > 0)
        painter.drawRoundedRect(inner, corner, corner);
    else
        painter.drawRect(inner);
}

bool drawRoundedBox(QPainter& painter, const QRectF& rect, double radius, const QColor& colour, double lineWidth)
{
    const std::optional<OnDevice> place = onDevice(painter, rect);
    if (!place || painter.opacity() < 1)
        return false;
    const auto& [scale, corner, phase] = *place;
    // A line no wider than a device pixel is drawn by Qt's stroker for thin lines, whose pixels
    // depend on where on the device it lies: it is left to the painter.
    if (lineWidth > 0 && lineWidth * std::max(scale.x(), scale.y()) <= 1)
        return false;
    // In device pixels: the box's height, and the rows from its top that its corners (or its top line,
    // when thicker than they are round) reach. The short box has as many at its bottom and one
    // row of the middle between; its bottom rows land on the box's when both heights are whole.
    const double high = rect.height() * scale.y();
    const int ends = static_cast<int>(std::ceil(phase.y() + std::max(radius, lineWidth) * scale.y()));
    const double shortHigh = (2.0 * ends + 1) / scale.y();
    if (high != std::floor(high) || shortHigh * scale.y() != 2.0 * ends + 1 || high < 2.0 * ends + 1)
        return false;

    const QImage box = keptBox({QSizeF(rect.width(), shortHigh), radius, colour.rgba(), lineWidth, scale, phase,
                                painter.testRenderHint(QPainter::Antialiasing)},
                               colour);
    const int rows = static_cast<int>(std::ceil(phase.y() + high));
    const int bottom = box.height() - ends - 1;
    const int middle = rows - ends - bottom;

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    moveToDevicePixel(painter, corner);
    painter.drawImage(QPoint(0, 0), box, QRect(0, 0, box.width(), ends));
    painter.drawImage(QPoint(0, ends + middle), box, QRect(0, ends + 1, box.width(), bottom));
    // The middle row, a run of alike pixels at a time: an opaque run is a fill, a run with nothing
    // in it is left out, and the rest is that row stretched down.
    const auto* line = reinterpret_cast<const QRgb*>(box.constScanLine(ends));
    const int width = box.width();
    for (int x = 0; x < width;) {
        int end = x + 1;
        while (end < width && line[end] == line[x])
            ++end;
        const QRect run(x, ends, end - x, middle);
        if (qAlpha(line[x]) == 255)
            painter.fillRect(run, QColor::fromRgb(line[x]));
        else if (qAlpha(line[x]) > 0)
            painter.drawImage(run, box, QRect(x, ends, end - x, 1));
        x = end;
    }
    painter.restore();
    return true;
}

bool drawRoundedGround(QPainter& painter, const QRectF& rect, double radius, const QColor& colour)
{
    if (drawRoundedBox(painter, rect, radius, colour, 0))
        return true;
    const std::optional<OnDevice> place = onDevice(painter, rect);
    if (!place)
        return false;
    drawAtDevicePixel(painter,
                      keptBox({rect.size(), radius, colour.rgba(), 0, place->scale, place->phase,
                               painter.testRenderHint(QPainter::Antialiasing)},
                              colour),
                      place->corner);
    return true;
}

}  // namespace kit

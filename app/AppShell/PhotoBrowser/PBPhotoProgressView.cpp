/*
 * Paints a progress ring into an image of its own and lays that over the page. The setters store a
 * value and ask for a redraw; drawRect() then hands the stored state to the static drawRing(),
 * which depends on its arguments and not on a view. Progress is stored as given and limited only
 * while drawing.
 */
#include "PBPhotoProgressView.h"

#include "AppShell/Style/AppStyle.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

PBPhotoProgressView::PBPhotoProgressView(const QRectF& frame) : kit::View(frame)
{
    setBackgroundColor(AppStyle::Colour::clear);
    setUserInteractionEnabled(false);
}

void PBPhotoProgressView::setProgress(float progress)
{
    progress_ = progress;
    setNeedsDisplay();
}

QColor PBPhotoProgressView::trackTintColor()
{
    // The default is looked up on the first read and kept, which is why this getter is not const.
    if (!trackTintColor_)
        trackTintColor_ = AppStyle::Colour::progressTrack();
    return *trackTintColor_;
}

void PBPhotoProgressView::setTrackTintColor(const QColor& color)
{
    trackTintColor_ = color;
    setNeedsDisplay();
}

QColor PBPhotoProgressView::progressTintColor()
{
    if (!progressTintColor_)
        progressTintColor_ = AppStyle::Colour::white;
    return *progressTintColor_;
}

void PBPhotoProgressView::setProgressTintColor(const QColor& color)
{
    progressTintColor_ = color;
    setNeedsDisplay();
}

QImage PBPhotoProgressView::drawRing(const QSizeF& size, double scale, float progress, const QColor& track,
                                     const QColor& fill)
{
    // Rounded up so that no part of a point is lost: 20.5 at scale 1.5 is 30.75, hence 31 pixels.
    // At least one pixel keeps the image valid for an empty size.
    const QSize pixels(std::max(1, static_cast<int>(std::ceil(size.width() * scale))),
                       std::max(1, static_cast<int>(std::ceil(size.height() * scale))));
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(AppStyle::Colour::clear);
    const double r = std::min(size.width(), size.height()) / 2.0;
    if (!(r > 0))
        return image;
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double p = std::isfinite(progress) ? std::clamp(static_cast<double>(progress), 0.0, 1.0) : 0.0;

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are in points, not pixels.
    painter.scale(scale, scale);
    painter.setPen(Qt::NoPen);
    painter.setBrush(track);
    painter.drawEllipse(c, r, r);

    // Angles as the screen counts them (y down): -90° is the top, growing clockwise.
    const double endDegrees = p * 359.9 - 90.0;
    // Half the progress ends at 0.5 * 359.9 - 90 = 89.95°, almost the bottom; full progress stops
    // 0.1° short of a whole turn.
    painter.setBrush(fill);
    QPainterPath sector;
    sector.moveTo(c);
    // Qt counts angles anticlockwise from three o'clock, so the clockwise sweep is negative.
    sector.arcTo(QRectF(c.x() - r, c.y() - r, 2 * r, 2 * r), 90.0, -(endDegrees + 90.0));
    sector.closeSubpath();
    painter.drawPath(sector);

    // The band runs from 0.7r to r, so a disc of radius 0.15r centred at 0.85r just fills its
    // width. With r = 30 that is a radius of 4.5 at 25.5 from the middle.
    const double dot = 0.3 * r / 2.0;
    painter.drawEllipse(QPointF(c.x(), c.y() - r + dot), dot, dot);
    const double a = endDegrees * std::numbers::pi / 180.0;
    painter.drawEllipse(QPointF(c.x() - r + r * (1 + 0.85 * std::cos(a)), c.y() - r + r * (1 + 0.85 * std::sin(a))),
                        dot, dot);

    // Clear mode wipes pixels whatever the brush colour. It comes last because it has to cut
    // through track, sector and discs alike.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.setBrush(AppStyle::Colour::black);
    painter.drawEllipse(c, 0.7 * r, 0.7 * r);
    painter.end();
    // Set only after painting: a painter opened on an image with this ratio would scale by itself,
    // on top of the scale() above.
    image.setDevicePixelRatio(scale);
    return image;
}

void PBPhotoProgressView::drawRect(QPainter& painter, const QRectF& rect)
{
    // Drawn apart and laid over the page, so the cut-out leaves the page showing through.
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 2.0;
    const QImage ring = drawRing(rect.size(), scale, progress_, trackTintColor(), progressTintColor());
    painter.drawImage(rect.topLeft(), ring);
}

/*
 * Shows one picture, or a timed run of frames, placed in the view by its content mode and cut to
 * rounded corners where the layer asks for them. State changes call update(), and drawRect() then
 * asks displayedImage() what to show. Without subviews the rounding is done here, through a cached
 * picture with smooth edges or a clip path; with subviews the picture is drawn square and the
 * rounding is left to the widget mask. Both ways end in drawPicture(), which applies the
 * placement.
 */
#include "ImageView.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTransform>

#include <cmath>

namespace kit {

ImageView::ImageView(const QRectF& frame) : View(frame)
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Image& image) : View(QRectF(QPointF(0, 0), image.size())), image_(image)
{
    setUserInteractionEnabled(false);
}

// Neither resizes the view nor stops an animation: while frames run, the new image is only stored
// and appears once they stop.
void ImageView::setImage(const Image& image)
{
    image_ = image;
    update();
}

void ImageView::setHighlighted(bool highlighted)
{
    highlighted_ = highlighted;
    update();
}

void ImageView::startAnimating()
{
    if (animationImages_.empty())
        return;
    // Ends an earlier run first, so that two timers never advance the same frame_.
    stopAnimating();
    animating_ = true;
    frame_ = 0;
    cycles_ = 0;
    // Without a duration the frames run at 30 a second: 15 images take 0.5 seconds, one step 1/30.
    const double duration = animationDuration > 0 ? animationDuration : animationImages_.size() / 30.0;
    const double step = duration / static_cast<double>(animationImages_.size());
    // The timer may outlive the view; the QPointer turns null when the view is destroyed, and the
    // next tick then ends the timer.
    QPointer<ImageView> self(this);
    timer_ = Timer::scheduled(step, true, [self](Timer& timer) {
        if (!self) {
            timer.invalidate();
            return;
        }
        self->frame_ = (self->frame_ + 1) % self->animationImages_.size();
        // Back at frame 0 means one cycle is complete. With 3 images and a repeat count of 2 the
        // sixth tick stops the run; a count of 0 or less repeats until stopAnimating().
        if (self->frame_ == 0) {
            ++self->cycles_;
            if (self->animationRepeatCount > 0 && self->cycles_ >= self->animationRepeatCount) {
                self->stopAnimating();
                return;
            }
        }
        self->update();
    });
    update();
}

void ImageView::stopAnimating()
{
    animating_ = false;
    if (timer_)
        timer_->invalidate();
    timer_.reset();
    update();
}

// A running animation comes before the highlighted image, and that before the plain one. The
// modulo keeps the index in range should the list be shorter than frame_.
Image ImageView::displayedImage() const
{
    if (animating_ && !animationImages_.empty())
        return animationImages_[frame_ % animationImages_.size()];
    if (highlighted_ && !highlightedImage_.isNull())
        return highlightedImage_;
    return image_;
}

// The still image decides, whatever size is offered and whichever frame is showing.
QSizeF ImageView::sizeThatFits(const QSizeF&) const
{
    return image_.size();
}

QRectF ImageView::placement(const QSizeF& imageSize, const QRectF& bounds, ContentMode mode)
{
    // An empty size would divide by zero below.
    if (imageSize.isEmpty())
        return bounds;
    const double w = imageSize.width(), h = imageSize.height();
    switch (mode) {
    case ContentMode::ScaleToFill:
    case ContentMode::Redraw: return bounds;
    case ContentMode::ScaleAspectFit:
    case ContentMode::ScaleAspectFill: {
        const double sx = bounds.width() / w, sy = bounds.height() / h;
        // A 100 by 50 image in 60 by 60 has ratios 0.6 and 1.2: fit gives 60 by 30 with bars above
        // and below, fill gives 120 by 60 reaching 30 past each side.
        const double s = mode == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        QRectF r(0, 0, w * s, h * s);
        r.moveCenter(bounds.center());
        return r;
    }
    default: break;
    }
    // The remaining modes keep the image's size. It starts centred and is then pushed to the named
    // edges, so Top stays centred across and a mode not listed stays centred both ways.
    QRectF r(0, 0, w, h);
    r.moveCenter(bounds.center());
    switch (mode) {
    case ContentMode::Top: r.moveTop(bounds.top()); break;
    case ContentMode::Bottom: r.moveBottom(bounds.bottom()); break;
    case ContentMode::Left: r.moveLeft(bounds.left()); break;
    case ContentMode::Right: r.moveRight(bounds.right()); break;
    case ContentMode::TopLeft: r.moveTopLeft(bounds.topLeft()); break;
    case ContentMode::TopRight: r.moveTopRight(bounds.topRight()); break;
    case ContentMode::BottomLeft: r.moveBottomLeft(bounds.bottomLeft()); break;
    case ContentMode::BottomRight: r.moveBottomRight(bounds.bottomRight()); break;
    default: break;
    }
    return r;
}

bool ImageView::clipsRoundItself() const
{
    return subviews().empty();
}

void ImageView::addSubview(View* view)
{
    // The base call comes first, so that subviews() already counts the new view when the mask is
    // updated.
    View::addSubview(view);
    // A subview is clipped by the widget mask from now on.
    updateMask();
}

// Keeps one finished picture and makes it again when the pixels, the size, the radius or the
// content mode differ. An animation therefore redoes it as its frames change. The reference holds
// until the next call.
const QImage& ImageView::roundedPicture(const Image& image, const QRectF& rect, const QSize& pixels) const
{
    const double radius = layer().cornerRadius;
    const qint64 picture = image.pixels().cacheKey();
    if (!rounded_.drawn.isNull() && rounded_.picture == picture && rounded_.pixels == pixels &&
        rounded_.radius == radius && rounded_.mode == contentMode())
        return rounded_.drawn;
    // `rect` onto all of the pixels, for the picture and for the shape that cuts it.
    QTransform toPixels;
    // The last call acts first on a point: the rectangle's corner moves to 0, then the scale
    // follows. Dividing by the rounded-up pixel count makes the rectangle fill the bitmap exactly.
    toPixels.scale(pixels.width() / rect.width(), pixels.height() / rect.height());
    toPixels.translate(-rect.x(), -rect.y());
    QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter into(&drawn);
    into.setRenderHint(QPainter::SmoothPixmapTransform);
    into.setTransform(toPixels);
    drawPicture(into, image, rect);
    into.end();
    // What lies outside the corners goes, with a smooth edge: the picture keeps what the rounded
    // shape covers of each pixel.
    QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    QPainter cut(&shape);
    cut.setRenderHint(QPainter::Antialiasing);
    cut.setTransform(toPixels);
    cut.setPen(Qt::NoPen);
    cut.setBrush(Qt::black);
    cut.drawRoundedRect(rect, radius, radius);
    cut.end();
    QPainter keep(&drawn);
    // DestinationIn multiplies the picture by the shape's alpha: a corner pixel half covered keeps
    // half its opacity. The black of the brush has no effect.
    keep.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    keep.drawImage(0, 0, shape);
    keep.end();
    rounded_ = Rounded{picture, pixels, radius, contentMode(), drawn};
    return rounded_.drawn;
}

void ImageView::drawRect(QPainter& painter, const QRectF& rect)
{
    const Image image = displayedImage();
    if (image.isNull())
        return;
    const bool clipRound = (layer().masksToBounds || clipsToBounds()) && layer().cornerRadius > 0;
    if (clipRound && clipsRoundItself()) {
        const QTransform device = painter.deviceTransform();
        // Rounded up so that a partly covered pixel counts: 33.5 points at 1.5x are 50.25, so 51
        // pixels. A mirrored painter gives a negative size, which counts as empty and takes the
        // path below.
        const QSize pixels(static_cast<int>(std::ceil(rect.width() * device.m11())),
                           static_cast<int>(std::ceil(rect.height() * device.m22())));
        if (device.type() <= QTransform::TxScale && !pixels.isEmpty()) {
            painter.drawImage(rect, roundedPicture(image, rect, pixels));
            return;
        }
        // Turned or sheared: cut by the path, without the smooth edge.
        QPainterPath corners;
        corners.addRoundedRect(rect, layer().cornerRadius, layer().cornerRadius);
        painter.save();
        painter.setClipPath(corners, Qt::IntersectClip);
        drawPicture(painter, image, rect);
        painter.restore();
        return;
    }
    drawPicture(painter, image, rect);
}

void ImageView::drawPicture(QPainter& painter, const Image& image, const QRectF& rect) const
{
    // A stretchable image fills the whole rectangle, whatever the content mode.
    if (image.isStretchable()) {
        image.draw(painter, rect);
        return;
    }
    const QRectF target = placement(image.size(), rect, contentMode());
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);  // aspect fill and the fixed modes stay inside the view
    image.draw(painter, target);
    painter.restore();
}

}  // namespace kit

#include "KeptPicture.h"

#include "Image.h"

#include <QTransform>

#include <cmath>

namespace kit {

namespace {

// Rows of a picture closer than this are kept in one band: a band costs a copy and the fills beside
// it, more than copying a few rows of ground.
constexpr int kBandGap = 16;

}  // namespace

void KeptPicture::drop()
{
    // The pixels' memory stays for the next picture: a row that shows another offer keeps a
    // picture of the same size again, and fresh memory of that size is mapped and faulted in page
    // by page.
    made_ = false;
    bands_.clear();
    paints_ = 0;
}

KeptPicture::Step KeptPicture::prepare(QPainter& painter, const QRectF& area, const QColor& ground)
{
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || device.m11() <= 0 || device.m22() <= 0 || area.isEmpty())
        return Step::Paint;
    const QPointF origin = device.map(area.topLeft());
    corner_ = QPointF(std::floor(origin.x()), std::floor(origin.y()));
    const QPointF phase = origin - corner_;
    const bool alike = scaleX_ == device.m11() && scaleY_ == device.m22() && phase_ == phase && size_ == area.size() &&
        ground_ == ground;
    if (alike && made_)
        return Step::Copy;
    if (!alike) {
        drop();
        scaleX_ = device.m11();
        scaleY_ = device.m22();
        phase_ = phase;
        size_ = area.size();
        ground_ = ground;
    }
    if (paints_++ == 0)
        return Step::Paint;
    const QSize pixels(static_cast<int>(std::ceil(area.width() * scaleX_ + phase.x())),
                       static_cast<int>(std::ceil(area.height() * scaleY_ + phase.y())));
    if (pixels.isEmpty())
        return Step::Paint;
    // Opaque only where the ground covers whole device pixels: at a fraction of a pixel its edges
    // cover theirs in part, and are blended onto what lies under them as a paint would.
    const auto whole = [](double v) { return std::floor(v) == v; };
    opaque_ =
        ground.alpha() == 255 && phase.isNull() && whole(area.width() * scaleX_) && whole(area.height() * scaleY_);
    const QImage::Format format = opaque_ ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
    if (picture_.size() != pixels || picture_.format() != format)
        picture_ = QImage(pixels, format);
    picture_.fill(opaque_ ? ground : QColor(Qt::transparent));
    made_ = true;
    return Step::Make;
}

void KeptPicture::findBands()
{
    bands_.clear();
    const QRgb ground = opaque_ ? ground_.rgb() : 0;
    const int w = picture_.width();
    const int h = picture_.height();
    QRect band;
    int lastInked = -1;
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture_.constScanLine(y));
        int first = 0;
        while (first < w && line[first] == ground)
            ++first;
        if (first == w)
            continue;
        int last = w - 1;
        while (last > first && line[last] == ground)
            --last;
        if (!band.isNull() && y - lastInked > kBandGap) {
            bands_.push_back(band);
            band = QRect();
        }
        const QRect ink(first, y, last - first + 1, 1);
        band = band.isNull() ? ink : band.united(ink);
        lastInked = y;
    }
    if (!band.isNull())
        bands_.push_back(band);
}

void KeptPicture::copy(QPainter& painter) const
{
    // In device pixels from the picture's corner.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    moveToDevicePixel(painter, corner_);
    const int w = picture_.width();
    int y = 0;
    for (const QRect& band : bands_) {
        if (opaque_) {
            if (band.top() > y)
                painter.fillRect(QRect(0, y, w, band.top() - y), ground_);
            if (band.left() > 0)
                painter.fillRect(QRect(0, band.top(), band.left(), band.height()), ground_);
            if (band.right() + 1 < w)
                painter.fillRect(QRect(band.right() + 1, band.top(), w - band.right() - 1, band.height()), ground_);
        }
        painter.drawImage(band.topLeft(), picture_, band);
        y = band.bottom() + 1;
    }
    if (opaque_ && y < picture_.height())
        painter.fillRect(QRect(0, y, w, picture_.height() - y), ground_);
    painter.restore();
}

}  // namespace kit

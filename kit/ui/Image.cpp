/*
 * Loads pictures by name, from a file or from bytes, keeps the named ones in one process-wide
 * cache, and paints them whole or in nine stretched pieces. named() notes the request and goes on
 * to cached(), which prefetch() also runs in the background; the cache's mutex is held for the
 * bookkeeping but not while a file is decoded. Images are handed out by value, and copies share
 * the list of resampled sizes that draw() fills. That list has no lock, so drawing has to stay on
 * one thread while the cache may be used from several.
 */
#include "Image.h"

#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"

#include <QFile>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QSet>
#include <QTransform>
#include <QWaitCondition>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The mutex guards all the other fields. A name stays in decoding from the moment one thread takes
// on the file until its picture is in images, which is what makes other threads wait for it.
struct Cache {
    QMutex mutex;
    QHash<QString, Image> images;
    QSet<QString> reportedMissing;
    // The names being decoded now, and the signal that one is done.
    QSet<QString> decoding;
    QWaitCondition decoded;
    // What named() was asked for, each once.
    QStringList asked;
    // Tells quickly whether a name is already in asked, whose list keeps the order; the two are
    // filled and cleared together.
    QSet<QString> askedSet;
};

Cache& cache()
{
    static Cache c;
    return c;
}

// The 48 pixel square counts as 24 by 24 points at scale 2. Every other row starts 12 pixels in:
// at y = 12 the magenta squares lie at x = 12 and 36.
Image placeholder(const QString& name)
{
    // Magenta and white checks: impossible to miss on a screenshot.
    QImage img(48, 48, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::white);
    QPainter p(&img);
    for (int y = 0; y < 48; y += 12)
        for (int x = (y / 12) % 2 * 12; x < 48; x += 24)
            p.fillRect(x, y, 12, 12, QColor(255, 0, 255));
    p.end();
    Image image(img, 2.0);
    Q_UNUSED(name);
    return image;
}

}  // namespace

// A scale of zero or less becomes 1, because size() divides by it. An image built here starts a
// resampled list of its own, so new pixels never meet sizes made from old ones.
Image::Image(QImage pixels, double scale)
    : pixels_(std::move(pixels)), resampled_(std::make_shared<Resampled>()), scale_(scale > 0 ? scale : 1.0)
{
    // With the ratio set, a painter opened on these pixels works in points, which tinted() relies
    // on.
    pixels_.setDevicePixelRatio(scale_);
}

namespace {

// Drops a trailing .png in any letter case, so that "home_normal" and "home_normal.PNG" share one
// cache entry. Other extensions stay part of the name.
QString cacheName(const QString& rawName)
{
    QString name = rawName;
    if (name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

}  // namespace

Image Image::cached(const QString& name)
{
    Cache& c = cache();
    {
        QMutexLocker lock(&c.mutex);
        // The wake-up may be for another name, so the test is repeated. wait() gives up the mutex
        // while it sleeps. If the cache was cleared in between, the lookup below misses and this
        // thread decodes the file itself.
        while (c.decoding.contains(name))
            c.decoded.wait(&c.mutex);
        const auto it = c.images.constFind(name);
        if (it != c.images.constEnd())
            return *it;
        // From here on this thread owes the removal of the name, or those waiting for it would
        // never go on.
        c.decoding.insert(name);
    }
    const QString dir = Paths::resources() + QStringLiteral("/images/");
    Image image;
    // The first file that decodes wins: PNG before JPEG, and for each the @2x file first. A 40
    // pixel wide @2x file gives 20 points, a plain one 40.
    for (const auto& [suffix, scale] :
         {std::pair{QStringLiteral("@2x.png"), 2.0}, std::pair{QStringLiteral(".png"), 1.0},
          std::pair{QStringLiteral("@2x.jpg"), 2.0}, std::pair{QStringLiteral(".jpg"), 1.0}}) {
        QImage pixels(dir + name + suffix);
        if (!pixels.isNull()) {
            image = Image(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied), scale);
            break;
        }
    }
    QMutexLocker lock(&c.mutex);
    // Waiters are woken before the picture is stored, but they need the mutex to go on, and it is
    // held until the return, when the picture is in images.
    c.decoding.remove(name);
    c.decoded.wakeAll();
    if (image.isNull()) {
        if (!c.reportedMissing.contains(name)) {
            c.reportedMissing.insert(name);
            logWarning(QStringLiteral("Image: no picture named \"%1\" in %2").arg(name, dir));
        }
        // The placeholder is cached like a found picture, so a missing name is not searched for on
        // disk again until clearCache().
        image = placeholder(name);
    }
    image.name_ = name;
    c.images.insert(name, image);
    return image;
}

Image Image::named(const QString& rawName)
{
    const QString name = cacheName(rawName);
    if (name.isEmpty())
        return Image();
    Cache& c = cache();
    {
        QMutexLocker lock(&c.mutex);
        if (!c.askedSet.contains(name)) {
            c.askedSet.insert(name);
            c.asked << name;
        }
    }
    // The block above has released the mutex by now; cached() locks it again, and a plain QMutex
    // locked twice by one thread deadlocks.
    return cached(name);
}

void Image::prefetch(const QStringList& names)
{
    for (const QString& rawName : names) {
        const QString name = cacheName(rawName);
        // Goes to cached() and not to named(), so that names fetched ahead do not count as asked
        // for in namedSoFar().
        if (!name.isEmpty())
            dispatch::background([name] { cached(name); });
    }
}

QStringList Image::namedSoFar()
{
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    return c.asked;
}

// Reads the file anew at each call, and a failure gives a null image instead of the placeholder.
// "@2x" anywhere in the path makes the scale 2.
Image Image::fromFile(const QString& path)
{
    QImage pixels(path);
    if (pixels.isNull())
        return Image();
    const double scale = path.contains(QStringLiteral("@2x")) ? 2.0 : 1.0;
    return Image(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied), scale);
}

Image Image::fromData(const QByteArray& data)
{
    QImage pixels;
    if (!pixels.loadFromData(data))
        return Image();
    // Pictures from the server are shown at their pixel size in points, as the phone does for
    // pictures without a scale.
    return Image(pixels.convertToFormat(QImage::Format_ARGB32_Premultiplied), 1.0);
}

// Leaves decoding alone, since threads may be waiting on it; a decode under way still stores its
// picture afterwards. Images already handed out keep their pixels.
void Image::clearCache()
{
    Cache& c = cache();
    QMutexLocker lock(&c.mutex);
    c.images.clear();
    c.reportedMissing.clear();
    c.asked.clear();
    c.askedSet.clear();
}

QSizeF Image::size() const
{
    if (pixels_.isNull())
        return QSizeF(0, 0);
    return QSizeF(pixels_.width() / scale_, pixels_.height() / scale_);
}

Image Image::stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const
{
    // The caps on the other side are the same less one point (the stretched middle).
    const QSizeF s = size();
    EdgeInsets insets;
    insets.left = leftCapWidth;
    insets.top = topCapHeight;
    // For a picture 20 points wide with a left cap of 9, the right cap is 20 - 9 - 1 = 10 and one
    // point is left to stretch. A cap of 0 leaves that direction without caps, so all of it
    // stretches.
    insets.right = leftCapWidth > 0 ? std::max(0.0, s.width() - leftCapWidth - 1) : 0;
    insets.bottom = topCapHeight > 0 ? std::max(0.0, s.height() - topCapHeight - 1) : 0;
    return resizableImageWithCapInsets(insets);
}

Image Image::resizableImageWithCapInsets(const EdgeInsets& insets) const
{
    Image copy = *this;
    copy.caps_ = insets;
    copy.stretchable_ = true;
    return copy;
}

Image Image::tinted(const QColor& colour) const
{
    if (pixels_.isNull())
        return *this;
    QImage out = pixels_;
    QPainter p(&out);
    // SourceIn puts the colour wherever the picture has alpha and keeps that alpha, so soft edges
    // survive. Painting detaches out from pixels_, which stays as it was.
    p.setCompositionMode(QPainter::CompositionMode_SourceIn);
    p.fillRect(QRectF(QPointF(0, 0), size()), colour);
    p.end();
    Image image(out, scale_);
    image.caps_ = caps_;
    image.stretchable_ = stretchable_;
    image.name_ = name_;
    return image;
}

// Qt applies the leftmost matrix first. The inverse device transform times the world transform
// cancels everything the painter adds later, leaving the translation alone; this needs a device
// transform that can be inverted.
void moveToDevicePixel(QPainter& painter, const QPointF& corner)
{
    // A world transform that leaves only the move to that device pixel.
    painter.setWorldTransform(QTransform::fromTranslate(corner.x(), corner.y()) * painter.deviceTransform().inverted() *
                              painter.worldTransform());
}

void drawAtDevicePixel(QPainter& painter, const QImage& pixels, const QPointF& corner)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    moveToDevicePixel(painter, corner);
    // Both rectangles are counted in pixels, so the image's own device pixel ratio does not shrink
    // it.
    const QRectF all(QPointF(0, 0), QSizeF(pixels.size()));
    painter.drawImage(all, pixels, all);
    painter.restore();
}

// Keeps the sizes ordered by last use: a hit moves to the front, and a fifth size pushes out the
// one unused for longest. The reference holds only until the next call, which may shift the list.
const QImage& Image::resampledFor(const QSize& devicePixels) const
{
    constexpr size_t kSizesKept = 4;
    std::vector<QImage>& sizes = resampled_->sizes;
    auto it = std::find_if(sizes.begin(), sizes.end(), [&](const QImage& kept) { return kept.size() == devicePixels; });
    if (it == sizes.end()) {
        if (sizes.size() >= kSizesKept)
            sizes.pop_back();
        sizes.insert(sizes.begin(),
                     pixels_.scaled(devicePixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32_Premultiplied));
    } else if (it != sizes.begin()) {
        std::rotate(sizes.begin(), it, it + 1);
    }
    return sizes.front();
}

void Image::draw(QPainter& painter, const QRectF& target, double opacity) const
{
    if (pixels_.isNull() || target.isEmpty())
        return;
    painter.save();
    painter.setOpacity(painter.opacity() * opacity);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (!stretchable_) {
        // A picture drawn at its own pixel size (decoded for the size it is shown at) is blended
        // pixel for pixel at a whole device pixel, never resampled: resampling it would blur it
        // and costs a pass over every pixel at each paint.
        const QTransform device = painter.deviceTransform();
        // Only an upright, unmirrored painter qualifies; a turned, sheared or flipped one falls
        // through to the plain drawImage below.
        if (device.type() <= QTransform::TxScale && device.m11() > 0 && device.m22() > 0) {
            const QRectF onDevice = device.mapRect(target);
            // Less than one pixel of difference counts as the same size: 48 pixels shown at 24.3
            // points on a 2x screen cover 48.6, and are copied as 48, centred.
            if (std::abs(onDevice.width() - pixels_.width()) < 1.0 &&
                std::abs(onDevice.height() - pixels_.height()) < 1.0) {
                drawAtDevicePixel(painter, pixels_,
                                  QPointF(std::round(onDevice.center().x() - pixels_.width() / 2.0),
                                          std::round(onDevice.center().y() - pixels_.height() / 2.0)));
                painter.restore();
                return;
            }
            const QSize devicePixels(static_cast<int>(std::lround(onDevice.width())),
                                     static_cast<int>(std::lround(onDevice.height())));
            // Larger targets are scaled by the painter at each paint, so that no huge copies are
            // kept.
            constexpr int kMostResampled = 4096;
            if (resampled_ && !devicePixels.isEmpty() && devicePixels.width() <= kMostResampled &&
                devicePixels.height() <= kMostResampled) {
                drawAtDevicePixel(painter, resampledFor(devicePixels),
                                  QPointF(std::round(onDevice.left()), std::round(onDevice.top())));
                painter.restore();
                return;
            }
        }
        painter.drawImage(target, pixels_, QRectF(QPointF(0, 0), QSizeF(pixels_.size())));
        painter.restore();
        return;
    }
    // Nine pieces: corners at their size, edges stretched one way, the middle both ways.
    const QSizeF s = size();
    // The second cap gets only what the first leaves, so the source lines never cross. Caps of 9
    // and 10 in 20 points give xs = 0, 9, 10, 20.
    const double l = std::min(caps_.left, s.width()), r = std::min(caps_.right, s.width() - l);
    const double t = std::min(caps_.top, s.height()), b = std::min(caps_.bottom, s.height() - t);
    const double xs[] = {0, l, s.width() - r, s.width()};
    const double ys[] = {0, t, s.height() - b, s.height()};
    // A target too small for its caps squeezes them to half each. With caps of 9 and 10, a target
    // 100 wide is cut at 0, 9, 90, 100; one 12 wide at 0, 6, 6, 12, and its empty middle is
    // skipped below.
    const double tl = std::min(l, target.width() / 2), tr = std::min(r, target.width() / 2);
    const double tt = std::min(t, target.height() / 2), tb = std::min(b, target.height() / 2);
    const double txs[] = {target.left(), target.left() + tl, target.right() - tr, target.right()};
    const double tys[] = {target.top(), target.top() + tt, target.bottom() - tb, target.bottom()};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            const QRectF src(xs[col] * scale_, ys[row] * scale_, (xs[col + 1] - xs[col]) * scale_,
                             (ys[row + 1] - ys[row]) * scale_);
            const QRectF dst(txs[col], tys[row], txs[col + 1] - txs[col], tys[row + 1] - tys[row]);
            if (src.width() > 0 && src.height() > 0 && dst.width() > 0 && dst.height() > 0)
                painter.drawImage(dst, pixels_, src);
        }
    }
    painter.restore();
}

}  // namespace kit

#pragma once

#include "Geometry.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QPainter;

namespace kit {

// A picture at the screen's scale (2x): its size is in points, its pixels twice as many. An
// image may be stretchable (caps that keep their size while the middle stretches) and may be
// a template (drawn in a tint colour through its alpha).
class Image {
public:
    Image() = default;
    explicit Image(QImage pixels, double scale = 2.0);

    // The picture of that name in resources/images ("home_normal" or "home_normal.png"); a
    // missing name gives a visible placeholder and logs one line.
    static Image named(const QString& name);
    // Decodes the pictures of these names into the cache on the shared pool, ahead of the named()
    // that will ask for them (one asking meanwhile waits for the decoding under way). Not on the
    // decoding pool: its threads yield to the main thread, which here waits for them, and on a busy
    // machine such a wait lasted tens of milliseconds.
    static void prefetch(const QStringList& names);
    // The names named() was asked for since the start (or clearCache), each once, in order.
    static QStringList namedSoFar();
    static Image fromFile(const QString& path);
    static Image fromData(const QByteArray& data);
    static void clearCache();

    bool isNull() const { return pixels_.isNull(); }
    QSizeF size() const;
    double scale() const { return scale_; }
    const QImage& pixels() const { return pixels_; }
    QString name() const { return name_; }

    Image stretchableImageWithLeftCapWidth(int leftCapWidth, int topCapHeight) const;
    Image resizableImageWithCapInsets(const EdgeInsets& insets) const;
    EdgeInsets capInsets() const { return caps_; }
    bool isStretchable() const { return stretchable_; }

    Image tinted(const QColor& colour) const;

    // Draws into `target` (points), stretching the middle of a stretchable image only. A picture
    // drawn at another size than its pixels' is resampled once for each device size it is shown at
    // (the last few), not at every paint: rows that scroll paint the same pictures again and again.
    void draw(QPainter& painter, const QRectF& target, double opacity = 1.0) const;

private:
    // The picture of that name, from the cache or decoded into it; one that another thread is
    // decoding is waited for rather than decoded twice.
    static Image cached(const QString& name);

    // The pictures resampled for the sizes the image was last drawn at, shared by its copies
    // (drawing happens on the main thread only).
    struct Resampled {
        std::vector<QImage> sizes;  // the last drawn first
    };
    const QImage& resampledFor(const QSize& devicePixels) const;

    QImage pixels_;
    std::shared_ptr<Resampled> resampled_;
    double scale_ = 2.0;
    EdgeInsets caps_;
    bool stretchable_ = false;
    QString name_;
};

// Blends `pixels` as they are, with their top left at the whole device pixel `corner` (device
// coordinates), whatever the painter's scale: a picture made at the device's pixels is copied
// pixel for pixel, never resampled.
void drawAtDevicePixel(QPainter& painter, const QImage& pixels, const QPointF& corner);
// Sets the painter's world transform to device pixels from the whole device pixel `corner`, for
// drawing a picture made at the device's pixels in pieces. Save and restore the painter around it.
void moveToDevicePixel(QPainter& painter, const QPointF& corner);

}  // namespace kit

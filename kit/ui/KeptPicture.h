#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <QSizeF>

#include <vector>

namespace kit {

// A drawing kept as a picture at the device's pixels, for a view that keeps its drawn picture
// (View::setKeepsDrawnPicture); a dropped picture's memory is kept for the next one. The picture is made at the scale
// and the fraction of a device pixel the drawing is painted at, so a copy of it lands pixel for pixel where the drawing
// would; another scale, fraction or size is a drawing of its own. It is made at the second paint alike after it was
// dropped, so a drawing only passed by (a row scrolled past, a view moved through fractions of a
// pixel) never pays for one.
//
// Only the bands of rows with ink in them are copied, each as narrow as its ink, found once when
// the picture is made. Over an opaque ground that covers whole device pixels the picture is opaque
// and the ground beside and between the bands is filled, which costs a write where a copy costs a
// read and a write; otherwise the picture is clear where nothing is drawn and is blended. A
// drawing on an opaque ground is copied exactly as a paint draws it; text drawn where the ground
// is clear is blended twice (into the picture, then onto the screen), which moves its edges by a
// little.
class KeptPicture {
public:
    // Draws `area` (in the painter's coordinates) on `ground`: the kept picture when there is one for
    // this paint, else `paint(painter)`, which draws what the area shows (and, the second time alike,
    // draws it into the picture that is then kept).
    template <class Paint>
    void draw(QPainter& painter, const QRectF& area, const QColor& ground, Paint&& paint)
    {
        switch (prepare(painter, area, ground)) {
        case Step::Paint: paint(painter); return;
        case Step::Make: {
            QPainter into(&picture_);
            into.setRenderHints(painter.renderHints());
            into.translate(phase_);
            into.scale(scaleX_, scaleY_);
            into.translate(-area.topLeft());
            paint(into);
            into.end();
            findBands();
            break;
        }
        case Step::Copy: break;
        }
        copy(painter);
    }

    // What the drawing shows changed: the picture goes, and is made again only once the drawing is
    // painted twice alike.
    void drop();
    bool isKept() const { return made_; }

private:
    enum class Step { Paint, Make, Copy };
    Step prepare(QPainter& painter, const QRectF& area, const QColor& ground);
    void findBands();
    void copy(QPainter& painter) const;

    QImage picture_;
    // The picture holds the drawing (after a drop it is only memory for the next one).
    bool made_ = false;
    std::vector<QRect> bands_;
    QColor ground_;
    // Made on the ground, which covers every pixel of it.
    bool opaque_ = false;
    QSizeF size_;
    double scaleX_ = 0;
    double scaleY_ = 0;
    QPointF phase_;
    QPointF corner_;
    // Paints at this scale, fraction and size since the drawing last changed.
    int paints_ = 0;
};

}  // namespace kit

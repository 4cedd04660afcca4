/*
 * Runs a repeating timer that drives the emitter and repaints the view, with hooks for subclasses
 * to move the emitter and paint beneath it. Time advances by a fixed frame per tick, so elapsed()
 * counts ticks, not measured time.
 */
#include "AppShell/Widgets/ParticleView.h"

#include "kit/foundation/Guarded.h"
#include "kit/ui/Image.h"

#include <QPainter>

#include <map>

ParticleView::ParticleView(const QRectF& frame) : kit::View(frame)
{
    setUserInteractionEnabled(false);
    timer_ = kit::Timer::scheduled(kFrame, true, kit::guarded(this, [this](kit::Timer&) {
                                       // Runs before the clock and the emitter move, so a position
                                       // set here applies to this frame's births.
                                       advance(kFrame);
                                       elapsed_ += kFrame;
                                       emitter_.step(kFrame);
                                       update();
                                   }));
}

ParticleView::~ParticleView()
{
    timer_->invalidate();
}

void ParticleView::advance(double) {}

void ParticleView::drawBackground(QPainter&) {}

void ParticleView::drawRect(QPainter& painter, const QRectF& rect)
{
    kit::View::drawRect(painter, rect);
    drawBackground(painter);
    painter.save();
    if (emitter_.additive)
        painter.setCompositionMode(QPainter::CompositionMode_Plus);
    // Looks up each picture name once per paint, however many particles share it.
    std::map<QString, kit::Image> pictures;
    for (const ParticleEmitter::Particle& p : emitter_.particles()) {
        // Cells without a picture exist just to give birth to others.
        if (p.cell->image.isEmpty())
            continue;
        auto found = pictures.find(p.cell->image);
        if (found == pictures.end())
            found = pictures.emplace(p.cell->image, kit::Image::named(p.cell->image)).first;
        const QSizeF size = found->second.size() * p.scale;
        // Opacity falls evenly with age: 0.5 seconds into a life of 2 gives 0.75. A zero lifetime
        // gives 0 instead of a division by zero.
        const double fade = p.lifetime > 0 ? 1 - p.age / p.lifetime : 0;
        painter.save();
        painter.translate(p.position);
        // The painter takes degrees, while the angle is in radians.
        painter.rotate(p.angle * 180 / 3.14159265358979323846);
        found->second.draw(painter, QRectF(QPointF(-size.width() / 2, -size.height() / 2), size),
                           fade * p.cell->color.alphaF());
        painter.restore();
    }
    painter.restore();
}

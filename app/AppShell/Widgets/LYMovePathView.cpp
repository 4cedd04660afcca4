/*
 * Moves the emitter's position along a path before each step, so new particles are born at the
 * moving point while older ones carry on from where they were. With an empty path the emitter
 * stays in the middle of the view.
 */
#include "AppShell/Widgets/LYMovePathView.h"

#include <cmath>
#include <numbers>

LYMovePathView::LYMovePathView(const QRectF& frame, const QPainterPath& movePath)
    : ParticleView(frame), movePath_(movePath)
{
    ParticleEmitter& e = emitter();
    e.emitterPosition = QPointF(frame.width() / 2, frame.height() / 2);
    e.emitterSize = frame.size();
    e.emitterShape = ParticleEmitter::Shape::Point;
    e.additive = true;
    ParticleEmitter::Cell star;
    star.image = QStringLiteral("star1.png");
    star.scale = 0.3;
    star.scaleRange = 0.1;
    ParticleEmitter::Cell glow;
    glow.image = QStringLiteral("cycle1.png");
    glow.scale = 0.05;
    glow.scaleRange = 0.01;
    // Shared values go in through pointers to the locals, which must happen before both are copied
    // into the emitter below.
    for (ParticleEmitter::Cell* cell : {&star, &glow}) {
        cell->birthRate = 120;
        cell->lifetime = 1;
        cell->lifetimeRange = 0.3;
        cell->velocity = 50;
        cell->velocityRange = 10;
        cell->emissionLongitude = 2 * std::numbers::pi;
        cell->emissionRange = 2 * std::numbers::pi;
        cell->spin = 10;
    }
    e.emitterCells = {star, glow};
    if (!movePath_.isEmpty())
        e.emitterPosition = movePath_.pointAtPercent(0);
}

void LYMovePathView::advance(double seconds)
{
    if (movePath_.isEmpty())
        return;
    // The base class adds the frame to elapsed() after this call, so it is added here. At 5
    // seconds the lap is 0.25, a quarter of the path.
    const double lap = std::fmod(elapsed() + seconds, kLap) / kLap;
    emitter().emitterPosition = movePath_.pointAtPercent(lap);
}

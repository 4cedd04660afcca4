/*
 * Configures a three-level chain of particles: a rocket leaves the bottom edge, an invisible burst
 * is born where it dies, and the burst throws out sparks while it lasts. Cells are nested by
 * value, so the innermost must be complete before it is copied into its parent.
 */
#include "AppShell/Widgets/LYFireworksView.h"

#include "AppShell/Style/AppStyle.h"

#include <QRandomGenerator>

#include <numbers>

LYFireworksView::LYFireworksView(const QRectF& frame) : ParticleView(frame)
{
    ParticleEmitter& e = emitter();
    e.emitterPosition = QPointF(frame.width() / 2, frame.height());  // the middle of the bottom edge
    e.emitterSize = QSizeF(frame.width(), 0);
    e.emitterShape = ParticleEmitter::Shape::Line;
    e.additive = true;
    e.setSeed(QRandomGenerator::global()->bounded(1, 101));

    ParticleEmitter::Cell spark;
    spark.image = QStringLiteral("star1.png");
    spark.birthRate = 400;
    spark.velocity = 100;
    spark.emissionRange = 2 * std::numbers::pi;
    spark.yAcceleration = 75;
    spark.lifetime = 1;
    spark.scale = 0.5;
    spark.color = AppStyle::Colour::fireworkSpark;

    ParticleEmitter::Cell burst;
    burst.burstCount = 1;  // where the rocket ends
    // At 400 sparks a second, 0.2 seconds yields about 80 sparks.
    burst.lifetime = 0.2;
    burst.scale = 2.5;
    burst.emitterCells = {spark};

    ParticleEmitter::Cell rocket;
    rocket.image = QStringLiteral("cycle1.png");
    rocket.scale = 0.05;
    rocket.birthRate = 1;
    rocket.velocity = 200;
    rocket.emissionLongitude = -std::numbers::pi / 2;  // up
    // The spread is the full width, so rockets lean at most 22.5 degrees either way.
    rocket.emissionRange = std::numbers::pi / 4;
    rocket.lifetime = 1.02;
    rocket.emitterCells = {burst};
    e.emitterCells = {rocket};
}

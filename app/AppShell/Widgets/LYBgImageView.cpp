/*
 * Sets up two kinds of slowly drifting particles around the view's centre and paints two pictures
 * beneath them, the upper one turning. The angle is derived from the elapsed time kept by
 * ParticleView, so no separate animation state is stored.
 */
#include "AppShell/Widgets/LYBgImageView.h"

#include "kit/ui/Image.h"

#include <QPainter>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

LYBgImageView::LYBgImageView(const QRectF& frame) : ParticleView(frame)
{
    // Births reach half the longer side from the centre, which on a 300 by 600 view is 150 points
    // beyond the left and right edges.
    setClipsToBounds(true);
    ParticleEmitter& e = emitter();
    e.emitterPosition = QPointF(frame.width() / 2, frame.height() / 2);
    e.emitterSize = frame.size();
    e.emitterShape = ParticleEmitter::Shape::Sphere;
    e.setSeed(QRandomGenerator::global()->bounded(1, 101));
    ParticleEmitter::Cell point;
    point.image = QStringLiteral("bgAnimationPoint1.png");
    point.birthRate = 6;
    point.lifetime = 6;
    point.lifetimeRange = 2;
    point.velocity = 8;
    point.velocityRange = 4;
    point.emissionRange = 2 * std::numbers::pi;
    point.scale = 0.8;
    point.scaleRange = 0.4;
    // Copied after the shared values are set, so just the differences follow.
    ParticleEmitter::Cell star = point;
    star.image = QStringLiteral("bgAnimationStar.png");
    star.birthRate = 3;
    star.spin = 0.5;
    e.emitterCells = {point, star};
}

double LYBgImageView::rotation() const
{
    // At 250 seconds the remainder is 50, a quarter turn, or pi / 2.
    return std::fmod(elapsed(), kTurn) / kTurn * 2 * std::numbers::pi;
}

void LYBgImageView::drawBackground(QPainter& painter)
{
    const QRectF whole(QPointF(0, 0), frame().size());
    kit::Image::named(QStringLiteral("bg1.png")).draw(painter, whole);
    // Undone below, so the particles are not turned with the picture.
    painter.save();
    painter.translate(whole.center());
    painter.rotate(rotation() * 180 / std::numbers::pi);
    // A square as wide as the diagonal, so that the turning picture always covers the view.
    const double side = std::hypot(whole.width(), whole.height());
    kit::Image::named(QStringLiteral("bg2.png")).draw(painter, QRectF(-side / 2, -side / 2, side, side));
    painter.restore();
}

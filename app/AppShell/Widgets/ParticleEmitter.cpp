/*
 * Simulates particles from nested cell descriptions. Each step() ages and moves the living, notes
 * the births they owe, removes the dead, and then adds the noted births followed by the emitter's
 * own. Rates are turned into whole particles by carrying fractions between steps. Particles point
 * at their cells, so the cell tree must stay in place while they live.
 */
#include "AppShell/Widgets/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// The range is the full width around the centre: 100 with range 20 gives 90 to 110. Without a
// range the centre comes back and no random number is used.
double ParticleEmitter::uniform(double centre, double range)
{
    if (range <= 0)
        return centre;
    std::uniform_real_distribution<double> spread(-range / 2, range / 2);
    return centre + spread(random_);
}

QPointF ParticleEmitter::birthPlace()
{
    switch (emitterShape) {
    case Shape::Point: return emitterPosition;
    case Shape::Line: return emitterPosition + QPointF(uniform(0, emitterSize.width()), 0);
    case Shape::Sphere: {
        const double angle = uniform(std::numbers::pi, 2 * std::numbers::pi);
        // The factor runs from 0 to 1, so births fill a flat disc whose radius is half the longer
        // side.
        const double radius = uniform(0.5, 1.0) * std::max(emitterSize.width(), emitterSize.height()) / 2;
        return emitterPosition + QPointF(std::cos(angle), std::sin(angle)) * radius;
    }
    }
    return emitterPosition;
}

void ParticleEmitter::emit(const Cell& cell, const QPointF& at, std::size_t count)
{
    for (std::size_t i = 0; i < count && particles_.size() < kMaxParticles; ++i) {
        Particle p;
        p.cell = &cell;
        p.position = at;
        const double direction = uniform(cell.emissionLongitude, cell.emissionRange);
        // Clamped because a negative speed would reverse the direction.
        const double speed = std::max(0.0, uniform(cell.velocity, cell.velocityRange));
        p.speed = QPointF(std::cos(direction), std::sin(direction)) * speed;
        p.lifetime = std::max(0.0, uniform(cell.lifetime, cell.lifetimeRange));
        p.scale = std::max(0.0, uniform(cell.scale, cell.scaleRange));
        p.pending.assign(cell.emitterCells.size(), 0);
        particles_.push_back(std::move(p));
    }
}

void ParticleEmitter::step(double seconds)
{
    if (seconds <= 0)
        return;
    // The living age and move; each lets its sub-cells be born while it is old enough.
    std::vector<std::pair<const Cell*, QPointF>> births;
    // Births wait in these lists because adding to particles_ inside the loop could invalidate the
    // reference being used.
    std::vector<std::size_t> counts;
    for (Particle& p : particles_) {
        p.age += seconds;
        p.speed += QPointF(0, p.cell->yAcceleration * seconds);
        p.position += p.speed * seconds;
        p.angle += p.cell->spin * seconds;
        for (std::size_t i = 0; i < p.cell->emitterCells.size(); ++i) {
            const Cell& sub = p.cell->emitterCells.at(i);
            if (sub.burstCount > 0) {
                // The parent is removed later in this same step, so the burst happens once.
                if (p.age >= p.lifetime) {
                    births.emplace_back(&sub, p.position);
                    counts.push_back(static_cast<std::size_t>(sub.burstCount));
                }
                continue;
            }
            // At 400 a second and 1/30 second steps, 13.33 are owed: 13 are born and 0.33 is
            // carried over.
            p.pending.at(i) += sub.birthRate * seconds;
            const auto whole = static_cast<std::size_t>(p.pending.at(i));
            p.pending.at(i) -= static_cast<double>(whole);
            if (whole > 0) {
                births.emplace_back(&sub, p.position);
                counts.push_back(whole);
            }
        }
    }
    // The noted births hold copied positions and pointers to cells, not to particles, so they
    // survive this removal.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    for (std::size_t i = 0; i < births.size(); ++i)
        emit(*births.at(i).first, births.at(i).second, counts.at(i));

    pending_.resize(emitterCells.size(), 0);
    for (std::size_t i = 0; i < emitterCells.size(); ++i) {
        pending_.at(i) += emitterCells.at(i).birthRate * seconds;
        const auto whole = static_cast<std::size_t>(pending_.at(i));
        pending_.at(i) -= static_cast<double>(whole);
        // Emitted singly so that each gets its own birth place.
        for (std::size_t n = 0; n < whole; ++n)
            emit(emitterCells.at(i), birthPlace(), 1);
    }
}

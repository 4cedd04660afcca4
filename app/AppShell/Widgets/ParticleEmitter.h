#pragma once

#include <QColor>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <random>
#include <vector>

// The particles of the decorative emitter views, without widgets: cells say what is born (a
// picture, how many a second, for how long, how fast, in which directions, how large, how it
// spins and falls), the emitter says where (a point, a line or a sphere), and step() moves time
// on. A cell's own cells are born from each of its particles as it goes, or all at once where it
// dies, which is how a rocket bursts into sparks.
class ParticleEmitter {
public:
    struct Cell {
        QString image;
        double birthRate = 0;  // particles a second
        double lifetime = 0;  // seconds
        double lifetimeRange = 0;
        double velocity = 0;  // points a second
        double velocityRange = 0;
        double yAcceleration = 0;
        double emissionLongitude = 0;  // radians, 0 pointing right, growing clockwise on screen
        double emissionRange = 0;  // the spread around the longitude
        double scale = 1;
        double scaleRange = 0;
        double spin = 0;  // radians a second
        QColor color = Qt::white;  // untinted
        // A sub-cell with a burst count is not born along its parent's way but all at once, that
        // many, where the parent particle dies.
        int burstCount = 0;
        std::vector<Cell> emitterCells;
    };
    enum class Shape { Point, Line, Sphere };

    struct Particle {
        const Cell* cell = nullptr;
        QPointF position;
        QPointF speed;
        double age = 0;
        double lifetime = 0;
        double scale = 1;
        double angle = 0;
        std::vector<double> pending;  // per sub-cell: births owed, in fractions
    };

    // At most this many live particles; births beyond it are dropped.
    static constexpr std::size_t kMaxParticles = 5000;

    QPointF emitterPosition;
    QSizeF emitterSize;
    Shape emitterShape = Shape::Point;
    bool additive = false;
    // Set before the first step and left alone after it: particles point into it.
    std::vector<Cell> emitterCells;

    void setSeed(unsigned seed) { random_.seed(seed); }
    // Moves time on by `seconds`: the living age and move, the dead go, the new are born.
    void step(double seconds);
    const std::vector<Particle>& particles() const { return particles_; }

private:
    double uniform(double centre, double range);
    QPointF birthPlace();
    void emit(const Cell& cell, const QPointF& at, std::size_t count);

    std::vector<Particle> particles_;
    std::vector<double> pending_;  // per emitter cell
    std::mt19937 random_{1};
};

#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace quvan::server {

// The seed data's own generator (SplitMix64): the same seed gives the same numbers on every
// platform and library version, which the standard engines' distributions do not promise.
class SeedRandom {
public:
    explicit SeedRandom(std::uint64_t seed) : state_(seed) {}

    // An independent stream for one part of the data: adding a module or drawing more numbers
    // in one never shifts what another draws.
    SeedRandom derive(const QString& label) const;

    std::uint64_t next();
    // Uniform in [0, bound); 0 when bound is 0.
    std::uint64_t below(std::uint64_t bound);
    // Uniform in [low, high].
    qint64 between(qint64 low, qint64 high);
    // Uniform in [low, high), in steps of a millionth of the range.
    double uniform(double low, double high);
    bool chance(int percent);
    const QString& pick(const QStringList& items);
    // `count` distinct items in drawn order (all of them when count exceeds the list).
    QStringList sample(QStringList items, int count);

private:
    std::uint64_t state_;
};

}  // namespace quvan::server

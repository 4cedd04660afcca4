/*
 * Turns a 64-bit state into repeatable draws. The range, chance and list helpers go through
 * below(), which takes raw numbers from next(), and next() advances the state. An extra or
 * reordered draw therefore changes what the same stream yields afterwards.
 */
#include "SeedRandom.h"

#include <QByteArray>

namespace quvan::server {

// Reads the state without advancing it, so the result depends on the label and on how much this
// stream has already drawn.
SeedRandom SeedRandom::derive(const QString& label) const
{
    // FNV-1a over the label's UTF-8, folded into the parent seed.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    const QByteArray bytes = label.toUtf8();
    for (const char c : bytes) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 0x100000001b3ULL;
    }
    SeedRandom mixer(state_ ^ hash);
    return SeedRandom(mixer.next());
}

std::uint64_t SeedRandom::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t SeedRandom::below(std::uint64_t bound)
{
    if (bound == 0)
        return 0;
    // Rejection keeps the draw unbiased for bounds that do not divide 2^64.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % bound;
    // The limit is a multiple of bound: for 100 the top 15 values are redrawn, so every remainder
    // is equally likely.
    std::uint64_t value = next();
    while (value >= limit)
        value = next();
    return value % bound;
}

qint64 SeedRandom::between(qint64 low, qint64 high)
{
    if (high <= low)
        return low;
    // The 1 makes high reachable: between(3, 5) adds 0, 1 or 2 to 3.
    return low + static_cast<qint64>(below(static_cast<std::uint64_t>(high - low) + 1));
}

double SeedRandom::uniform(double low, double high)
{
    return low + (high - low) * static_cast<double>(below(1'000'000)) / 1'000'000.0;
}

bool SeedRandom::chance(int percent)
{
    // Draws 0 to 99, so 0 percent never holds and 100 always does.
    return static_cast<int>(below(100)) < percent;
}

const QString& SeedRandom::pick(const QStringList& items)
{
    // Static because a reference to it is returned.
    static const QString empty;
    if (items.isEmpty())
        return empty;
    return items[static_cast<qsizetype>(below(static_cast<std::uint64_t>(items.size())))];
}

QStringList SeedRandom::sample(QStringList items, int count)
{
    QStringList chosen;
    while (!items.isEmpty() && chosen.size() < count)
        chosen << items.takeAt(static_cast<qsizetype>(below(static_cast<std::uint64_t>(items.size()))));
    return chosen;
}

}  // namespace quvan::server

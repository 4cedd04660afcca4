#pragma once

#include <QString>

#include <functional>
#include <optional>

class QObject;

namespace quvan::server {

// The server's clock and the date texts clients send. The service runs on Beijing time, so a
// date text without an offset means UTC+8 whatever zone the host is set to.
class ServerTime {
public:
    static constexpr int kBeijingOffsetSeconds = 8 * 3600;

    static qint64 now();  // whole seconds since 1970, UTC
    static double nowPrecise();  // with the fraction

    // Runs `work` on the main thread once `seconds` have passed on this clock, unless `context`
    // is gone by then. A real timer stands behind it, so it also runs when nobody moves the clock.
    static void after(double seconds, QObject* context, std::function<void()> work);
    // Moves the clock ahead of the host's by `seconds` more (the test hooks' `__test__/clock`),
    // then runs, in time order, what after() scheduled that is due by then. So tests see delayed
    // answers and later events without waiting for them. The clock never goes back.
    static void advance(double seconds);

    // "yyyy-MM-dd HH:mm:ss" (Beijing time) or the same followed by an offset, " +0000" as the
    // platform's date description writes it, "+08:00" or "Z". A "T" may stand between date and
    // time. Nothing for any other text or an impossible date.
    static std::optional<qint64> parse(const QString& text);
    // "yyyy-MM-dd HH:mm:ss" in Beijing time.
    static QString format(qint64 secondsSince1970);
};

}  // namespace quvan::server

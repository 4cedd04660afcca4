#pragma once

#include <QString>

namespace kit {

// A moment: seconds since 1970-01-01 00:00:00 UTC, as the platform's date object holds it.
struct Date {
    double secondsSince1970 = 0;

    static Date now();
    static Date fromSeconds(double s) { return Date{s}; }
    Date addingSeconds(double s) const { return Date{secondsSince1970 + s}; }
    double secondsSince(Date other) const { return secondsSince1970 - other.secondsSince1970; }
    // The platform's description: "yyyy-MM-dd HH:mm:ss +0000", in UTC.
    QString description() const;

    // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted <=> for a comparison with 0
    auto operator<=>(const Date&) const = default;
};

// "Now" for the whole process. In the app it follows the wall clock; tests switch it to a
// virtual clock that only moves when they advance it, and timers fire as it passes them.
class Clock {
public:
    static double now();
    static bool isVirtual();

    // Test control. useVirtual() freezes time at `start`; advance() moves it forward and fires
    // every timer and delayed call that falls due, in time order, each seeing its own time.
    static void useVirtual(double start);
    static void useReal();
    static void advance(double seconds);
    // Fires what is due now without moving the clock.
    static void runDue();
};

}  // namespace kit

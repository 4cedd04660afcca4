#pragma once

#include "AppShell/Helpers/CountdownClock.h"

#include <QString>

#include <functional>
#include <memory>

// A countdown to a moment some seconds ahead, fixed at its first tick: each tick hands the hours
// (within the day: days are not shown), minutes and seconds left to the callback, each with at
// least two digits. At the moment itself it hands "00", "00", "00"; at the first tick past it,
// the same, and it stops. It ticks on a CountdownClock of its own and stops when it goes.
class CustomizeTimer {
public:
    using FireBlock = std::function<void(const QString& hours, const QString& minutes, const QString& seconds)>;

    CustomizeTimer() = default;
    ~CustomizeTimer() = default;
    CustomizeTimer(const CustomizeTimer&) = delete;
    CustomizeTimer& operator=(const CustomizeTimer&) = delete;

    // Ticks every `interval` seconds (once unless `repeats`), counting to `timeInterval` seconds
    // after the first tick.
    void scheduledTimerWithTimeInterval(double interval, double timeInterval, bool repeats);
    void setFireBlock(FireBlock block) { fireBlock_ = std::move(block); }
    void timerFireMethod();
    void invalidate();

    bool isRunning() const { return countdown_.isRunning(); }
    QString HH() const { return HH_; }
    QString mm() const { return mm_; }
    QString ss() const { return ss_; }

private:
    double timeInterval_ = 0;
    bool timeStart_ = false;
    double target_ = 0;
    QString HH_;
    QString mm_;
    QString ss_;
    FireBlock fireBlock_;
    CountdownClock countdown_;
};

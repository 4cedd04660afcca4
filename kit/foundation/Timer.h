#pragma once

#include <functional>
#include <memory>

namespace kit {

class Timer;
template <class T>
using Ref = std::shared_ptr<T>;

// A timer on the process clock (kit::Clock), on the main thread. Like the platform's timer it
// is kept alive by the scheduler while it is valid, and keeps what its callback captures alive
// until it is invalidated (a one-shot timer invalidates itself after firing).
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    static Ref<Timer> scheduled(double interval, bool repeats, Callback callback);

    void invalidate();
    bool isValid() const { return valid_; }
    double interval() const { return interval_; }
    double fireDate() const { return fireDate_; }

    ~Timer();
    Timer(double interval, bool repeats, Callback callback);

private:
    friend class TimerScheduler;
    double interval_;
    bool repeats_;
    Callback callback_;
    bool valid_ = true;
    double fireDate_ = 0;
    quint64 sequence_ = 0;
};

}  // namespace kit

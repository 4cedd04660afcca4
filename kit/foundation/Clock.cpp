#include "Clock.h"

#include "Dispatch.h"
#include "Timer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QMetaObject>
#include <QMutex>
#include <QThread>
#include <QThreadPool>
#include <QTimer>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <limits>
#include <map>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace kit {

namespace {

struct ClockState {
    QMutex mutex;
    bool isVirtual = false;
    double virtualNow = 0;
};

ClockState& clockState()
{
    static ClockState s;
    return s;
}

double wallNow()
{
    return static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
}

}  // namespace

// Keeps every valid timer, ordered by fire date and creation, and fires them as the clock
// passes them. Real time arms one Qt timer for the earliest; virtual time is driven by advance().
class TimerScheduler {
public:
    static TimerScheduler& instance()
    {
        static TimerScheduler s;
        return s;
    }

    void add(const Ref<Timer>& timer)
    {
        timer->sequence_ = ++sequence_;
        queue_.emplace(Key{timer->fireDate_, timer->sequence_}, timer);
        arm();
    }

    void remove(Timer* timer)
    {
        for (auto it = queue_.begin(); it != queue_.end(); ++it) {
            if (it->second.get() == timer) {
                queue_.erase(it);
                break;
            }
        }
        arm();
    }

    // Fires every timer due at or before `until`, moving a virtual clock to each fire date.
    void runUntil(double until, bool moveVirtualClock)
    {
        for (int guard = 0; guard < 10'000'000; ++guard) {
            if (queue_.empty())
                break;
            auto it = queue_.begin();
            if (it->first.date > until)
                break;
            Ref<Timer> timer = it->second;
            queue_.erase(it);
            if (moveVirtualClock) {
                ClockState& s = clockState();
                QMutexLocker lock(&s.mutex);
                if (timer->fireDate_ > s.virtualNow)
                    s.virtualNow = timer->fireDate_;
            }
            fireOne(timer);
        }
        arm();
    }

    void fireOne(const Ref<Timer>& timer)
    {
        if (!timer->valid_)
            return;
        if (timer->repeats_) {
            const double interval = timer->interval_ > 0.0001 ? timer->interval_ : 0.0001;
            double next = timer->fireDate_ + interval;
            const double now = Clock::now();
            if (next <= now)  // skip fires that were missed, as the platform does
                next = now + interval - std::fmod(now - timer->fireDate_, interval);
            timer->fireDate_ = next;
            timer->sequence_ = ++sequence_;
            queue_.emplace(Key{timer->fireDate_, timer->sequence_}, timer);
        } else {
            timer->valid_ = false;
        }
        if (timer->callback_) {
            auto callback = timer->callback_;  // the callback may invalidate the timer
            callback(*timer);
        }
        if (!timer->valid_)
            timer->callback_ = nullptr;
    }

    void arm()
    {
        if (!QCoreApplication::instance())
            return;
        if (!qtTimer_) {
            qtTimer_ = new QTimer();
            qtTimer_->setSingleShot(true);
            qtTimer_->setTimerType(Qt::PreciseTimer);
            QObject::connect(qtTimer_, &QTimer::timeout, [this] { runUntil(Clock::now(), false); });
        }
        if (Clock::isVirtual() || queue_.empty()) {
            qtTimer_->stop();
            return;
        }
        const double wait = queue_.begin()->first.date - Clock::now();
        const double ms = std::clamp(wait * 1000.0, 0.0, 24.0 * 3600 * 1000);
        qtTimer_->start(static_cast<int>(std::ceil(ms)));
    }

private:
    struct Key {
        double date;
        quint64 sequence;
        bool operator<(const Key& o) const { return date < o.date || (date == o.date && sequence < o.sequence); }
    };
    std::map<Key, Ref<Timer>> queue_;
    quint64 sequence_ = 0;
    QTimer* qtTimer_ = nullptr;
};

Date Date::now()
{
    return Date{Clock::now()};
}

QString Date::description() const
{
    const QDateTime dt =
        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::floor(secondsSince1970 * 1000.0)), QTimeZone::utc());
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QStringLiteral(" +0000");
}

double Clock::now()
{
    ClockState& s = clockState();
    QMutexLocker lock(&s.mutex);
    return s.isVirtual ? s.virtualNow : wallNow();
}

bool Clock::isVirtual()
{
    ClockState& s = clockState();
    QMutexLocker lock(&s.mutex);
    return s.isVirtual;
}

void Clock::useVirtual(double start)
{
    {
        ClockState& s = clockState();
        QMutexLocker lock(&s.mutex);
        s.isVirtual = true;
        s.virtualNow = start;
    }
    TimerScheduler::instance().arm();
}

void Clock::useReal()
{
    {
        ClockState& s = clockState();
        QMutexLocker lock(&s.mutex);
        s.isVirtual = false;
    }
    TimerScheduler::instance().arm();
}

void Clock::advance(double seconds)
{
    double target = 0;
    {
        ClockState& s = clockState();
        QMutexLocker lock(&s.mutex);
        if (!s.isVirtual)
            return;
        target = s.virtualNow + std::max(0.0, seconds);
    }
    TimerScheduler::instance().runUntil(target, true);
    ClockState& s = clockState();
    QMutexLocker lock(&s.mutex);
    s.virtualNow = std::max(s.virtualNow, target);
}

void Clock::runDue()
{
    TimerScheduler::instance().runUntil(now(), false);
}

Timer::Timer(double interval, bool repeats, Callback callback)
    : interval_(interval), repeats_(repeats), callback_(std::move(callback))
{
}

Timer::~Timer() = default;

Ref<Timer> Timer::scheduled(double interval, bool repeats, Callback callback)
{
    auto timer = std::make_shared<Timer>(std::max(0.0, interval), repeats, std::move(callback));
    timer->fireDate_ = Clock::now() + timer->interval_;
    if (dispatch::isMainThread()) {
        TimerScheduler::instance().add(timer);
    } else {
        dispatch::main([timer] {
            if (timer->valid_)
                TimerScheduler::instance().add(timer);
        });
    }
    return timer;
}

void Timer::invalidate()
{
    if (!valid_)
        return;
    valid_ = false;
    auto self = shared_from_this();
    auto drop = [self] {
        TimerScheduler::instance().remove(self.get());
        self->callback_ = nullptr;
    };
    if (dispatch::isMainThread())
        drop();
    else
        dispatch::main(drop);
}

namespace dispatch {

bool isMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void main(std::function<void()> fn)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, std::move(fn), Qt::QueuedConnection);
}

void after(double seconds, std::function<void()> fn)
{
    auto schedule = [seconds, fn = std::move(fn)]() mutable {
        Timer::scheduled(seconds, false, [fn = std::move(fn)](Timer&) { fn(); });
    };
    if (isMainThread())
        schedule();
    else
        main(std::move(schedule));
}

void background(std::function<void()> fn)
{
    QThreadPool::globalInstance()->start(std::move(fn));
}

namespace {

struct DecodePool {
    QMutex mutex;
    QThreadPool* large = nullptr;
    QThreadPool* small = nullptr;
    bool ended = false;
};

DecodePool& decodePool()
{
    static DecodePool pool;
    return pool;
}

// Run from the application's destructor: the pool's work is done and its threads joined.
void endDecoding()
{
    DecodePool& state = decodePool();
    QThreadPool* large = nullptr;
    QThreadPool* small = nullptr;
    {
        const QMutexLocker lock(&state.mutex);
        large = std::exchange(state.large, nullptr);
        small = std::exchange(state.small, nullptr);
        state.ended = true;
    }
    delete large;  // each waits for the work it runs and the work waiting
    delete small;
}

// A decoding thread runs ten steps of niceness below the process (the main thread, which draws, and
// the network's): when every core is busy, a frame or the next download does not wait for a decode,
// and decoding still takes the cores they leave. Once a thread, on its first work.
void yieldToDrawingAndNetwork()
{
    static thread_local const bool lowered = [] {
        const auto self = static_cast<id_t>(gettid());
        errno = 0;
        const int nice = getpriority(PRIO_PROCESS, self);
        return errno == 0 && setpriority(PRIO_PROCESS, self, std::min(nice + 10, 19)) == 0;
    }();
    (void)lowered;
}

QThreadPool* madeDecodePool(int threads)
{
    auto* pool = new QThreadPool;
    pool->setMaxThreadCount(threads);
    // Asked for first from a worker thread, perhaps: it belongs to the main thread, which deletes it.
    if (const QCoreApplication* app = QCoreApplication::instance())
        pool->moveToThread(app->thread());
    return pool;
}

}  // namespace

void decode(std::function<void()> fn, qint64 pixels)
{
    DecodePool& state = decodePool();
    const QMutexLocker lock(&state.mutex);
    if (state.ended)
        return;
    if (!state.large) {
        state.large = madeDecodePool(2);
        // Small pictures on every core, up to eight: the threads yield to the main thread and the network.
        state.small = madeDecodePool(std::clamp(QThread::idealThreadCount(), 2, 8));
        qAddPostRoutine(endDecoding);
    }
    (pixels <= kSmallDecodePixels ? state.small : state.large)->start([fn = std::move(fn)] {
        yieldToDrawingAndNetwork();
        fn();
    });
}

bool decoding()
{
    DecodePool& state = decodePool();
    const QMutexLocker lock(&state.mutex);
    return state.large && (state.large->activeThreadCount() > 0 || state.small->activeThreadCount() > 0);
}

void mainSync(const std::function<void()>& fn)
{
    if (isMainThread()) {
        fn();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return;
    QMetaObject::invokeMethod(app, fn, Qt::BlockingQueuedConnection);
}

}  // namespace dispatch

}  // namespace kit

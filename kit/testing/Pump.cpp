#include "Pump.h"

#include "BuildPaths.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Paths.h"
#include "kit/net/HttpTransport.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

namespace kit::testing {

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Clock::runDue();
        if (condition())
            return true;
        if (timer.elapsed() > timeoutMs)
            return condition();
        QThread::usleep(200);
    }
}

void pumpFor(int ms)
{
    pumpUntil([] { return false; }, ms);
}

bool settle(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // Two quiet passes in a row: work a pass hands to another thread may post its answer back
    // only just after the pass ended.
    int quiet = 0;
    while (quiet < 2) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool busy = dispatcher && dispatcher->processEvents(QEventLoop::AllEvents);
        Clock::runDue();
        quiet = busy ? 0 : quiet + 1;
        if (timer.elapsed() > timeoutMs)
            return false;
    }
    return true;
}

bool settleWorkers(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    QThreadPool* pool = QThreadPool::globalInstance();
    const auto idle = [pool] { return pool->activeThreadCount() == 0 && !dispatch::decoding(); };
    // A task may hand more work to a pool from the main thread; so round again until a quiet
    // event loop finds the pools idle as well.
    for (;;) {
        const int left = std::max(0, timeoutMs - static_cast<int>(timer.elapsed()));
        if (!pumpUntil(idle, left))
            return false;
        if (!settle(std::max(1, timeoutMs - static_cast<int>(timer.elapsed()))))
            return false;
        if (idle())
            return true;
    }
}

bool settleRequests(int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    // A request counts until its callback has run (or it was aborted).
    const auto open = [] { return HttpTransport::shared().pendingCount() > 0; };
    for (;;) {
        const int left = std::max(0, timeoutMs - static_cast<int>(timer.elapsed()));
        if (!pumpUntil([&] { return !open(); }, left))
            return false;
        if (!settle(std::max(1, timeoutMs - static_cast<int>(timer.elapsed()))))
            return false;
        if (!open())
            return true;
    }
}

VirtualClock::VirtualClock(double start) : wasVirtual_(Clock::isVirtual()), previous_(Clock::now())
{
    Clock::useVirtual(start);
}

VirtualClock::~VirtualClock()
{
    if (wasVirtual_)
        Clock::useVirtual(previous_);
    else
        Clock::useReal();
}

void VirtualClock::advance(double seconds)
{
    Clock::advance(seconds);
}

double VirtualClock::now() const
{
    return Clock::now();
}

QString artifactsDirectory()
{
    QString dir = QString::fromUtf8(artifactsFolder());
    Paths::ensureDirectory(dir);
    return dir;
}

}  // namespace kit::testing

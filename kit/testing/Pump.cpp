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
#include <cstdio>

namespace kit::testing {

namespace {

// A wait that reached the hang guard says so, so that the failing assertion below it reads as
// a hang and not as a wrong value.
void reportHang(const char* wait, int timeoutMs)
{
    if (timeoutMs >= kHangGuardMs)
        std::fprintf(stderr, "kit::testing::%s: nothing after %d s; taken for a hang\n", wait, timeoutMs / 1000);
}

// One round of the loop: events, deferred deletes and what is due on the process clock.
void pumpOnce()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    Clock::runDue();
}

}  // namespace

bool pumpUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        pumpOnce();
        if (condition())
            return true;
        if (timer.elapsed() > timeoutMs) {
            if (condition())
                return true;
            reportHang("pumpUntil", timeoutMs);
            return false;
        }
        QThread::usleep(200);
    }
}

void pumpFor(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        pumpOnce();
        QThread::usleep(200);
    }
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
        if (timer.elapsed() > timeoutMs) {
            reportHang("settle", timeoutMs);
            return false;
        }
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

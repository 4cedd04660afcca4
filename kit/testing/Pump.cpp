#include "Pump.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Paths.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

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
#ifdef QUVAN_ARTIFACTS_DIR
    const QString dir = QStringLiteral(QUVAN_ARTIFACTS_DIR);
#else
    const QString dir = Paths::temporary() + QStringLiteral("/artifacts");
#endif
    Paths::ensureDirectory(dir);
    return dir;
}

}  // namespace kit::testing

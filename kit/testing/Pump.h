#pragma once

#include <QString>

#include <functional>

namespace kit::testing {

// How long a test's wait may last before it is taken for a hang. Tests wait for an event (a
// reply, a signal, a drawn frame, a process's end) or move the virtual clock, and pass no budget
// of their own: a busy machine may take any time for an event, so the only limit is this guard,
// minutes long, which ends a real hang with a clear message well before ctest's own time-out.
inline constexpr int kHangGuardMs = 180'000;

// Runs the event loop (and what is due on the process clock) until `condition` holds; answers
// the condition's last value. After `timeoutMs` of real time it gives up, says so on stderr and
// answers false. Tests leave the budget at the hang guard; the tour and the benchmarks, which
// show or time the app, pass their own.
bool pumpUntil(const std::function<bool()>& condition, int timeoutMs = kHangGuardMs);
// Runs the event loop for `ms` of real time: for tools that show the app to a person (the tour).
// Tests wait for an event (pumpUntil, settle) or move the virtual clock instead.
void pumpFor(int ms);
// Runs the event loop (and what is due on the process clock) until a pass finds nothing to do:
// no posted or queued event, no ready socket, no due timer. A test that waited for one thing
// calls it before checking that nothing more followed. False when it was still busy at the hang
// guard (a timer that fires on every pass, say).
bool settle(int timeoutMs = kHangGuardMs);
// settle(), and before it until the shared worker pool (kit::dispatch::background) and the
// decoding pool (kit::dispatch::decode) have nothing running or waiting: what that work posted
// back has been handled too. For a test that checks
// that work handed to the pool led to nothing more.
bool settleWorkers(int timeoutMs = kHangGuardMs);
// settle(), and before it until no request sent through the process's shared network access
// (kit::HttpClient) is open, again after every round that started more: every answer the app
// was waiting for has been handled, and whatever those answers led to. For a test that checks
// that an answer changed nothing, or that nothing more was asked.
bool settleRequests(int timeoutMs = kHangGuardMs);

// The virtual clock of a test: frozen at construction, moved only by advance(). Restores the
// clock the test found when it goes out of scope.
class VirtualClock {
public:
    explicit VirtualClock(double start = 1'765'000'000.0);  // 2025-12-06, a fixed moment
    ~VirtualClock();
    VirtualClock(const VirtualClock&) = delete;
    VirtualClock& operator=(const VirtualClock&) = delete;

    void advance(double seconds);
    double now() const;

private:
    bool wasVirtual_;
    double previous_;
};

// Folder for screenshots and other files tests leave behind for people to look at.
QString artifactsDirectory();

}  // namespace kit::testing

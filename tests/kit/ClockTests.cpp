/*
 * Exercises timers, delayed dispatch and the worker queues. The first three tests put a
 * VirtualClock in place of real time, so due timers fire during advance() and the results are
 * exact. The other two use real threads: work reports through atomics while the main thread pumps
 * until the expected count is reached.
 */
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Timer.h"
#include "kit/testing/Pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using kit::Timer;
using kit::testing::VirtualClock;

TEST(Clock, VirtualTimersFireInTimeOrderAtTheirOwnTime)
{
    VirtualClock clock(1000.0);
    std::vector<std::pair<QString, double>> fired;
    auto record = [&](const QString& name) {
        return [&fired, name](Timer&) { fired.emplace_back(name, kit::Clock::now()); };
    };
    auto b = Timer::scheduled(2.0, false, record("b"));
    auto a = Timer::scheduled(1.0, false, record("a"));
    // Repeats every 0.75 s: due at 1000.75 and 1001.5, then at 1002.25, just past the 1002.2 where
    // the test invalidates it.
    auto tick = Timer::scheduled(0.75, true, record("tick"));
    kit::dispatch::after(1.5, [&] { fired.emplace_back("after", kit::Clock::now()); });

    clock.advance(0.5);
    EXPECT_TRUE(fired.empty());
    clock.advance(1.7);  // to 1002.2
    tick->invalidate();
    // Long enough for a dozen more ticks, so a timer that survived invalidate() would show up in
    // the list.
    clock.advance(10);

    // Two entries share 1001.5, and the comparison pins their order too: the delayed block comes
    // before the second tick.
    const std::vector<std::pair<QString, double>> expected = {
        {"tick", 1000.75}, {"a", 1001.0}, {"after", 1001.5}, {"tick", 1001.5}, {"b", 1002.0}};
    EXPECT_EQ(fired, expected);
    EXPECT_FALSE(a->isValid());
    EXPECT_DOUBLE_EQ(clock.now(), 1012.2);
}

TEST(Clock, InvalidatingInsideTheCallbackStopsARepeatingTimer)
{
    VirtualClock clock;
    int count = 0;
    // The returned timer is dropped on purpose: it must keep firing without an owner. 100 s would
    // allow 100 calls, so a count of 3 shows that the callback stopped it.
    Timer::scheduled(1.0, true, [&](Timer& t) {
        if (++count == 3)
            t.invalidate();
    });
    clock.advance(100);
    EXPECT_EQ(count, 3);
}

TEST(Clock, TimerReleasesWhatItHoldsOnceDone)
{
    VirtualClock clock;
    auto payload = std::make_shared<int>(1);
    std::weak_ptr<int> watch = payload;
    Timer::scheduled(1.0, false, [payload](Timer&) {});
    // Drops the test's own reference, leaving the copy captured by the callback as the only owner.
    payload.reset();
    EXPECT_FALSE(watch.expired());  // the scheduled timer keeps its target alive
    clock.advance(1.0);
    EXPECT_TRUE(watch.expired());
}

TEST(Clock, DispatchFromWorkerThreads)
{
    std::atomic<int> onMain{0};
    for (int i = 0; i < 8; ++i) {
        kit::dispatch::background([&] {
            kit::dispatch::mainSync([&] {
                if (kit::dispatch::isMainThread())
                    ++onMain;
            });
        });
    }
    // The workers wait in mainSync for the main thread, so it has to pump here. Reaching 8 also
    // means that no block still needs the local counter.
    EXPECT_TRUE(kit::testing::pumpUntil([&] { return onMain == 8; }));
    bool inline_ = false;
    kit::dispatch::mainSync([&] { inline_ = true; });  // on main: runs at once, no deadlock
    EXPECT_TRUE(inline_);
}

// Large pictures are decoded two at a time, whatever else waits; small ones run beside them.
TEST(Clock, LargeDecodesRunTwoAtATimeAndSmallOnesBesideThem)
{
    std::atomic<int> active{0};
    std::atomic<int> most{0};
    std::atomic<int> done{0};
    std::atomic<bool> release{false};
    constexpr int kLarge = 5;
    for (int i = 0; i < kLarge; ++i) {
        kit::dispatch::decode([&] {
            const int now = ++active;
            int seen = most.load();
            // Raises the recorded peak without a lock. A failed exchange reloads seen, so the loop
            // ends once another worker has stored an equal or higher value.
            while (now > seen && !most.compare_exchange_weak(seen, now)) {}
            while (!release)
                std::this_thread::yield();
            --active;
            ++done;
        });
    }
    ASSERT_TRUE(kit::testing::pumpUntil([&] { return active == 2; }));
    // Both large workers are held: a small decode still runs.
    std::atomic<bool> small{false};
    kit::dispatch::decode([&] { small = true; }, kit::dispatch::kSmallDecodePixels);
    EXPECT_TRUE(kit::testing::pumpUntil([&] { return small.load(); }));
    EXPECT_EQ(active, 2);
    release = true;
    EXPECT_TRUE(kit::testing::pumpUntil([&] { return done == kLarge; }));
    // Checked after all five are done, so the peak also covers the three that started after the
    // release.
    EXPECT_EQ(most, 2);
}

// A countdown's clock on the virtual clock: a tick a second until stopped, one timer however often
// it is started, a tick that stops or restarts it, and an owner that goes with it running.
#include "AppShell/Helpers/CountdownClock.h"
#include "kit/testing/Pump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(CountdownClock, TicksEachSecondUntilStoppedAndRunsOneTimerHoweverOftenStarted)
{
    kit::testing::VirtualClock clock;
    CountdownClock countdown;
    int ticks = 0;
    countdown.start([&] { ++ticks; });
    EXPECT_TRUE(countdown.isRunning());
    clock.advance(0.5);
    EXPECT_EQ(ticks, 0) << "the first tick a second after the start";
    clock.advance(2.5);
    EXPECT_EQ(ticks, 3);

    // Kept running: no second timer, the seconds go on as they were.
    countdown.keepRunning([&] { ticks += 100; });
    clock.advance(1);
    EXPECT_EQ(ticks, 4);
    // Started again: the new tick alone, counted from now.
    countdown.start([&] { ticks += 10; });
    clock.advance(0.5);
    EXPECT_EQ(ticks, 4);
    clock.advance(0.5);
    EXPECT_EQ(ticks, 14);

    const std::weak_ptr<kit::Timer> timer = countdown.timer();
    countdown.stop();
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_TRUE(timer.expired() || !timer.lock()->isValid());
    clock.advance(5);
    EXPECT_EQ(ticks, 14);
}

TEST(CountdownClock, ATickMayStopOrRestartItAndItStopsWithItsOwner)
{
    kit::testing::VirtualClock clock;
    CountdownClock countdown;
    int ticks = 0;
    countdown.start([&] {
        if (++ticks == 2)
            countdown.stop();
    });
    clock.advance(5);
    EXPECT_EQ(ticks, 2);
    EXPECT_FALSE(countdown.isRunning());

    int restarted = 0;
    countdown.start([&] { countdown.start([&] { ++restarted; }); });
    clock.advance(3);
    EXPECT_EQ(restarted, 2) << "the second start's tick from then on";

    int once = 0;
    countdown.start([&] { ++once; }, 2.0, false);
    clock.advance(10);
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(countdown.isRunning()) << "a single tick leaves it stopped";

    int owned = 0;
    {
        auto owner = std::make_unique<CountdownClock>();
        owner->start([&] { ++owned; });
        clock.advance(1);
    }
    clock.advance(3);
    EXPECT_EQ(owned, 1) << "nothing ticks into an owner that went";
}

}  // namespace

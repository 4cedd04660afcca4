// The verification-code countdown on the virtual clock, with each form's wording.
#include "AppShell/Helpers/CodeCountdownModel.h"
#include "kit/testing/Pump.h"

#include <gtest/gtest.h>

namespace {

TEST(CodeCountdownModel, CountsSixtySecondsOnTheClockInEachFormsWords)
{
    struct Case {
        const char* form;
        CodeCountdownModel::Texts texts;
        QString atStart;  // the title from the tap
        QString atLastSecond;  // the title a second before the end
    };
    // A text with %1 gets the seconds left put in, so its title runs from 60 down to 1; a text
    // without it shows the same words at both ends. Only the last row sets an idle text, and the
    // others use the default that Texts brings.
    const Case cases[] = {
        {"account forms", {.counting = "重新获取%1"}, "重新获取60", "重新获取1"},
        {"pay password", {.counting = "已发送..."}, "已发送...", "已发送..."},
        {"e-mail binding", {.counting = "已发送...."}, "已发送....", "已发送...."},
        {"an idle text of its own", {.counting = "%1s", .idle = "再发一次"}, "60s", "1s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        kit::testing::VirtualClock clock;
        CodeCountdownModel countdown(c.texts);
        int heard = 0;
        countdown.onChange([&] { ++heard; });
        const QString idle = c.texts.idle;
        EXPECT_EQ(countdown.title(), idle);
        EXPECT_TRUE(countdown.buttonEnabled());

        countdown.start();
        EXPECT_EQ(countdown.title(), c.atStart);
        EXPECT_FALSE(countdown.buttonEnabled());
        EXPECT_EQ(countdown.secondsText(), "60");
        clock.advance(1);
        EXPECT_EQ(countdown.secondsText(), "59");
        // 1 + 58 = 59 seconds have gone, so one is left and the countdown still runs; the next
        // second ends it.
        clock.advance(58);
        EXPECT_EQ(countdown.title(), c.atLastSecond);
        EXPECT_EQ(countdown.secondsText(), "1");
        EXPECT_TRUE(countdown.isRunning());
        clock.advance(1);
        EXPECT_FALSE(countdown.isRunning()) << "over on the 60th second";
        EXPECT_EQ(countdown.title(), idle);
        EXPECT_TRUE(countdown.buttonEnabled());
        // The start makes no call of its own: 59 ticks that leave the count at 59 down to 1, and
        // the one that ends it, make 60.
        EXPECT_EQ(heard, 60) << "every second heard, the one that ends it too";
        clock.advance(10);
        EXPECT_EQ(heard, 60) << "the timer ended with the countdown";
    }
}

TEST(CodeCountdownModel, AStopEndsItAtOnceAndARestartKeepsOneTimer)
{
    kit::testing::VirtualClock clock;
    CodeCountdownModel countdown({.counting = "重新获取%1"});
    int heard = 0;
    countdown.onChange([&] { ++heard; });

    countdown.start();
    clock.advance(5);
    countdown.stop();  // a refused request
    EXPECT_FALSE(countdown.isRunning());
    EXPECT_EQ(countdown.title(), "获取验证码");
    clock.advance(5);
    // Five ticks came before the stop, and the stop itself makes no call: code that shows the
    // title has to read it again after stop().
    EXPECT_EQ(heard, 5) << "nothing ticks after a stop";

    // Started again part-way: from 60, on one timer (two would take two seconds a second).
    countdown.start();
    clock.advance(30);
    countdown.start();
    clock.advance(1);
    // Without the reset the count would read 60 - 31 = 29 here.
    EXPECT_EQ(countdown.secondsText(), "59");
    clock.advance(58);
    EXPECT_TRUE(countdown.isRunning());
    clock.advance(1);
    EXPECT_FALSE(countdown.isRunning());
}

TEST(CodeCountdownModel, EndsWithItsOwner)
{
    kit::testing::VirtualClock clock;
    // Lives outside the inner block, so that a late tick would still have a counter to raise and
    // would show up as 2 or more.
    int heard = 0;
    {
        CodeCountdownModel countdown({.counting = "%1"});
        countdown.onChange([&] { ++heard; });
        countdown.start();
        clock.advance(1);
    }
    clock.advance(5);  // would fire into a countdown that went
    EXPECT_EQ(heard, 1);
}

}  // namespace

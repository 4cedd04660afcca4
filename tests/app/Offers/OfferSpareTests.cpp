// The countdown timer of the spare offer rows, on the virtual clock.
#include "Deal/Offers/CustomizeTimer.h"
#include "Deal/Offers/OfferSpareCells.h"
#include "kit/testing/Pump.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

namespace kt = kit::testing;

// Collects what a timer hands out, in order. The block keeps a pointer to this object, so it must
// outlive the timer and must not be moved or copied while the timer runs; the tests declare it
// before the timer for that reason.
struct Handed {
    std::vector<QString> ticks;
    CustomizeTimer::FireBlock block()
    {
        return [this](const QString& h, const QString& m, const QString& s) { ticks.push_back(h + ":" + m + ":" + s); };
    }
};

TEST(CustomizeTimer, CountsToItsTargetThenStops)
{
    kt::VirtualClock clock;
    Handed handed;
    CustomizeTimer timer;
    timer.setFireBlock(handed.block());
    // The target is set at the first tick and not here, so with a tick each second the count
    // reaches nought 3662 s after this call, not 3661.
    timer.scheduledTimerWithTimeInterval(1, 3661, true);
    clock.advance(1);
    ASSERT_EQ(handed.ticks.size(), 1u);
    EXPECT_EQ(handed.ticks.back(), "01:01:01") << "the first tick fixes the target 3661 s ahead";
    clock.advance(3660);
    EXPECT_EQ(handed.ticks.back(), "00:00:01");
    clock.advance(1);
    EXPECT_EQ(handed.ticks.back(), "00:00:00") << "at the target";
    EXPECT_TRUE(timer.isRunning());
    // Reaching the target does not stop the timer; the tick after it does, and that tick still
    // calls the block. Nought is therefore handed out twice.
    clock.advance(1);
    EXPECT_EQ(handed.ticks.back(), "00:00:00") << "past it: nought once more";
    EXPECT_FALSE(timer.isRunning());
    const size_t count = handed.ticks.size();
    clock.advance(5);
    EXPECT_EQ(handed.ticks.size(), count) << "stopped";
}

TEST(CustomizeTimer, TwoTimersCountToTheirOwnTargetsAndEndWithTheirOwner)
{
    kt::VirtualClock clock;
    Handed a;
    Handed b;
    auto first = std::make_unique<CustomizeTimer>();
    CustomizeTimer second;
    first->setFireBlock(a.block());
    second.setFireBlock(b.block());
    // 90000 s is a day and an hour; the day is dropped and 01:00:00 remains.
    first->scheduledTimerWithTimeInterval(1, 90000, true);
    second.scheduledTimerWithTimeInterval(1, 59, true);
    clock.advance(1);
    EXPECT_EQ(a.ticks.back(), "01:00:00") << "whole days are not shown";
    EXPECT_EQ(b.ticks.back(), "00:00:59");
    // Destroys the timer while its block's target lives on, so a late tick would show up as a
    // second entry.
    first.reset();
    clock.advance(2);
    EXPECT_EQ(a.ticks.size(), 1u) << "a timer that is gone ticks no more";
    EXPECT_EQ(b.ticks.back(), "00:00:57");
}

TEST(NewfavorableCell, CountsDownThePeriodWithoutWholeDays)
{
    kt::VirtualClock clock;
    NewfavorableCell cell;
    cell.loadDatas(kit::Value::dictionary(
        {{"title", "开盘特惠"}, {"starttime", "2026-03-01T10:00:00"}, {"endtime", "2026-03-01T12:30:00"}}));
    EXPECT_EQ(cell.title->text(), "开盘特惠");
    // Loading writes the 9000 s of the period unpadded. The first tick pads them to 02, 30 and 00
    // without taking a second off, and the second tick is the first to count, giving 02:29:59.
    EXPECT_EQ(cell.hh->text() + " " + cell.mm->text() + " " + cell.ss->text(), "2 30 0");
    clock.advance(1);
    EXPECT_EQ(cell.hh->text() + cell.mm->text() + cell.ss->text(), "023000");
    clock.advance(1);
    EXPECT_EQ(cell.ss->text(), "59");

    NewfavorableCell day;
    day.loadDatas(kit::Value::dictionary({{"starttime", "2026-03-01 10:00:00"}, {"endtime", "2026-03-02 11:00:00"}}));
    EXPECT_EQ(day.sec(), 3600) << "a day and an hour counts down the hour";

    NewfavorableCell none;
    // With a null start and no end there is no period to count, so no timer is made.
    none.loadDatas(kit::Value::dictionary({{"starttime", kit::Value::null()}}));
    EXPECT_EQ(none.timer(), nullptr);
}

TEST(HouseFavourableViewCell, ShowsTheTextAndTheTimesGiven)
{
    HouseFavourableViewCell cell;
    // The times are set before the data is loaded, so this also checks that loading the text
    // leaves them standing.
    cell.setTime(
        kit::Value::dictionary({{"time", kit::Value::dictionary({{"hh", "05"}, {"mm", "04"}, {"ss", "03"}})}}));
    cell.loadDatas(kit::Value::dictionary({{"privilegeinfo", "购房立减2万"}}));
    EXPECT_EQ(cell.title->text(), "购房立减2万");
    EXPECT_EQ(cell.hh->text() + cell.mm->text() + cell.ss->text(), "050403");
}

}  // namespace

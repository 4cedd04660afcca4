// The tab strip: which tab is chosen and where its underline goes, on its own and under taps.
#include "AppShell/Widgets/TabStrip.h"
#include "AppShell/Widgets/TabStripModel.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

namespace kt = kit::testing;

TEST(TabStripModel, ChoosesOnlyATabThatIsThereAndPutsTheUnderlineUnderIt)
{
    TabStripModel model(4, 320, {.top = 44, .height = 2});
    EXPECT_FALSE(model.chosen());
    EXPECT_TRUE(model.underlineFrame().isNull()) << "no underline before a tab is chosen";

    const struct {
        int index;
        bool changes;
        int chosen;
        QRectF underline;
    } steps[] = {
        {2, true, 2, QRectF(160, 44, 80, 2)},  {2, false, 2, QRectF(160, 44, 80, 2)},
        {4, false, 2, QRectF(160, 44, 80, 2)}, {-1, false, 2, QRectF(160, 44, 80, 2)},
        {0, true, 0, QRectF(0, 44, 80, 2)},    {3, true, 3, QRectF(240, 44, 80, 2)},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        EXPECT_EQ(model.choose(step.index), step.changes);
        EXPECT_EQ(model.chosen(), step.chosen);
        EXPECT_EQ(model.underlineFrame(), step.underline);
    }
    EXPECT_EQ(model.tabFrame(1, 40), QRectF(80, 0, 80, 40));

    // A row with no tabs chooses nothing and has no width to share.
    TabStripModel none(0, 320, {});
    EXPECT_FALSE(none.choose(0));
    EXPECT_EQ(none.tabWidth(), 0);
}

TEST(TabStrip, ATapChoosesTheTabMovesTheUnderlineAndTellsTheOwnerEachTime)
{
    kit::Window window;
    TabStrip::Look look;
    look.font = QFont();
    look.title = Qt::gray;
    look.chosenTitle = Qt::black;
    look.underline = Qt::red;
    look.underlineAt = {.top = 38, .height = 2};
    auto* strip = new TabStrip(QRectF(0, 100, 300, 40), {"一", "二", "三"}, look);
    window.addSubview(strip);
    window.makeKeyAndVisible();
    strip->choose(0);
    std::vector<int> told;
    {
        QObject owner;
        strip->onChoose(&owner, [&](int index) { told.push_back(index); });
        ASSERT_TRUE(kt::tap(strip->tab(2)));
        EXPECT_TRUE(strip->tab(2)->isSelected());
        EXPECT_FALSE(strip->tab(0)->isSelected());
        EXPECT_EQ(strip->underline()->frame(), QRectF(200, 38, 100, 2));
        // The chosen tab tapped again is told again: a screen may reload it.
        ASSERT_TRUE(kt::tap(strip->tab(2)));
        EXPECT_EQ(told, (std::vector<int>{2, 2}));
    }
    // Once its owner is gone, a tap still chooses but tells no one.
    ASSERT_TRUE(kt::tap(strip->tab(1)));
    EXPECT_TRUE(strip->tab(1)->isSelected());
    EXPECT_EQ(told.size(), 2u);
    EXPECT_EQ(strip->tab(3), nullptr);
}

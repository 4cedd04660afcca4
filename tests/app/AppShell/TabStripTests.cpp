// The tab strip: which tab is chosen and where its underline goes, on its own and under taps.
#include "AppShell/Widgets/TabStrip.h"
#include "AppShell/Widgets/TabStripModel.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// An underline given its own width under a tab is centred under it; a tab the widths leave out, or
// give none, has one as wide as itself, and none is wider than its tab.
TEST(TabStripModel, AnUnderlineOfItsOwnWidthIsCentredUnderItsTab)
{
    TabStripModel model(3, 360, {.top = 46, .height = 1, .widths = {80, 0}});
    const struct {
        int index;
        QRectF underline;
    } steps[] = {{0, QRectF(20, 46, 80, 1)}, {1, QRectF(120, 46, 120, 1)}, {2, QRectF(240, 46, 120, 1)}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.index);
        model.choose(step.index);
        EXPECT_EQ(model.underlineFrame(), step.underline);
    }
    TabStripModel wide(2, 100, {.top = 0, .height = 1, .widths = {80, 80}});
    wide.choose(1);
    EXPECT_EQ(wide.underlineFrame(), QRectF(50, 0, 50, 1));
}

TEST(TabStrip, ATapChoosesTheTabMovesTheUnderlineAndTellsTheOwnerEachTime)
{
    kit::Window window;
    const AppStyle::TabLook look{.title = Qt::gray, .chosenTitle = Qt::black, .underline = Qt::red};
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

// The look places the tabs and the underline in the strip's height: the underline along the foot,
// the tabs above it, apart by the look's gap or reaching under the underline when the gap is
// negative; a base line runs across where the underline does.
TEST(TabStrip, TheLookPlacesTheTabsAboveTheUnderlineAtTheFoot)
{
    const struct {
        const char* name;
        double height;
        double underlineHeight;
        double gap;
        QRectF tab;
        QRectF underline;
    } cases[] = {
        {"tabs above", 41, 1, 0, QRectF(100, 0, 100, 40), QRectF(100, 40, 100, 1)},
        {"a gap between", 45, 2, 7, QRectF(100, 0, 100, 36), QRectF(100, 43, 100, 2)},
        {"the underline over the tabs' foot", 40, 2, -2, QRectF(100, 0, 100, 40), QRectF(100, 38, 100, 2)},
        {"no room for tabs", 1, 1, 0, QRectF(100, 0, 100, 0), QRectF(100, 0, 100, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const AppStyle::TabLook look{
            .underline = Qt::red, .underlineHeight = c.underlineHeight, .underlineGap = c.gap, .baseLine = Qt::gray};
        TabStrip strip(QRectF(0, 0, 300, c.height), {"一", "二", "三"}, look);
        strip.choose(1);
        EXPECT_EQ(strip.tab(1)->frame(), c.tab);
        EXPECT_EQ(strip.underline()->frame(), c.underline);
        const std::vector<kit::View*> lines = strip.subviews();
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](kit::View* line) {
            return line->frame() == QRectF(0, c.underline.top(), 300, c.underline.height());
        })) << "the base line across";
    }
}

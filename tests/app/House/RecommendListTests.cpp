// The recommended and screened list: the two requests and the gate that draws the table once
// both have answered, its two sections, its menu, and the pictures-only-on-Wi-Fi rule.
#include "ProjectRowTestSupport.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/HouseListViewController.h"
#include "House/ScreenHouesViewController.h"
#include "kit/net/Reachability.h"
#include "kit/ui/ImageViewLoading.h"

#include <gtest/gtest.h>

using kit::Value;
using Fault = kit::testing::SampleServer::Fault;
using namespace listtest;

namespace {

class RecommendList : public ListScreenTest {
protected:
    // The override is global and outlives a test, so it is cleared here, where it runs even after
    // a failed assertion. The base then closes the screens.
    void TearDown() override
    {
        kit::Reachability::clearOverride();
        ListScreenTest::TearDown();
    }
    // The kind is set before the push, so that the first requests already carry it: 2 sends ispoop
    // 1, and 1 sends ispoop 0.
    std::shared_ptr<HouseListViewController> open(int htype)
    {
        auto list = std::make_shared<HouseListViewController>();
        list->setHtype(htype);
        return push(list);
    }
};

}  // namespace

TEST_F(RecommendList, BothRepliesDrawTwoSections)
{
    auto list = open(2);
    // finishBothRequest counts the replies that succeeded. Only at 2 is the table drawn, so the
    // checks on its rows have to wait for that.
    ASSERT_TRUE(kt::pumpUntil([&] { return list->finishBothRequest() == 2; }));
    const Value screening = server().lastRequest("newhouse/list")["params"];
    EXPECT_EQ(screening["ispoop"].toString(), "1");
    EXPECT_EQ(screening["htype"].toString(), "1");
    EXPECT_EQ(screening["currentPage"].toString(), "1");
    EXPECT_TRUE(server().lastRequest("newhouse/recommend").isDictionary());

    kit::TableView* table = list->mainTable;
    ASSERT_EQ(table->numberOfSections(), 2);
    // Section 0 holds the recommendations from newsArray, section 1 the projects from houseArray.
    // Row and entry numbers match within each section.
    EXPECT_EQ(table->numberOfRowsInSection(0), list->newsArray().count());
    EXPECT_EQ(table->numberOfRowsInSection(1), 10);
    EXPECT_DOUBLE_EQ(table->rectForHeaderInSection(1).height(), 30);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).height(), 44);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 1)).height(), HouseCell::kRowHeight);
    EXPECT_DOUBLE_EQ(table->frame().y(), 124) << "under the menu bar";
    EXPECT_TRUE(rowShows(table, 0, list->houseArray().at(0), 1));
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "recommend_list");

    // A recommendation is only text; a screened row opens its project, with its kind.
    ASSERT_TRUE(tapRow(table, 0, 0));
    EXPECT_EQ(navigation->topViewController(), list.get());
    const Value row = list->houseArray().at(1);
    ASSERT_TRUE(tapRow(table, 1, 1));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<HouseDetailViewController>(navigation) != nullptr; }));
    auto* detail = top<HouseDetailViewController>(navigation);
    EXPECT_EQ(detail->hid(), row["hid"].toString());
    // The detail screen gets kind 1, although the list itself was opened with 2.
    EXPECT_EQ(detail->htype(), 1);
}

TEST_F(RecommendList, OneReplyAloneDrawsNothing)
{
    // Set before the screen opens, because opening it sends the request that is to fail.
    server().injectFault("newhouse/recommend", Fault::ResultFalse, 1, 0, "暂无推荐");
    auto list = open(1);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "暂无推荐"));
    ASSERT_TRUE(kt::pumpUntil([&] { return list->houseArray().count() == 10; }));
    // The refused reply does not count, so the gate stays at 1. The table keeps section 0 empty
    // although ten projects have already arrived.
    EXPECT_EQ(list->finishBothRequest(), 1);
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0);
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["ispoop"].toString(), "0");
}

TEST_F(RecommendList, MenuOpensTheResidentialListOfItsKind)
{
    auto list = open(2);
    ASSERT_TRUE(kt::tap(list->screenHousesBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<ScreenHouesViewController>(navigation) != nullptr; }));
    auto* screened = top<ScreenHouesViewController>(navigation);
    ASSERT_TRUE(screened);
    // The list's kind is handed on unchanged as 2, whereas the request for the same kind carries
    // ispoop 1.
    EXPECT_EQ(screened->ispoop(), 2);
}

TEST_F(RecommendList, PicturesOnlyOnWiFiHoldOnThisList)
{
    // Both the setting and the mobile connection are in place before the list opens, since a row
    // settles on its picture when it is filled.
    UserDefaults::writeUserDefaultObjectValue(true, UserDefaultKey::SHOW_IMAGE_WIFI);
    kit::Reachability::setOverride(kit::Reachability::Status::ReachableViaWWAN);
    auto list = open(1);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->finishBothRequest() == 2; }));
    // Lays the rows out first, so that the cell asked for next exists.
    list->mainTable->layoutIfNeeded();
    auto* cell = dynamic_cast<HouseCell*>(list->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 1)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(kit::imageURL(cell->picImage).isEmpty()) << "nothing is downloaded";
    // The URL is also empty for a project without a picture, but such a row shows defaultImg1.
    // This other placeholder tells that the Wi-Fi rule was applied.
    EXPECT_EQ(cell->picImage->image().name(), kit::Image::named("default_img_166x136").name());
}

TEST_F(RecommendList, LoadMoreAddsTheNextPageAfterTwoSeconds)
{
    auto list = open(1);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->finishBothRequest() == 2; }));
    // The footer comes with the drawn rows, not with the replies, so the layout has to happen
    // before it is looked up.
    list->mainTable->layoutIfNeeded();
    ASSERT_TRUE(kit::RefreshFooter::of(list->mainTable)) << "installed once ten rows are drawn";
    // Started after the first load, so that from here on the two-second delay passes only as the
    // test advances it.
    kt::VirtualClock clock;
    pullUp(list->mainTable);
    EXPECT_FALSE(kit::RefreshFooter::of(list->mainTable)->isRefreshing()) << "ended without waiting for the page";
    clock.advance(1.9);
    // Asking the server's log runs the event loop, so a page asked for too early would be in it.
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["currentPage"].toString(), "1") << "not asked yet";
    EXPECT_EQ(list->houseArray().count(), 10);
    // Together with the 1.9 seconds above this makes exactly 2, when page 2 is asked for. Its rows
    // are added to the ten already there.
    clock.advance(0.1);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->houseArray().count() > 10; }));
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["currentPage"].toString(), "2");
}

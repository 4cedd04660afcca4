// The sand-map floor choice on the real web engine against the server's site-plan page, and the
// site-plan row: a building link opens the room grid of that building; every other address loads.
#include "RoomsTestSupport.h"

#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectPage/SandboxCell.h"

#include <gtest/gtest.h>

using namespace roomtest;

namespace {

class SandMap : public RoomScreenTest {
protected:
    std::shared_ptr<FloorChooseHouseVC> open(const Value& dataDic)
    {
        auto page = std::make_shared<FloorChooseHouseVC>();
        page->setDataDic(dataDic);
        return push(page);
    }
    static Value project()
    {
        return Value::dictionary({{"hid", kShowcaseHid},
                                  {"htype", "1"},
                                  {"phone", "028-8666 8888转2"},
                                  {"title", "锦城湖岸"},
                                  {"name", "锦城"}});
    }
};

}  // namespace

TEST(SandMapLinks, OnlyTheBuildingSchemeIsALink)
{
    struct Case {
        const char* url;
        QStringList parts;
    };
    const Case cases[] = {
        {"testapp:12", {"testapp", "12"}},
        {"testapp:12:3", {"testapp", "12", "3"}},
        {"testapp:%31%32", {"testapp", "12"}},
        {"testapp%3A100909", {"testapp", "100909"}},
        {"testapp:", {"testapp", ""}},
        {"TESTAPP:12", {}},
        {"http://127.0.0.1/app/html/sand-map.html?hid=1", {}},
        {"about:blank", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FloorChooseHouseVC::buildingLinkParts(QString::fromUtf8(c.url)), c.parts) << c.url;
}

TEST_F(SandMap, ABuildingOnThePageOpensItsRooms)
{
    auto page = open(project());
    EXPECT_EQ(page->pageAddress(),
              server().root() + "app/html/sand-map.html?hid=" + kShowcaseHid + "&ios=1&islink=ios&bid=");
    EXPECT_EQ(page->screenTitle(), "锦城湖岸");
    ASSERT_TRUE(
        kt::pumpUntil([&] { return !page->floorWebView->isLoading() && !page->floorWebView->requestURL().isEmpty(); }));
    EXPECT_EQ(page->floorWebView->requestURL(), page->pageAddress());
    // The page lists the project's buildings as links; it has painted once the engine answers.
    Value links;
    bool counted = false;
    page->floorWebView->evaluateJavaScript("document.querySelectorAll('ul.rows a').length", [&](const Value& v) {
        links = v;
        counted = true;
    });
    ASSERT_TRUE(kt::pumpUntil([&] { return counted; }));
    EXPECT_EQ(links.intValue(), 4) << "three buildings and the planned one";
    ASSERT_TRUE(webPainted(page->floorWebView));
    kt::screenshot(window.get(), "sand_map");

    // The page's second building, as a person taps it.
    bool done = false;
    Value href;
    page->floorWebView->evaluateJavaScript(
        "(function(){var a=document.querySelectorAll('ul.rows a')[1];a.click();return a.getAttribute('href');})()",
        [&](const Value& v) {
            href = v;
            done = true;
        });
    ASSERT_TRUE(kt::pumpUntil([&] { return done; }));
    ASSERT_TRUE(href.toString().startsWith("testapp:"));
    const QString bid = href.toString().mid(8);
    ASSERT_TRUE(kt::pumpUntil([&] { return top<HouseRoomVC>() != nullptr; }));
    HouseRoomVC* grid = top<HouseRoomVC>();
    EXPECT_EQ(grid->bid(), bid);
    EXPECT_EQ(grid->htype(), 1);
    EXPECT_EQ(grid->phoneNum().toString(), "028-86668888,2");
    EXPECT_EQ(grid->houseDic()["hid"].toString(), kShowcaseHid);
    EXPECT_EQ(page->floorWebView->requestURL(), page->pageAddress()) << "the page stays where it was";

    // The grid opens on the building chosen on the map.
    ASSERT_TRUE(kt::pumpUntil([&] { return grid->houseFloorArr().count() > 0; }));
    EXPECT_EQ(grid->houseCurrBuildArr().at(grid->houseBuildingIndex())["BuildingsId"].toString(), bid);
    EXPECT_EQ(server().lastRequest("housesforsource")["params"]["floorbuildingsid"].toString(), bid);
    kt::settle();
    kt::screenshot(window.get(), "sand_map_grid");
}

TEST_F(SandMap, TitleBuildingAndTheUnitTypeChoice)
{
    Value named = project();
    named.remove("title");
    named.set("bid", "10 0&x=1");
    auto page = open(named);
    EXPECT_EQ(page->screenTitle(), "锦城");
    EXPECT_TRUE(page->pageAddress().endsWith("&bid=10%200%26x%3D1")) << page->pageAddress().toStdString();

    // "户型选房" opens the unit-type choice; from there this screen again, and back: two screens.
    ASSERT_EQ(navigation->navigationBar()->rightItemViews().size(), 1u);
    ASSERT_TRUE(kt::tap(navigation->navigationBar()->rightItemViews().front()));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<HouseRoomsubscribeVC>() != nullptr; }));
    HouseRoomsubscribeVC* choice = top<HouseRoomsubscribeVC>();
    EXPECT_EQ(choice->hid(), kShowcaseHid);
    EXPECT_EQ(choice->htype(), 1);
    auto again = open(project());
    const size_t depth = navigation->viewControllers().size();
    again->houseTypeChoose();
    kt::settle();
    EXPECT_EQ(navigation->viewControllers().size(), depth - 1);
    EXPECT_EQ(top<HouseRoomsubscribeVC>(), choice);
}

TEST_F(SandMap, TheSitePlanRowOpensTheGridOfItsProjectPage)
{
    auto projectPage = std::make_shared<HouseDetailViewController>();
    projectPage->setHid(kShowcaseHid);
    projectPage->setHtype(1);
    projectPage->setBuildingDic(Value::dictionary({{"hid", kShowcaseHid}, {"name", "锦城湖岸"}}));
    push(projectPage);
    auto* cell = SandboxCell::loadFromNib();
    projectPage->view()->addSubview(cell);

    EXPECT_TRUE(cell->shouldStartLoadWithRequest(*cell->webView, "http://127.0.0.1/page",
                                                 kit::WebViewNavigationType::LinkClicked));
    EXPECT_TRUE(
        cell->shouldStartLoadWithRequest(*cell->webView, "Testapp:12", kit::WebViewNavigationType::LinkClicked));
    EXPECT_EQ(navigation->viewControllers().size(), 2u);

    EXPECT_FALSE(
        cell->shouldStartLoadWithRequest(*cell->webView, "testapp:12:3", kit::WebViewNavigationType::LinkClicked));
    kt::settle();
    HouseRoomVC* grid = top<HouseRoomVC>();
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->bid(), "12");
    // The project goes along, so the grid can ask for its buildings.
    EXPECT_EQ(grid->houseDic()["hid"].toString(), kShowcaseHid);
    EXPECT_EQ(grid->htype(), 1);
    ASSERT_TRUE(kt::pumpUntil([&] { return grid->view_show && !grid->view_show->isHidden(); }));

    // Outside a project page a link opens nothing.
    auto* loose = SandboxCell::loadFromNib();
    EXPECT_FALSE(
        loose->shouldStartLoadWithRequest(*loose->webView, "testapp:12", kit::WebViewNavigationType::LinkClicked));
    kt::settle();
    EXPECT_EQ(top<HouseRoomVC>(), grid);
    delete loose;
}

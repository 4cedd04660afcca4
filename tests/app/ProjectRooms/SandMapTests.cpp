// The sand-map floor choice on the real web engine against the server's site-plan page, and the
// site-plan row: a building link opens the room grid of that building; every other address loads.
#include "RoomsTestSupport.h"

#include "../SignInSupport.h"
#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "House/ProjectRooms/FloorChooseHouseVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HouseRoomVC.h"
#include "House/ProjectPage/SandboxCell.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace roomtest;

namespace {

// The tests push the floor-choice screen with a project dictionary, let the server's page run in
// the real web view, and read or click that page through scripts. Script answers, loads and pushed
// screens arrive later, so a test pumps events until each is there before it uses the result. A
// clicked building link goes from the page's address to the link parts and on to a room grid on
// the navigation stack. The stack starts with the blank opener page, so every expected depth
// counts that page too.
class SandMap : public RoomScreenTest {
protected:
    // The dictionary goes in before the push, so the screen knows its project by the time the
    // stack shows it.
    std::shared_ptr<FloorChooseHouseVC> open(const Value& dataDic)
    {
        auto page = std::make_shared<FloorChooseHouseVC>();
        page->setDataDic(dataDic);
        return push(page);
    }
    // What the page's row of building `bid` says ("在售 n / m 套"), once the engine answers.
    static QString saleText(kit::WebView* web, const QString& bid)
    {
        // Both locals are filled by the script's callback while the wait below pumps events. When
        // no row links to `bid`, the script gives an empty text, which matches no count line, so a
        // caller that polls simply tries again.
        QString text;
        bool done = false;
        web->evaluateJavaScript(
            QStringLiteral("(function(){var a=document.querySelector('ul.rows a[href=\"testapp:%1\"] .sale');"
                           "return a?a.textContent:'';})()")
                .arg(bid),
            [&](const Value& v) {
                text = v.toString();
                done = true;
            });
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and this
        // function has one to return.
        EXPECT_TRUE(kt::pumpUntil([&] { return done; }));
        return text;
    }
    static Value project()
    {
        // Title and name differ so that a test can tell which of them became the heading. The
        // phone holds blanks and an extension mark to show how it is rewritten, and the type is
        // text here although the screens give it back as a number.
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
    // An empty list means that the address is no building link. The escapes are decoded before the
    // split: %31%32 becomes 12, and %3A becomes the colon that separates scheme from building. A
    // link without a building still gives two parts, the second empty, and the scheme has to be in
    // lower case.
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
    // The address ends in an empty bid because project() names no building.
    EXPECT_EQ(page->pageAddress(),
              server().root() + "app/html/sand-map.html?hid=" + kShowcaseHid + "&ios=1&islink=ios&bid=");
    EXPECT_EQ(page->screenTitle(), "锦城湖岸");
    // Not loading is also true before a load has begun, so the wait asks for a request address as
    // well.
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
    // The click runs inside the page, so the link takes the same way through the screen's link
    // handling as a tapped one. getAttribute returns the address as written in the page, not one
    // resolved against it.
    page->floorWebView->evaluateJavaScript(
        "(function(){var a=document.querySelectorAll('ul.rows a')[1];a.click();return a.getAttribute('href');})()",
        [&](const Value& v) {
            href = v;
            done = true;
        });
    ASSERT_TRUE(kt::pumpUntil([&] { return done; }));
    ASSERT_TRUE(href.toString().startsWith("testapp:"));
    // "testapp:" has eight characters, so mid(8) leaves the building's id.
    const QString bid = href.toString().mid(8);
    // The script's answer does not tell that the grid has been pushed, hence a wait of its own.
    ASSERT_TRUE(kt::pumpUntil([&] { return top<HouseRoomVC>() != nullptr; }));
    HouseRoomVC* grid = top<HouseRoomVC>();
    EXPECT_EQ(grid->bid(), bid);
    EXPECT_EQ(grid->htype(), 1);
    // Blanks are dropped, the extension mark becomes a comma and the hyphen stays: "028-8666
    // 8888转2" turns into "028-86668888,2".
    EXPECT_EQ(grid->phoneNum().toString(), "028-86668888,2");
    EXPECT_EQ(grid->houseDic()["hid"].toString(), kShowcaseHid);
    EXPECT_EQ(page->floorWebView->requestURL(), page->pageAddress()) << "the page stays where it was";

    // The grid opens on the building chosen on the map.
    ASSERT_TRUE(kt::pumpUntil([&] { return grid->model().houseFloorArr().count() > 0; }));
    // Floors in the model show that both replies are in, the buildings and then the floors of one
    // of them. The chosen index must point at the tapped building, and the last floor request must
    // have named it too; a grid that opened on the first building would fail both checks.
    EXPECT_EQ(grid->model().houseCurrBuildArr().at(grid->model().houseBuildingIndex())["BuildingsId"].toString(), bid);
    EXPECT_EQ(server().lastRequest("housesforsource")["params"]["floorbuildingsid"].toString(), bid);
    kt::settle();
    kt::screenshot(window.get(), "sand_map_grid");
}

TEST_F(SandMap, TitleBuildingAndTheUnitTypeChoice)
{
    // Without a title the heading falls back to the name. The building id holds a blank, an
    // ampersand and an equals sign, which must become %20, %26 and %3D; left as it is, "&x=1"
    // would be read as a further query parameter.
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
    // The stack now holds the opener, the first map, the unit-type choice and this second map:
    // four screens. Choosing by unit type from here must go back to the choice already below,
    // leaving three, and not push a second one; the pointer comparison shows that it is the same
    // screen.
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
    // Being inside the project page's view is what ties the cell to a project: the cell at the end
    // of this test, which has no such page around it, opens nothing.
    projectPage->view()->addSubview(cell);

    // True lets the web view load the address itself, false means that the cell has dealt with it.
    // A capital letter in the scheme makes an ordinary address, so after these two calls the stack
    // still holds just the opener and the project page.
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
    // The third part of "testapp:12:3" does not end up in the building id.
    EXPECT_EQ(grid->bid(), "12");
    // The project goes along, so the grid can ask for its buildings.
    EXPECT_EQ(grid->houseDic()["hid"].toString(), kShowcaseHid);
    EXPECT_EQ(grid->htype(), 1);
    ASSERT_TRUE(kt::pumpUntil([&] { return grid->view_show && !grid->view_show->isHidden(); }));

    // Outside a project page a link opens nothing.
    auto* loose = SandboxCell::loadFromNib();
    // The load is refused here as well, although there is no page to open a grid from; the grid on
    // top is still the one from before.
    EXPECT_FALSE(
        loose->shouldStartLoadWithRequest(*loose->webView, "testapp:12", kit::WebViewNavigationType::LinkClicked));
    kt::settle();
    EXPECT_EQ(top<HouseRoomVC>(), grid);
    // No parent view has taken this cell, so the test deletes it itself.
    delete loose;
}

// A room booked from over the site plan (paid at the sales office): the page, still covered by
// the booking, loads again, so that back on it the building has one room less on sale.
TEST_F(SandMap, ARoomBookedOverThePlanIsCountedThereOnReturn)
{
    apptest::signInOnServer(QStringLiteral("demo"));
    // Takes the unsold room with the lowest id in a project of state 1 and type 1 with a price
    // above zero. The ordering makes the choice the same on each run over the same data, and the
    // joins leave out rooms without a project, building or unit.
    const kit::ValueArray free = apptest::serverRows(
        QStringLiteral("SELECT r.id AS rid, r.hid AS hid, r.buildingid AS bid, r.number AS number, b.name AS building, "
                       "u.name AS unit FROM rooms r JOIN projects p ON p.hid = r.hid JOIN buildings b ON "
                       "b.id = r.buildingid JOIN building_units u ON u.id = r.unitid WHERE r.sold = 0 AND "
                       "p.state = 1 AND p.htype = 1 AND r.totalprice_cents > 0 ORDER BY r.id LIMIT 1"));
    ASSERT_FALSE(free.empty()) << "a room on sale";
    const Value& chosen = free.front();
    const QString bid = chosen["bid"].description();
    auto plan = open(Value::dictionary({{"hid", chosen["hid"].description()}, {"htype", "1"}, {"title", "沙盘"}}));
    ASSERT_TRUE(kt::pumpUntil([&] { return !plan->floorWebView->isLoading(); }));
    const QString before = saleText(plan->floorWebView, bid);
    // Captures the rooms on sale and the total. The first is lowered by one later on, the second
    // is carried over as it is.
    const QRegularExpression counts(QStringLiteral("在售 (\\d+) / (\\d+) 套"));
    const QRegularExpressionMatch was = counts.match(before);
    ASSERT_TRUE(was.hasMatch()) << before.toStdString();

    // The subscription form of that room, as the room page hands it over, sent to be paid offline.
    const Value room =
        call(QStringLiteral("user/payhouse/payadd"), Value::dictionary({{"rid", chosen["rid"].description()}}))["data"];
    // The form takes names and ids from the chosen row and the amounts from the server's reply, so
    // that what is submitted agrees with the room stored there. The floor is a fixed label, as the
    // query does not read it.
    Value purchase = Value::dictionary({{"HouseName", room["title"]},
                                        {"BuildingName", chosen["building"].description() + QStringLiteral("栋")},
                                        {"UnitName", chosen["unit"].description() + QStringLiteral("单元")},
                                        {"FloorName", QStringLiteral("3层")},
                                        {"RoomNumber", chosen["number"].description() + QStringLiteral("号")},
                                        {"rid", chosen["rid"].description()},
                                        {"hid", chosen["hid"].description()},
                                        {"htype", 1},
                                        {"area", room["buildarea"]}});
    for (const char* key : {"allfund", "mortgage", "buildarea", "totalprice"})
        purchase.set(QString::fromLatin1(key), room[key]);
    auto form = std::make_shared<ChooseRoompurchaseVC>();
    form->setPurchaseData(purchase);
    form->setRoomDetailData(room);
    push(form);
    // The name as the desktop's input method brings it; the numbers through the keys.
    form->nameField->setText(QStringLiteral("张伟"));
    for (const auto& [field, text] : {std::pair{form->numberField, QStringLiteral("11010519491231002X")},
                                      std::pair{form->phoneField, QStringLiteral("13800138000")}}) {
        // Typed keys add to what a field holds, so any text already there is cleared first.
        field->setText(QString());
        kt::typeText(field, text);
    }
    form->addressField->setText(QStringLiteral("成都市武侯区天府大道北段1700号"));
    // The way of paying is chosen before the form is sent, which is why the offline result page is
    // expected next.
    ASSERT_TRUE(kt::tap(form->btn_offline));
    ASSERT_TRUE(kt::tap(form->submitBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<RoomOfflinePayVC>() != nullptr; }));

    // Still covered, the plan has its page again, with the room counted.
    const QString expected = QStringLiteral("在售 %1 / %2 套").arg(was.captured(1).toInt() - 1).arg(was.captured(2));
    // The plan is not on top yet, so a match here proves that the reload did not wait for the
    // screen to reappear. The loading check comes first, and the script is not run while it fails.
    ASSERT_TRUE(kt::pumpUntil(
        [&] { return !plan->floorWebView->isLoading() && saleText(plan->floorWebView, bid) == expected; }));
    navigation->popToViewController(plan.get(), true);
    ASSERT_TRUE(kt::pumpUntil([&] { return isTop(plan.get()); }));
    // Read again after the return, to show that coming back neither restores the old count nor
    // lowers it a second time.
    EXPECT_EQ(saleText(plan->floorWebView, bid), expected);
    ASSERT_TRUE(webPainted(plan->floorWebView));
    kt::screenshot(window.get(), "sand_map_after_booking");
}

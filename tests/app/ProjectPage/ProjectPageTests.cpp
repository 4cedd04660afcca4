// The project page against the sample server, through taps: opened from the residential list,
// every section of a rich project and the hidden ones of a sparse project and a shop, the map
// without a usable point, the offer countdown, favourites signed out and in, the compare list,
// and what a failing server leaves on screen.
#include "ProjectPageTestSupport.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "House/ProjectCompare/BuildingListViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectCompare/HousingContrastViewController.h"
#include "House/ScreenHouesViewController.h"
#include "House/ProjectPage/UIChartWebViewCell.h"
#include "House/ProjectPage/UIHouseDetailCells.h"
#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"
#include "Map/SurroundViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/Clock.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Image.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/MapView.h"
#include "kit/ui/TextMeasurer.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using kit::Value;
using namespace projectpage;

TEST_F(ProjectPage, ListRowOpensThePageWithItsSummary)
{
    auto list = std::make_shared<ScreenHouesViewController>();
    list->setIspoop(1);
    push(list);
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    ASSERT_TRUE(busyOverlayGone());
    // Read before the tap, so that what the page holds and what it asks the server for can be
    // compared with the row as the list had it.
    const Value row = list->houseArrays().at(1);
    ASSERT_TRUE(tapRow(list->mainTable, 1));
    kt::settle();
    auto* page = top<HouseDetailViewController>(navigation);
    ASSERT_TRUE(page);
    ASSERT_TRUE(loaded(page));
    EXPECT_EQ(page->buildingDic(), row);
    const Value show = server().lastRequest("newhouse/show")["params"];
    EXPECT_EQ(show["hid"].toString(), row["hid"].toString());
    EXPECT_EQ(show["htype"].toString(), "1");
    EXPECT_EQ(server().lastRequest("newhouse/baseinfo")["params"]["hid"].toString(), row["hid"].toString());
    auto* base = cellAt<UIHouseDetailBaseCell>(page, 0);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->nameLabel->text(), row["name"].toString());
    EXPECT_TRUE(busyOverlayGone());
}

TEST_F(ProjectPage, RichProjectShowsEverySection)
{
    // Earlier records are dropped so that the housedetails_dongtai event looked for further down
    // can only come from this page.
    kit::Analytics::clearRecords();
    const QString hid = findProject(1, rich);
    ASSERT_FALSE(hid.isEmpty()) << "the seed has a project with every section";
    // Fetched apart from the page's own request, so that the labels are compared with the server's
    // data and not with the page's copy of it.
    const Value d = detailOf(hid, 1);
    auto page = open(hid, 1);
    ASSERT_TRUE(loaded(page.get()));
    // Rows by section index. Section 6 has one row for each comment, so its count comes from the
    // reply, and section 11 stays empty even for a project that has everything else.
    const int expected[] = {1, 2, 1, 1, 1, 1, static_cast<int>(d["comment"].count()), 1, 1, 2, 1, 0};
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(rowsOf(page.get(), s), expected[s]) << "section " << s;

    // cellAt scrolls the row into view and lays the table out before asking for its cell. Its cast
    // gives null for a cell of another type, so the pointer is asserted before use.
    auto* base = cellAt<UIHouseDetailBaseCell>(page.get(), 0);
    ASSERT_TRUE(base);
    EXPECT_EQ(base->nameLabel->text(), d["title"].toString());
    EXPECT_EQ(base->startSellingLabel->text(), d["openingtime"].toString());
    EXPECT_FALSE(base->compareBtn->isHidden());
    // The title is the current picture over the number of pictures, so a project with five
    // pictures starts at "1/5".
    EXPECT_EQ(page->picNumBtn()->currentTitle(), QStringLiteral("1/%1").arg(page->pictures().size()));

    // Opened, the facts of the basic information show; closed again by the arrow.
    ASSERT_TRUE(kt::tap(base->expandBtn));
    // Row 1 of section 0 exists only while the facts are open. The tap above takes the section
    // from one row to two, and the arrow at the end of this part takes it back to one.
    auto* more = cellAt<UIHouseDetailMoreCell>(page.get(), 0, 1);
    ASSERT_TRUE(more);
    EXPECT_EQ(more->value1Label->text(), "物业类型:");
    EXPECT_EQ(more->quyuLabel->text(), page->houseBase()["htype"].toString());
    EXPECT_EQ(more->carLabel->text(), QStringLiteral("共%1个").arg(page->houseBase()["parkingnum"].intValue()));
    // The pre-sale licence is its scan, loaded whole from the server's root and the reply's path,
    // in the proportions of its placeholder, above the arrow.
    const QString licence = page->houseBase()["prelicense"].toString();
    EXPECT_TRUE(licence.startsWith("/upload/licence/") && licence.endsWith(".jpg")) << licence.toStdString();
    // The server's root ends in a slash and the licence's path begins with one. The last character
    // is cut off the root so that the joined address has a single slash between them.
    QString root = ApiServerRoot();
    root.chop(1);
    EXPECT_EQ(kit::imageURL(more->cardImage).toString(), root + licence);
    EXPECT_TRUE(more->cardImage->isVisible());
    EXPECT_DOUBLE_EQ(more->cardImage->frame().width(), 2 * more->cardImage->frame().height());
    EXPECT_LT(more->cardImage->frame().bottom(), more->arrowBtn->frame().top());
    EXPECT_LE(more->arrowBtn->frame().bottom(), more->frame().height());
    // The placeholder's size is how the arrival is noticed: the view shows the placeholder first,
    // and the wait ends when the size of its image changes. This works only while the scan in the
    // seed has another size than the placeholder, though both are twice as wide as high.
    const QSizeF placeholder = kit::Image::named(QStringLiteral("default_img_640x320")).size();
    ASSERT_TRUE(kt::pumpUntil([&] { return more->cardImage->image().size() != placeholder; }))
        << "the licence's picture arrives";
    EXPECT_DOUBLE_EQ(more->cardImage->image().size().width(), 2 * more->cardImage->image().size().height());
    // Scrolling to the bottom of the facts row moves the table far enough for a header that stuck
    // to the top to end up over the text of row 0.
    page->detailTable()->scrollToRowAtIndexPath(kit::IndexPath::forRow(1, 0), kit::TableView::ScrollPosition::Bottom,
                                                false);
    page->detailTable()->layoutIfNeeded();
    // The photo scrolls away with the text under it: it never lies over the name and price.
    ASSERT_GT(page->detailTable()->contentOffset().y(), 0);
    const kit::View* photo = page->detailTable()->headerViewForSection(0);
    // With no header view there is nothing that could cover the text, so the positions are
    // compared only when one exists.
    if (photo) {
        EXPECT_LE(photo->frame().bottom(), page->detailTable()->rectForRowAtIndexPath({0, 0}).top());
    }
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "project_page_facts");
    ASSERT_TRUE(kt::tap(more->arrowBtn));
    EXPECT_EQ(rowsOf(page.get(), 0), 1);

    auto* queueCell = page->detailTable()->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 2));
    (void)queueCell;
    auto* scroller = cellAt<UIHouseDetailScrollViewCell>(page.get(), 3);
    ASSERT_TRUE(scroller);
    // The reply holds groups of house types, each with its own data list, and the strip puts the
    // tiles of all groups side by side, 138 wide each. Groups of two and three plans make five
    // tiles and a content width of 690.
    int tiles = 0;
    for (const Value& group : d["housetype"].elements())
        tiles += static_cast<int>(group["data"].count());
    EXPECT_DOUBLE_EQ(scroller->scrollView->contentSize().width(), tiles * 138.0);
    // Each tile shows its whole plan, heading and all: nothing of the picture is cut off.
    ASSERT_TRUE(picturesShown());
    int plans = 0;
    // Subviews without an image view are passed over as not being tiles. The count compared after
    // the loop makes sure that no real tile was skipped this way.
    for (kit::View* tile : scroller->scrollView->subviews()) {
        auto* plan = tile->findChild<kit::ImageView*>();
        if (!plan)
            continue;
        ++plans;
        // placement gives the rectangle the picture is drawn in for the view's bounds and content
        // mode. A mode that fills the view by cropping would give a rectangle larger than the
        // bounds. The half point on each side allows for rounding.
        const QRectF drawn = kit::ImageView::placement(plan->image().size(), plan->bounds(), plan->contentMode());
        EXPECT_TRUE(plan->bounds().adjusted(-0.5, -0.5, 0.5, 0.5).contains(drawn)) << drawn.width() << " wide";
    }
    EXPECT_EQ(plans, tiles);

    auto* map = cellAt<UIHouseDetailMapCell>(page.get(), 7);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->addressLabel->text(), d["address"].toString());
    // The pin and the enabled navigation button both depend on the point, so the test stops here
    // if the coordinate in the reply was not understood.
    ASSERT_TRUE(page->coordinate().has_value());
    EXPECT_EQ(page->mapView()->annotations().size(), 1u);
    EXPECT_TRUE(map->gpsBtn->isEnabled());
    // The server's tiles around the project cover the map's squares.
    EXPECT_TRUE(kt::pumpUntil([&] { return page->mapView()->tilesLoaded(); }));

    auto* chart = cellAt<UIChartWebViewCell>(page.get(), 8);
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->priceLabel->text(), d["averageprive"].description() + "元平");
    EXPECT_EQ(chart->stateLabel->text(), UIChartWebViewCell::stateText(d["averagepricechats"]));
    // The chart is drawn by a script inside its web view, after the cell already exists, so this
    // is waited for and not checked at once.
    EXPECT_TRUE(kt::pumpUntil([&] { return page->chartDrawn(); }));

    auto* dynamic = cellAt<UIHouseDetailDynamicCell>(page.get(), 9);
    ASSERT_TRUE(dynamic);
    EXPECT_EQ(dynamic->titleLabel->text(), d["stnew"]["title"].toString());
    // Nothing in the news section has been tapped up to here, so showing the section is enough to
    // have recorded the event.
    const auto events = kit::Analytics::eventIds();
    EXPECT_NE(std::find(events.begin(), events.end(), "housedetails_dongtai"), events.end());

    auto* same = cellAt<UIHouseDetailScrollViewCell>(page.get(), 10);
    ASSERT_TRUE(same);
    // Each neighbouring project takes 202 of the strip's width, so four of them make 808.
    EXPECT_DOUBLE_EQ(same->scrollView->contentSize().width(), d["equalhouse"].count() * 202.0);

    // The site plan loads once the chart is drawn (its address is set before its load begins).
    EXPECT_TRUE(kt::pumpUntil([&] { return page->sitePlanLoaded(); }));

    // The page scrolled through all its sections.
    kit::TableView* table = page->detailTable();
    table->setContentOffset(QPointF(0, 0));
    table->layoutIfNeeded();
    ASSERT_TRUE(picturesShown());
    int shot = 0;
    // Each step is the table's height less 40, so neighbouring pictures overlap and no row is lost
    // at an edge. The offset is held to the furthest the table can scroll: with a table 460 high
    // and a limit of 1000, the pictures are taken at 0, 420, 840 and 1000. The limit is read anew
    // in each round, and the loop is left only after the picture at the limit has been taken.
    for (double y = 0;; y += table->frame().height() - 40) {
        const double top = std::min(y, table->maximumContentOffset().y());
        table->setContentOffset(QPointF(0, top));
        table->layoutIfNeeded();
        kt::settle();
        picturesShown();
        // The two web views, when in view, are painted before the picture is taken, and the map
        // has its tiles.
        auto inView = [](kit::View* view) {
            // A null target converts the rectangle to window coordinates, and the band compared
            // runs from y = 64 to 524. Views outside it are not waited for, because a view out of
            // sight may not be painted at all and the wait would run out.
            return view->isVisible() &&
                view->convertRectToView(view->bounds(), nullptr).intersects(QRectF(0, 64, 320, 460));
        };
        // Both web views exist because the project is a rich one. Without a chart section
        // chartWebView() is null, and inView uses its argument without checking it.
        for (kit::View* web :
             {static_cast<kit::View*>(page->profileWebView()), static_cast<kit::View*>(page->chartWebView())}) {
            if (inView(web)) {
                EXPECT_TRUE(kt::pumpUntil([&] { return painted(web); }));
            }
        }
        if (inView(page->mapView())) {
            EXPECT_TRUE(kt::pumpUntil([&] { return page->mapView()->tilesLoaded(); }));
        }
        kt::screenshot(window.get(), QStringLiteral("project_page_rich_%1").arg(++shot));
        if (top >= table->maximumContentOffset().y())
            break;
    }
    // Guards the loop itself: a table that did not grow with its sections would leave after a
    // picture or two and still pass the checks inside.
    EXPECT_GE(shot, 4);
}

TEST_F(ProjectPage, SparseProjectAndShopHideTheirOptionalSections)
{
    // The seed's sparse project: every optional section null or empty, and no coordinate at all.
    const QString sparse = findProject(1, [](const Value& d) {
        // contains() tells a missing coordinate from one that is present and null. The null case
        // has a test of its own below.
        return d["newfavorable"].isNull() && d["housetype"].isNull() && d["comment"].count() == 0 &&
            !d.contains("coordinate");
    });
    ASSERT_FALSE(sparse.isEmpty());
    auto page = open(sparse, 1);
    ASSERT_TRUE(loaded(page.get()));
    // Four rows are left: the summary, the map, and one row each for ratings and comments. Those
    // two stay although they are empty, because their row holds the invitation to write the first
    // one.
    const int expected[] = {1, 0, 0, 0, 0, 1, 1, 1, 0, 0, 0, 0};
    for (int s = 0; s < 12; ++s)
        EXPECT_EQ(rowsOf(page.get(), s), expected[s]) << "section " << s;
    // Asked for as the plain cell class, since the empty-text row shows its words in the standard
    // text label and has no rating controls.
    auto* noRating = cellAt<kit::TableViewCell>(page.get(), 5);
    ASSERT_TRUE(noRating);
    EXPECT_EQ(noRating->textLabel()->text(), "当前没有评分，去评个分吧！");
    auto* noComment = cellAt<kit::TableViewCell>(page.get(), 6);
    ASSERT_TRUE(noComment);
    EXPECT_EQ(noComment->textLabel()->text(), "当前没有评论，去评论吧！");
    EXPECT_EQ(page->picNumBtn()->currentTitle(), "暂无图片");
    EXPECT_EQ(page->chartWebView(), nullptr);
    // No point: no pin, no navigation, no surroundings.
    EXPECT_FALSE(page->coordinate().has_value());
    EXPECT_TRUE(page->mapView()->annotations().empty());
    auto* map = cellAt<UIHouseDetailMapCell>(page.get(), 7);
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->gpsBtn->isEnabled());
    // The tap does reach the row, which is asserted, and the page gets time to react. Only then
    // does finding the same page on top show that no surroundings screen was opened.
    ASSERT_TRUE(tapRow(page->detailTable(), 0, 7));
    kt::settle();
    EXPECT_EQ(top<HouseDetailViewController>(navigation), page.get());
    page->detailTable()->setContentOffset(QPointF(0, 0));
    kt::settle();
    picturesShown();
    kt::screenshot(window.get(), "project_page_sparse");
    navigation->popViewControllerAnimated(false);

    // A shop: no site plan, ratings or comments, three buttons in its bar, no compare button.
    const QString shopHid = findProject(2, [](const Value& d) { return d.isDictionary(); });
    ASSERT_FALSE(shopHid.isEmpty());
    auto shop = open(shopHid, 2);
    ASSERT_TRUE(loaded(shop.get()));
    // These sections are empty because of the kind: for htype 2 they have no rows whatever the
    // reply contains, so any shop of the seed will do here.
    for (int s : {4, 5, 6})
        EXPECT_EQ(rowsOf(shop.get(), s), 0) << s;
    auto* base = cellAt<UIHouseDetailBaseCell>(shop.get(), 0);
    ASSERT_TRUE(base);
    EXPECT_TRUE(base->compareBtn->isHidden());
    EXPECT_EQ(base->value1Label->text(), "开间面积:");
    // On a residential page the compare button is at index 1 and the sales office at 3. A shop has
    // no compare button, so the sales office moves up to 2 and nothing is left at 3.
    EXPECT_EQ(shop->bottomButton(2)->currentTitle(), "售楼处");
    EXPECT_EQ(shop->bottomButton(3), nullptr);
    shop->detailTable()->setContentOffset(QPointF(0, 0));
    kt::settle();
    picturesShown();
    kt::screenshot(window.get(), "project_page_shop");
}

TEST_F(ProjectPage, NullCoordinateLeavesTheMapWithoutAPoint)
{
    // Here the key is present with a null value, where the sparse project has no such key. Both
    // must end as a page without a point.
    const QString hid =
        findProject(1, [](const Value& d) { return d.contains("coordinate") && d["coordinate"].isNull(); });
    ASSERT_FALSE(hid.isEmpty());
    auto page = open(hid, 1);
    ASSERT_TRUE(loaded(page.get()));
    EXPECT_FALSE(page->coordinate().has_value());
    EXPECT_TRUE(page->mapView()->annotations().empty());
    auto* map = cellAt<UIHouseDetailMapCell>(page.get(), 7);
    ASSERT_TRUE(map);
    EXPECT_FALSE(map->gpsBtn->isEnabled());
    // Called directly because a disabled button would not pass a tap on. The method has to refuse
    // by itself when there is no point, and the list of opened addresses was emptied in SetUp.
    page->gps(map->gpsBtn);
    EXPECT_TRUE(kit::UrlOpener::opened().empty());
}

TEST_F(ProjectPage, OfferCountdownTicksOnTheClockAndStopsAtZero)
{
    const QString hid = findProject(1, [](const Value& d) {
        return d["newfavorable"]["ftype"].intValue() == 4 || d["rownumber"]["rtype"].intValue() == 2;
    });
    ASSERT_FALSE(hid.isEmpty()) << "the seed has a flash sale or a queue still to come";
    const Value d = detailOf(hid, 1);
    // A project can match by its offer, by its queue or by both. The offer is taken first, and
    // this flag then picks the section (1 or 2), the expected cell type (0 or 1) and the part of
    // the reply that holds the time left.
    const bool offer = d["newfavorable"]["ftype"].intValue() == 4;
    auto page = open(hid, 1);
    ASSERT_TRUE(loaded(page.get()));
    // From here on only the test moves the time.
    kt::VirtualClock clock(kit::Clock::now());
    auto* cell = cellAt<UIHouseDetailPreferentialCell>(page.get(), offer ? 1 : 2);
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isCounting());
    EXPECT_EQ(cell->type(), offer ? 0 : 1);
    const QString first = cell->secondLabel->text();
    clock.advance(1);
    // Only a change is checked, not a value, because some real time passed between the server's
    // reply and the start of the virtual clock.
    EXPECT_NE(cell->secondLabel->text(), first);
    // The time left comes from the reply fetched before the page was opened. One second has
    // already been used, and five more are added on top, so the clock ends well past the target
    // and the boxes must hold at zero.
    const qint64 left = (offer ? d["newfavorable"] : d["rownumber"])["surplustime"].integerValue();
    clock.advance(static_cast<double>(left) + 5);
    EXPECT_EQ(cell->hourLabel->text() + cell->minuteLabel->text() + cell->secondLabel->text(), "000000");
    EXPECT_FALSE(cell->isCounting());

    // A tap on a queue still to come only says so.
    if (!offer) {
        ASSERT_TRUE(tapRow(page->detailTable(), 0, 2));
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "排号暂未开始"));
    }
}

TEST_F(ProjectPage, FavouriteSignedOutSignsInThenAddsAndCancels)
{
    // The test begins by adding, so it needs a project that is not a favourite yet. On one that
    // is, the first signed-in tap would cancel.
    const QString hid = findProject(1, [](const Value& d) { return !d["iscollect"].boolValue(); });
    ASSERT_FALSE(hid.isEmpty());
    auto page = open(hid, 1);
    ASSERT_TRUE(loaded(page.get()));
    // This pointer is used to the end of the test, so it relies on the page keeping the same
    // button through the reload after signing in.
    kit::Button* favourite = page->attentionBtn();
    ASSERT_TRUE(kt::tap(favourite));
    kt::settle();
    auto* login = top<LoginViewController>(navigation);
    ASSERT_TRUE(login) << "signing in comes first";
    EXPECT_EQ(login->fromFlag(), Screens::SignInThen::ResumeOpener);
    // The cast gives the address of the page's loginViewDelegate part, which can differ from the
    // address of the page object when a class has several bases.
    EXPECT_EQ(login->delegate().get(), static_cast<loginViewDelegate*>(page.get()));

    // Signed in on that screen, which closes: the page loads again, as the signed-in user.
    const Value account = server().call("app/v1/user/login",
                                        Value::dictionary({{"username", "demo"},
                                                           {"password", DataTypeManipulation::myThreedMD5("123456")},
                                                           {"i", 123456},
                                                           {"k", ClientKey()}}));
    ASSERT_TRUE(account["result"].boolValue());
    // Nothing is typed on the login screen: the server's reply is stored here in its place. This
    // has to happen before the screen is popped, because the page loads again on its return and
    // must then find the user's name.
    storeSignedIn("demo", DataTypeManipulation::myThreedMD5("123456"), account["data"]);
    UserDefaults::writeUserDefaultObjectValue(account["usercod"], UserDefaultKey::usercod);
    // Counted before the pop, so that the reload shows as an increase. Looking at the last request
    // alone could find the one from the first load.
    const int shows = requestCount("newhouse/show");
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("newhouse/show") > shows; }));
    EXPECT_EQ(server().lastRequest("newhouse/show")["params"]["username"].toString(), "demo");
    EXPECT_EQ(requestCount("collect/add"), 0) << "the tap is not repeated for the user";

    ASSERT_TRUE(busyOverlayGone());
    // Refused: an error, and nothing changes.
    server().injectFault("app/v1/collect/add", Fault::ResultFalse, 1, 0, "收藏失败");
    // The injected refusal is used up by one request, so the same tap succeeds further down
    // without the fault being removed.
    ASSERT_TRUE(kt::tap(favourite));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "收藏失败"));
    // The flag and the button's look are checked separately, since a page that marks the button
    // before the server agrees could leave the two at odds.
    EXPECT_FALSE(page->isCollect());
    EXPECT_FALSE(favourite->isSelected());

    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(favourite));
    ASSERT_TRUE(kt::pumpUntil([&] { return page->isCollect(); }));
    EXPECT_TRUE(favourite->isSelected());
    EXPECT_EQ(server().lastRequest("collect/add")["params"]["id"].toString(), hid);
    EXPECT_EQ(server().lastRequest("collect/add")["params"]["type"].toString(), "1");

    // A refused cancel keeps the favourite.
    server().injectFault("app/v1/collect/cancel", Fault::ResultFalse, 1, 0, "取消失败");
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(favourite));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "取消失败"));
    EXPECT_TRUE(page->isCollect());
    EXPECT_TRUE(favourite->isSelected());

    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(favourite));
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->isCollect(); }));
    EXPECT_FALSE(favourite->isSelected());
}

TEST_F(ProjectPage, CompareListAddsOnceAndCounts)
{
    const QString hid = findProject(1, [](const Value& d) { return d.isDictionary(); });
    // Takes the place of a list's row: the page is opened with it as if from a list, and the entry
    // saved for comparison is checked against its hid and name.
    const Value summary = Value::dictionary({{"hid", hid}, {"name", "锦城苑"}, {"htype", 1}, {"price", "均价/12000"}});
    auto page = open(hid, 1, summary);
    ASSERT_TRUE(loaded(page.get()));
    EXPECT_TRUE(page->contrastLabel()->isHidden());
    auto* base = cellAt<UIHouseDetailBaseCell>(page.get(), 0);
    ASSERT_TRUE(base);
    ASSERT_TRUE(kt::tap(base->compareBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "成功添加"));
    EXPECT_EQ(page->contrastLabel()->text(), "1");
    const Value rows = houselist::contrastList();
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(rows.at(0)["hid"].toString(), hid);
    EXPECT_EQ(rows.at(0)["name"].toString(), "锦城苑");

    // Emptied so that only a message from the second tap can satisfy the next check.
    kit::StatusHUD::clearHistory();
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(base->compareBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "已添加"));
    EXPECT_EQ(houselist::contrastList().count(), 1);

    // The bar's compare button opens the comparison of this project, which opens its chooser.
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(page->bottomButton(1)));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<BuildingListViewController>(navigation) != nullptr; }));
    // One tap leads to two screens, the comparison and its chooser on top of it, so the comparison
    // is searched for in the navigation stack and not taken from the top.
    HousingContrastViewController* comparison = nullptr;
    for (const auto& screen : navigation->viewControllers())
        if (auto* c = dynamic_cast<HousingContrastViewController*>(screen.get()))
            comparison = c;
    ASSERT_TRUE(comparison);
    EXPECT_EQ(comparison->hid(), hid);
    EXPECT_EQ(comparison->flag(), 1);

    // A project page opened later shows the list's length once the store has answered.
    auto again = open(hid, 1, summary);
    // The page was not waited for after opening, so its label may not exist yet. The pointer is
    // therefore tested before the label is asked whether it is hidden.
    ASSERT_TRUE(kt::pumpUntil([&] { return again->contrastLabel() && !again->contrastLabel()->isHidden(); }));
    EXPECT_EQ(again->contrastLabel()->text(), "1");

    // A second project listed on a screen above: back on the page, the badge counts both.
    const QString other =
        findProject(1, [&](const Value& d) { return d.isDictionary() && d["hid"].toString() != hid; });
    ASSERT_FALSE(other.isEmpty());
    auto second = open(other, 1, Value::dictionary({{"hid", other}, {"htype", 1}}));
    ASSERT_TRUE(loaded(second.get()));
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(cellAt<UIHouseDetailBaseCell>(second.get(), 0)->compareBtn));
    // The second project must be in the stored list before the stack is popped. Otherwise the page
    // below could read the list on its return while it still holds one entry.
    ASSERT_TRUE(kt::pumpUntil([] { return houselist::contrastList().count() == 2; }));
    navigation->popToViewController(again.get(), false);
    kt::settle();
    ASSERT_TRUE(kt::pumpUntil([&] { return again->contrastLabel()->text() == "2"; }));
    EXPECT_FALSE(again->contrastLabel()->isHidden());
}

TEST_F(ProjectPage, SalesOfficeCallDialsTheNumberWithItsExtension)
{
    const QString hid = findProject(1, [](const Value& d) { return d["phone"].toString().contains("转"); });
    ASSERT_FALSE(hid.isEmpty());
    const Value d = detailOf(hid, 1);
    auto page = open(hid, 1);
    ASSERT_TRUE(loaded(page.get()));
    ASSERT_TRUE(kt::tap(page->bottomButton(3)));
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    kit::Alert* alert = kit::Alert::visibleAlerts().front();
    EXPECT_EQ(alert->message(), d["phone"].toString());
    ASSERT_TRUE(kt::tap(alert->buttonAtIndex(1)));
    ASSERT_EQ(kit::UrlOpener::opened().size(), 1u);
    // Builds the number to dial from the text shown: the word for an extension becomes a comma, a
    // pause in dialling, and then spaces go. "400-800 转 12" becomes "400-800 , 12" and then
    // "400-800,12".
    QString expected = d["phone"].toString();
    expected.replace("转", ",");
    expected.remove(' ');
    EXPECT_EQ(kit::UrlOpener::opened().front().toString(), "tel:" + expected);
}

TEST_F(ProjectPage, FailingDetailShowsTheTextAndKeepsThePage)
{
    const QString hid = findProject(1, [](const Value& d) { return d.isDictionary(); });
    struct Case {
        const char* name;
        Fault fault;
        QString text;  // a refusal says the server's words, anything else the page's own
    };
    // The same refusal text is injected in all three cases, but only a well-formed reply with a
    // false result may show it. For an unreadable body or a bad status the page's own text is
    // expected.
    for (const Case& c : {Case{"result false", Fault::ResultFalse, "楼盘已下架"},
                          Case{"not json", Fault::NotJson, HouseDetailViewController::kLoadFailureText},
                          Case{"bad status", Fault::Status500, HouseDetailViewController::kLoadFailureText}}) {
        SCOPED_TRACE(c.name);
        // Every round starts with a reset server and an empty message history, so that an error
        // left from the round before cannot pass for this one's.
        server().reset();
        kit::StatusHUD::clearHistory();
        server().injectFault("app/v1/newhouse/show", c.fault, 1, 12.0, "楼盘已下架");
        server().injectFault("app/v1/newhouse/baseinfo", c.fault);
        auto page = open(hid, 1);
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.text));
        EXPECT_TRUE(busyOverlayGone());
        EXPECT_FALSE(page->houseDetail().isDictionary());
        // Without a detail the map section still has its row while the optional offers section has
        // none, so the page keeps its basic shape.
        EXPECT_EQ(rowsOf(page.get(), 7), 1);
        EXPECT_EQ(rowsOf(page.get(), 1), 0);
        // Opened, the facts row shows its fallbacks.
        auto* base = cellAt<UIHouseDetailBaseCell>(page.get(), 0);
        ASSERT_TRUE(base);
        ASSERT_TRUE(kt::tap(base->expandBtn));
        auto* more = cellAt<UIHouseDetailMoreCell>(page.get(), 0, 1);
        ASSERT_TRUE(more);
        EXPECT_EQ(more->wuyeLabel->text(), "待定");
        EXPECT_EQ(more->wuyeMoneyLabel->text(), "待定");
        // No licence: the placeholder alone.
        EXPECT_EQ(more->cardImage->image().size(), kit::Image::named(QStringLiteral("default_img_640x320")).size());
        // Adding to the compare list before anything loaded adds no empty project.
        page->addCompare(base->compareBtn);
        // The page was opened without a summary and its detail failed, so it has neither source to
        // fill an entry from.
        EXPECT_EQ(houselist::contrastList().count(), 0);
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
}

TEST_F(ProjectPage, ServerDownOrTooSlowShowsTheText)
{
    // Looked up before the server's root is changed, and used by both cases below.
    const QString hid = findProject(1, [](const Value& d) { return d.isDictionary(); });
    {
        SCOPED_TRACE("down");
        setApiServerRoot("http://127.0.0.1:9/");
        auto page = open(hid, 1);
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, HouseDetailViewController::kLoadFailureText));
        EXPECT_EQ(rowsOf(page.get(), 0), 1);
        navigation->popViewControllerAnimated(false);
        kt::settle();
        // The checks above are EXPECTs, which do not leave the test when they fail, so the root is
        // put back in either case and the slow case reaches the sample server again.
        setApiServerRoot(server().root());
    }
    {
        SCOPED_TRACE("slow");
        kit::StatusHUD::clearHistory();
        server().injectFault("app/v1/newhouse/show", Fault::Delay, 1, 600.0);
        server().injectFault("app/v1/newhouse/baseinfo", Fault::Delay, 1, 600.0);
        // Held in an optional so that the short limits can be ended before the block closes, once
        // the page has sent its requests.
        std::optional<kt::ClientTimeouts> timeouts(std::in_place, kt::ClientTimeouts::Short);
        auto page = open(hid, 1);
        // baseinfo is counted because the search for a project already asks for newhouse/show but
        // not for this, and the page of the case before sent its requests to another root. The
        // count can therefore be compared with one exactly.
        ASSERT_TRUE(kt::pumpUntil([] { return requestCount("newhouse/baseinfo") == 1; }));
        timeouts.reset();
        // Expected although the short limits have been lifted by now, so a request has to keep the
        // limit it was started with.
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, HouseDetailViewController::kLoadFailureText));
        EXPECT_FALSE(page->houseDetail().isDictionary());
    }
}

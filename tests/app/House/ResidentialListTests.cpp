// The residential project list against the sample server: its first page, paging by pulling,
// the browsing history a tapped row writes, its search and map buttons, and what a failing
// server leaves on screen.
#include "ProjectRowTestSupport.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "House/FilterTabBar.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/QVPickerViewController.h"
#include "House/ScreenHouesViewController.h"
#include "House/SearchVC.h"
#include "Map/MapFindHouseViewController.h"
#include "kit/ui/Label.h"

#include <QImage>

#include <functional>

#include <gtest/gtest.h>

using kit::Value;
using Fault = kit::testing::SampleServer::Fault;
using namespace listtest;

namespace {

class ResidentialList : public ListScreenTest {
protected:
    std::shared_ptr<ScreenHouesViewController> open(int ispoop)
    {
        auto list = std::make_shared<ScreenHouesViewController>();
        list->setIspoop(ispoop);
        list->hidesBottomBarWhenPushed = true;
        push(list);
        EXPECT_TRUE(rowsArrive(list->mainTable, 10));
        EXPECT_TRUE(busyOverlayGone());
        return list;
    }

    static Value stored(const QString& key) { return UserDefaults::readUserDefaultObjectValueForKey(key); }

    // A street chosen in the filter panel, as a finger does it: the area tab, the district, the street.
    static void chooseStreet(ScreenHouesViewController* list, int district, int street)
    {
        ASSERT_TRUE(kt::tap(list->regionBtn));
        ASSERT_TRUE(districtsArrived(list->qvPickerViewCtrl()));
        ASSERT_TRUE(tapPanelRow(list->qvPickerViewCtrl()->districtsTable->tableView(), district + 1));
        ASSERT_TRUE(tapPanelRow(list->qvPickerViewCtrl()->streetsTable->tableView(), street + 1));
    }

    static bool tapPanelRow(kit::TableView* table, int row)
    {
        const auto path = kit::IndexPath::forRow(row, 0);
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        kit::TableViewCell* cell = table->cellForRowAtIndexPath(path);
        return cell && kt::tapAt(cell, QPointF(40, 22));
    }

    // The new residential projects the server lists for a business circle.
    static qint64 projectsIn(const QString& circle)
    {
        return server()
            .call("app/v1/newhouse/list",
                  Value::dictionary({{"htype", "1"},
                                     {"ispoop", "0"},
                                     {"areakey", circle},
                                     {"currentpage", 1},
                                     {"pagesize", 10},
                                     {"i", 123456},
                                     {"k", ClientKey()}}))["data"]["count"]
            .integerValue();
    }

    // The first street, or with `districtsToo` district ("不限" of its streets: street -1), whose
    // count of new residential projects `fits`; district -1 when none does.
    struct Place {
        int district = -1;
        int street = -1;
        qint64 count = 0;
    };
    static Place firstPlace(const std::function<bool(qint64)>& fits, bool districtsToo)
    {
        const auto& all = districts();
        for (int d = 0; d < all.size(); ++d) {
            for (int c = districtsToo ? -1 : 0; c < all[d].circles.size(); ++c) {
                const qint64 count = projectsIn(c < 0 ? all[d].areaid : all[d].circles[c].first);
                if (fits(count))
                    return {d, c, count};
            }
        }
        return {};
    }

    // Settled: no load under way and neither the header nor the footer spinning.
    static bool settled(ScreenHouesViewController* list)
    {
        return kt::pumpUntil([list] {
            return !list->isLoading() && !kit::RefreshHeader::of(list->mainTable)->isRefreshing() &&
                !kit::RefreshFooter::of(list->mainTable)->isRefreshing();
        });
    }
};

Value summary(int n)
{
    return Value::dictionary(
        {{"hid", QString::number(9000 + n)}, {"htype", 1}, {"name", QStringLiteral("楼盘%1").arg(n)}});
}

}  // namespace

TEST_F(ResidentialList, FirstPageOfEachKind)
{
    struct Case {
        int ispoop;
        QString event;
        QString flag;
        int mapKind;
    };
    for (const Case& c : {Case{1, "quvanapp_xinfang", "0", 0}, Case{2, "quvanapp_weifang", "1", 1}}) {
        SCOPED_TRACE(c.ispoop);
        server().reset();
        kit::Analytics::clearRecords();
        auto list = open(c.ispoop);
        const auto events = kit::Analytics::eventIds();
        EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end());

        const Value params = server().lastRequest("newhouse/list")["params"];
        EXPECT_EQ(params["ispoop"].toString(), c.flag);
        EXPECT_EQ(params["areakey"].toString(), "0");
        EXPECT_EQ(params["pricekey"].toString(), "");
        EXPECT_EQ(params["featurekey"].toString(), "");
        EXPECT_EQ(params["pagesize"].toString(), "10");
        EXPECT_EQ(params["currentpage"].toString(), "1");
        EXPECT_EQ(params["htype"].toString(), "1");
        EXPECT_EQ(stored(UserDefaultKey::BuildingDishScreening).toString(), "2");
        EXPECT_EQ(list->pageindex(), 1);
        for (const Value& row : list->houseArrays().elements())
            EXPECT_EQ(row["ispoop"].intValue(), c.ispoop - 1);

        // The map button opens the map search of the same kind.
        ASSERT_TRUE(list->mapButton());
        ASSERT_TRUE(kt::tap(list->mapButton()));
        kt::settle();
        auto* map = top<MapFindHouseViewController>(navigation);
        ASSERT_TRUE(map);
        EXPECT_EQ(map->isNew(), c.mapKind);
        navigation->popToRootViewControllerAnimated(false);
    }
}

TEST_F(ResidentialList, AnyOtherKindAsksForNewProjectsWithoutAMapButton)
{
    auto list = open(0);
    const auto events = kit::Analytics::eventIds();
    EXPECT_NE(std::find(events.begin(), events.end(), "quvanapp_weifang"), events.end());
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["ispoop"].toString(), "0");
    EXPECT_FALSE(list->mapButton());
    EXPECT_TRUE(list->navigationItem().rightBarButtonItems.empty());
    EXPECT_DOUBLE_EQ(list->searchField()->frame().width(), 320 - 50) << "65 points wider than beside the map button";
}

TEST_F(ResidentialList, PullingUpAppendsTheNextPagesAndPullingDownStartsAgain)
{
    auto list = open(1);
    const QString first = list->houseArrays().at(0)["hid"].toString();

    pullUp(list->mainTable);
    ASSERT_TRUE(rowsArrive(list->mainTable, 20));
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["currentpage"].toString(), "2");
    pullUp(list->mainTable);
    ASSERT_TRUE(rowsArrive(list->mainTable, 30));
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["currentpage"].toString(), "3");
    EXPECT_EQ(list->houseArrays().at(0)["hid"].toString(), first) << "pages are appended";

    pullDown(list->mainTable);
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["currentpage"].toString(), "1");
    EXPECT_EQ(list->houseArrays().at(0)["hid"].toString(), first);
    EXPECT_FALSE(kit::RefreshHeader::of(list->mainTable)->isRefreshing());
}

// After the last page the list offers no more: a page short of ten ends it and the footer goes; a
// full page 1 brings the footer back.
TEST_F(ResidentialList, AfterTheLastPageTheFooterGoes)
{
    // A district or a street with a second page short of ten.
    const auto [district, street, count] = firstPlace([](qint64 n) { return n > 10 && n < 20; }, true);
    ASSERT_GE(district, 0) << "a place with two pages of projects";

    auto list = open(1);
    kit::RefreshFooter* footer = kit::RefreshFooter::of(list->mainTable);
    EXPECT_FALSE(footer->isHidden());
    const int sent = requestCount("newhouse/list");
    chooseStreet(list.get(), district, street);
    waitForRequest("newhouse/list", sent + 1);
    ASSERT_TRUE(settled(list.get()));
    ASSERT_EQ(list->houseArrays().count(), 10);
    EXPECT_FALSE(footer->isHidden()) << "a full page may have more behind it";

    pullUp(list->mainTable);
    ASSERT_TRUE(rowsArrive(list->mainTable, static_cast<int>(count)));
    ASSERT_TRUE(settled(list.get()));
    EXPECT_TRUE(footer->isHidden()) << "no \"上拉加载更多\" under the last project";
    const int asked = requestCount("newhouse/list");
    pullUp(list->mainTable);
    ASSERT_TRUE(settled(list.get()));
    EXPECT_EQ(requestCount("newhouse/list"), asked) << "a pull past the end asks nothing";
    list->mainTable->setContentOffset(list->mainTable->maximumContentOffset());
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "residential_list_last_page");

    pullDown(list->mainTable);
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("newhouse/list") > asked; }));
    ASSERT_TRUE(settled(list.get()));
    EXPECT_EQ(list->houseArrays().count(), 10);
    EXPECT_FALSE(footer->isHidden()) << "page 1 again, and more behind it";
}

TEST_F(ResidentialList, TheWheelTurnedOnPastTheEndLoadsTheNextPage)
{
    auto list = open(1);
    kit::TableView* table = list->mainTable;
    // A mouse user turns the wheel down over the rows until the next page is asked for.
    for (int turn = 0; turn < 100 && requestCount("newhouse/list") < 2; ++turn) {
        kt::wheel(table, QPointF(160, table->frame().height() / 2), QPoint(0, -120));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(rowsArrive(table, 20));
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["currentpage"].toString(), "2");
    EXPECT_EQ(requestCount("newhouse/list"), 2) << "one page a pull";
}

TEST_F(ResidentialList, TappedRowOpensTheProjectAndBecomesTheNewestHistoryEntry)
{
    auto list = open(1);
    const Value row = list->houseArrays().at(2);
    ASSERT_TRUE(tapRow(list->mainTable, 2));
    kt::settle();
    auto* detail = top<HouseDetailViewController>(navigation);
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hid(), row["hid"].toString());
    EXPECT_EQ(detail->htype(), 1);
    EXPECT_EQ(detail->buildingDic(), row);
    EXPECT_EQ(historyHids(), QStringList{row["hid"].toString()});

    // Opened again after another project: it moves to the front and is listed once.
    navigation->popViewControllerAnimated(false);
    const Value other = list->houseArrays().at(0);
    ASSERT_TRUE(tapRow(list->mainTable, 0));
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(tapRow(list->mainTable, 2));
    EXPECT_EQ(historyHids(), (QStringList{row["hid"].toString(), other["hid"].toString()}));
}

TEST_F(ResidentialList, HistoryKeepsItsNewestTwenty)
{
    auto list = open(1);
    const QString tapped = list->houseArrays().at(0)["hid"].toString();
    struct Case {
        const char* name;
        int stored;  // entries before the tap
        bool tappedListed;  // the tapped project among them (not the oldest)
        int after;
    };
    const Case cases[] = {
        {"listed in a full history", 20, true, 20},
        {"new to a full history", 20, false, 20},
        {"a history grown past the limit", 23, false, 20},
        {"a short history", 5, false, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(HouseListSQ().path());
        HouseListSQ store;
        for (int n = c.stored - 1; n >= 0; --n) {
            Value entry = summary(n);
            if (c.tappedListed && n == 5)
                entry = list->houseArrays().at(0);
            store.saveHouseList(entry, HouseListSQ::HistoryList);
        }
        ASSERT_TRUE(tapRow(list->mainTable, 0));
        navigation->popViewControllerAnimated(false);
        const QStringList hids = historyHids();
        EXPECT_EQ(hids.size(), c.after);
        EXPECT_EQ(hids.value(0), tapped);
        EXPECT_EQ(hids.count(tapped), 1);
        if (c.stored >= 20) {
            EXPECT_EQ(hids.value(1), summary(0)["hid"].toString()) << "the newest stay";
        }
    }
}

TEST_F(ResidentialList, SearchBoxOpensTheSearchPageWhoseBoxTakesTheKeyboard)
{
    auto list = open(1);
    kit::Analytics::clearRecords();
    ASSERT_TRUE(kt::tap(list->searchField()));
    kt::settle();
    ASSERT_TRUE(top<SearchVC>(navigation));
    EXPECT_TRUE(top<SearchVC>(navigation)->hidesBottomBarWhenPushed);
    EXPECT_FALSE(list->searchField()->isFirstResponder());
    // The tap that opened the page is the one that asked for the keyboard: the page's box has it.
    ASSERT_TRUE(kt::pumpUntil([&] { return top<SearchVC>(navigation)->searchField()->isFirstResponder(); }));
    kt::typeText(top<SearchVC>(navigation)->searchField(), QStringLiteral("abc"));
    EXPECT_EQ(top<SearchVC>(navigation)->searchField()->text(), QStringLiteral("abc"));
    ASSERT_TRUE(kt::pumpUntil(
        [&] { return !top<SearchVC>(navigation)->hotButton(0)->titleForState(kit::Control::Normal).isEmpty(); }));
    kt::screenshot(window.get(), QStringLiteral("search_page_from_list"));
    const auto events = kit::Analytics::eventIds();
    EXPECT_NE(std::find(events.begin(), events.end(), "retrieve_search"), events.end());
}

TEST_F(ResidentialList, FailuresShowTheLayersTextAndKeepTheRows)
{
    auto list = open(1);
    const Value before = list->houseArrays().copy();
    struct Case {
        const char* name;
        Fault fault;
        QString text;
        bool pullUp;
    };
    const Case cases[] = {
        {"server error on a pull-down", Fault::Status500, "网络出错", false},
        {"refusal on a load-more", Fault::ResultFalse, "暂无更多楼盘", true},
        {"not JSON on a pull-down", Fault::NotJson, "数据异常", false},
        {"connection dropped on a load-more", Fault::CloseMidReply, "网络出错", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::StatusHUD::clearHistory();
        server().injectFault("newhouse/list", c.fault, 1, 0, "暂无更多楼盘");
        c.pullUp ? pullUp(list->mainTable) : pullDown(list->mainTable);
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.text));
        kt::pumpUntil([&] {
            return !list->loadHead() && !kit::RefreshHeader::of(list->mainTable)->isRefreshing() &&
                !kit::RefreshFooter::of(list->mainTable)->isRefreshing();
        });
        EXPECT_EQ(list->houseArrays(), before);
        EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 10);
        EXPECT_TRUE(tapRow(list->mainTable, 9)) << "the rows shown are still there to open";
        navigation->popToViewController(list.get(), false);
    }
    // A load-more that failed asks for the same page again.
    pullUp(list->mainTable);
    ASSERT_TRUE(rowsArrive(list->mainTable, 20));
    EXPECT_EQ(server().lastRequest("newhouse/list")["params"]["currentpage"].toString(), "2");
}

TEST_F(ResidentialList, SlowServerTimesOutAndKeepsTheRows)
{
    auto list = open(1);
    server().injectFault("newhouse/list", Fault::Delay, 1, 600.0);
    const int sent = requestCount("newhouse/list");
    {
        const kt::ClientTimeouts timeouts(kt::ClientTimeouts::Short);
        pullDown(list->mainTable);
        waitForRequest("newhouse/list", sent + 1);
    }
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "网络出错"));
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 10);
}

// A filter whose first page is empty empties the list; the rows of the filter chosen before it
// never come back, whether its reply came first, came last, or a pull-down followed.
TEST_F(ResidentialList, ShowsExactlyTheLastFirstPageOfTheCurrentFilter)
{
    struct Street {
        int district = -1;
        int index = -1;
        qint64 count = 0;
    };
    Street full;
    Street empty;
    const auto& all = districts();
    for (int d = 0; d < all.size(); ++d) {
        for (int c = 0; c < all[d].circles.size(); ++c) {
            const qint64 count = projectsIn(all[d].circles[c].first);
            if (count > 0 && count <= 10 && full.district < 0)
                full = {d, c, count};
            if (count == 0 && empty.district < 0)
                empty = {d, c, 0};
        }
    }
    ASSERT_GE(full.district, 0) << "a street with a short list";
    ASSERT_GE(empty.district, 0) << "a street without new residential projects";

    auto list = open(1);
    chooseStreet(list.get(), full.district, full.index);
    ASSERT_TRUE(settled(list.get()));
    ASSERT_EQ(list->mainTable->numberOfRowsInSection(0), full.count);
    const QString shown = list->houseArrays().at(0)["hid"].toString();

    // The empty street: the server says `result` true with no rows.
    const int sent = requestCount("newhouse/list");
    chooseStreet(list.get(), empty.district, empty.index);
    EXPECT_EQ(waitForRequest("newhouse/list", sent + 1)["params"]["areakey"].toString(),
              all[empty.district].circles[empty.index].first);
    ASSERT_TRUE(settled(list.get()));
    EXPECT_EQ(list->houseArrays().count(), 0);
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0);
    // It says so, as the search does when nothing matches its keyword.
    kit::Label* notice = list->pager().emptyNotice();
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->text(), kNoFilterMatchText);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(kt::pumpUntil([&] { return !list->qvPickerViewCtrl(); })) << "the panel is closed over it";
    // Once the refresh header has slid away, right under the filter tabs.
    EXPECT_TRUE(kt::pumpUntil([&] { return !list->mainTable->animationTarget(); }));
    EXPECT_EQ(notice->mapTo(window.get(), QPoint(0, 0)).y(), 112);
    EXPECT_TRUE(kt::blankBelow(list->mainTable, notice->frame().bottom())) << "no empty rows' separators";
    kt::screenshot(window.get(), "residential_list_empty_street");

    const int before = requestCount("newhouse/list");
    pullDown(list->mainTable);
    waitForRequest("newhouse/list", before + 1);
    ASSERT_TRUE(settled(list.get()));
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0) << "a pull-down asks again and still shows nothing";
    EXPECT_TRUE(list->pager().emptyNotice()) << "and still says so";

    // Back to the full street: its rows come at once, without a pull.
    chooseStreet(list.get(), full.district, full.index);
    ASSERT_TRUE(rowsArrive(list->mainTable, static_cast<int>(full.count)));
    EXPECT_EQ(list->houseArrays().at(0)["hid"].toString(), shown);
    EXPECT_FALSE(list->pager().emptyNotice());

    // Two choices in quick succession, the first answered last: only the second one's page shows.
    server().injectFault("newhouse/list", Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        const int asked = requestCount("newhouse/list");
        kit::RefreshHeader::of(list->mainTable)->beginRefreshing();
        waitForRequest("newhouse/list", asked + 1);
    }
    chooseStreet(list.get(), empty.district, empty.index);
    ASSERT_TRUE(settled(list.get()));
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0);
    // The delayed page of the street chosen before comes in the end, and is dropped.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pager().list().dropped() == 1; }));
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0);
    EXPECT_FALSE(kit::RefreshHeader::of(list->mainTable)->isRefreshing());
}

// A list scrolled far down, then filtered to a street with a few projects: its rows show from the
// top, even when the reply comes before the list has glided up to the refresh header.
TEST_F(ResidentialList, AFilterChosenFarDownShowsItsRowsFromTheTop)
{
    const auto [district, street, count] = firstPlace([](qint64 n) { return n > 0 && n <= 3; }, false);
    ASSERT_GE(district, 0) << "a street with one to three projects";

    auto list = open(1);
    pullUp(list->mainTable);
    ASSERT_TRUE(rowsArrive(list->mainTable, 20));
    ASSERT_TRUE(settled(list.get()));
    list->mainTable->setContentOffset(list->mainTable->maximumContentOffset());
    ASSERT_GT(list->mainTable->contentOffset().y(), 1000);

    // The glide to the header stands still: the reply always comes before it has moved.
    kt::VirtualClock clock;
    chooseStreet(list.get(), district, street);
    ASSERT_TRUE(rowsArrive(list->mainTable, static_cast<int>(count)));
    clock.advance(2);
    ASSERT_TRUE(settled(list.get()));
    EXPECT_DOUBLE_EQ(list->mainTable->contentOffset().y(), 0);
    list->mainTable->layoutIfNeeded();
    const auto visible = list->mainTable->indexPathsForVisibleRows();
    ASSERT_FALSE(visible.empty());
    EXPECT_EQ(visible.front(), kit::IndexPath::forRow(0, 0));
    EXPECT_TRUE(rowShows(list->mainTable, 0, list->houseArrays().at(0)));
    EXPECT_FALSE(list->pager().emptyNotice());
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "residential_list_filtered_after_scrolling");
}

TEST_F(ResidentialList, Screenshot)
{
    auto list = open(1);
    EXPECT_TRUE(rowShows(list->mainTable, 0, list->houseArrays().at(0)));
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "residential_list");
}

// A project name of a million characters in a reply of 2 MB: its row shows the name cut as a
// long name is, the rows still scroll, and back leaves the list.
TEST_F(ResidentialList, AMillionCharacterNameShowsCutAndBackLeaves)
{
    Value data = server().call("app/v1/newhouse/list",
                               Value::dictionary({{"htype", "1"},
                                                  {"ispoop", "1"},
                                                  {"currentpage", 1},
                                                  {"pagesize", 10},
                                                  {"i", 123456},
                                                  {"k", ClientKey()}}))["data"];
    const QString name(1'000'000, u'W');
    data["list"].at(0).set("name", name);
    server().injectReply("newhouse/list", Value::dictionary({{"result", true}, {"data", data}}), 1, 1'000'000);
    auto list = open(1);
    ASSERT_EQ(list->houseArrays().at(0)["name"].toString().size(), name.size());
    ASSERT_TRUE(rowShows(list->mainTable, 0, list->houseArrays().at(0)));

    // Drawn as a label showing only the name's first thousand characters is.
    const auto nameDrawn = [&] {
        auto* cell = qobject_cast<HouseCell*>(list->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
        if (!cell)
            return std::pair<QImage, QImage>();
        kit::Label start(cell->nameLab->frame());
        start.setFont(cell->nameLab->font());
        start.setTextColor(cell->nameLab->textColor());
        start.setNumberOfLines(cell->nameLab->numberOfLines());
        start.setLineBreakMode(cell->nameLab->lineBreakMode());
        start.setTextAlignment(cell->nameLab->textAlignment());
        start.setText(name.left(1000));
        return std::pair(cell->nameLab->renderToImage(), start.renderToImage());
    };
    const auto [shown, cut] = nameDrawn();
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown, cut);
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "residential_list_long_name");

    // Scrolled away and back, the row is laid out again.
    list->mainTable->scrollToRowAtIndexPath(kit::IndexPath::forRow(9, 0), kit::TableView::ScrollPosition::Bottom,
                                            false);
    list->mainTable->layoutIfNeeded();
    list->mainTable->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 0), kit::TableView::ScrollPosition::Top, false);
    list->mainTable->layoutIfNeeded();
    EXPECT_TRUE(rowShows(list->mainTable, 0, list->houseArrays().at(0)));
    EXPECT_EQ(nameDrawn().first, cut);

    auto back = std::dynamic_pointer_cast<CustomBarButtonItem>(list->navigationItem().leftBarButtonItem());
    ASSERT_TRUE(back);
    ASSERT_TRUE(kt::tap(back->buttonView()));
    EXPECT_TRUE(topBecomes<OpenerPage>());
}

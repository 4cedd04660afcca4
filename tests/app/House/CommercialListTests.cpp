// The commercial project list against the sample server (its request spells the page keys
// currentPage and pageSize): the office and shop tabs, paging, the
// filters it shares with the residential list, the browsing history it adds to only once, and
// the mended faults: rows dropped by a filter choice leave the table with them, choices still
// reach the list after it comes back from a pushed screen, and a failed load-more skips no page.
#include "ProjectRowTestSupport.h"
#include "House/CommercialHouse.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/QVPickerViewController.h"
#include "House/SearchVC.h"
#include "kit/foundation/NotificationCenter.h"

#include <gtest/gtest.h>

using kit::Value;
using Fault = kit::testing::SampleServer::Fault;
using namespace listtest;

namespace {

// Fixture for the commercial list. Tests open the list through open(), act on it by taps, pulls or
// posted choices, then read back what the server was last asked for through params().
class CommercialList : public ListScreenTest {
protected:
    // Returns once a first row is shown and the busy overlay is gone, so a test starts from a
    // finished load. That load is request number 1 in the counts used below. The list is given 2
    // here, yet its first request carries htype 3, because it opens on the office tab.
    std::shared_ptr<CommercialHouse> open()
    {
        auto list = std::make_shared<CommercialHouse>();
        list->setHtype(2);
        list->hidesBottomBarWhenPushed = true;
        push(list);
        EXPECT_TRUE(rowsAtLeast(list->mainTable, 1));
        EXPECT_TRUE(busyOverlayGone());
        return list;
    }
    // Reads the latest request at the moment of the call, so call it only after the expected
    // request has gone out, and call it again after each new one.
    static Value params() { return server().lastRequest("newhouse/list")["params"]; }
};

}  // namespace

TEST_F(CommercialList, OpensOnOfficesAndSwitchesToShops)
{
    auto list = open();
    Value p = params();
    EXPECT_EQ(p["htype"].toString(), "3");
    EXPECT_EQ(p["currentPage"].toString(), "1");
    EXPECT_EQ(p["pageSize"].toString(), "10");
    EXPECT_EQ(p["ispoop"].toString(), "0");
    EXPECT_EQ(p["areakey"].toString(), "0");
    // This stored "1" marks the commercial list as the last to send a screening request. The list
    // takes a posted choice as its own by this marker; a later test writes "2" to turn it away.
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::BuildingDishScreening).toString(), "1");
    for (const Value& row : list->houseArray().elements())
        EXPECT_EQ(row["htype"].intValue(), 3);
    EXPECT_DOUBLE_EQ(list->businessView->underline()->frame().x(), 0);
    EXPECT_EQ(list->featureType(), 3) << "the feature tags of the tab shown";

    ASSERT_TRUE(kt::tap(list->businessView->tab(1)));
    // Waits for the kind of the first row and not just for a row, since office rows may still be
    // there right after the tap. The count is tested first so that at(0) is not read from an empty
    // array.
    ASSERT_TRUE(kt::pumpUntil(
        [&] { return list->houseArray().count() > 0 && list->houseArray().at(0)["htype"].intValue() == 2; }));
    EXPECT_EQ(params()["htype"].toString(), "2");
    EXPECT_EQ(params()["currentPage"].toString(), "1");
    // Half of the 320-point width: the underline has moved under the second of two tabs.
    EXPECT_DOUBLE_EQ(list->businessView->underline()->frame().x(), 160);
    EXPECT_EQ(list->featureType(), 2);
    // The refresh the tab began is over, and the list has settled back under its header.
    EXPECT_TRUE(kt::pumpUntil([&] { return list->mainTable->contentOffset().y() >= 0; }));
    EXPECT_TRUE(rowShows(list->mainTable, 0, list->houseArray().at(0)));
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "commercial_list_shops");
}

TEST_F(CommercialList, PagesAppendAndAFailedLoadMoreSkipsNothing)
{
    auto list = open();
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    // The fault is set for one request, so the first pull fails and the next one is answered
    // normally.
    server().injectFault("newhouse/list", Fault::Status500, 1);
    pullUp(list->mainTable);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "请求超时"));
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 10) << "the rows stay";

    // Counted after the failure, so the wait below is for the second pull's request and cannot be
    // met by the failed one.
    const int before = requestCount("newhouse/list");
    pullUp(list->mainTable);
    waitForRequest("newhouse/list", before + 1);
    // The pages asked for run 1, 2 (failed), 2. Had the failure moved the page on, this would be
    // "3" and the second ten rows would never be shown.
    EXPECT_EQ(params()["currentPage"].toString(), "2") << "the page that failed is asked for again";
    ASSERT_TRUE(kt::pumpUntil([&] { return list->mainTable->numberOfRowsInSection(0) > 10; }));

    pullDown(list->mainTable);
    // Exactly ten rows again: page 1 replaces the longer list instead of being added to it.
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    EXPECT_EQ(params()["currentPage"].toString(), "1");
}

TEST_F(CommercialList, FailuresShowTheirTextAndKeepTheRows)
{
    auto list = open();
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    // A copy, so the comparison in the loop is against the rows as they were before the first
    // failure.
    const Value before = list->houseArray().copy();
    struct Case {
        const char* name;
        Fault fault;
        QString text;
    };
    // A refusal shows the text that came with the reply; a reply to another request and a broken
    // connection both show the timeout text.
    for (const Case& c : {Case{"refused", Fault::ResultFalse, "暂无楼盘"},
                          Case{"echo of another request", Fault::EchoMismatch, "请求超时"},
                          Case{"dropped", Fault::CloseMidReply, "请求超时"}}) {
        SCOPED_TRACE(c.name);
        // The last two cases expect the same text, so without clearing, the third could pass on
        // the message left by the second.
        kit::StatusHUD::clearHistory();
        server().injectFault("newhouse/list", c.fault, 1, 0, "暂无楼盘");
        pullDown(list->mainTable);
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.text));
        EXPECT_EQ(list->houseArray(), before);
        // Row 9 is the last of the ten, so this also shows that the array behind the table is
        // still full length.
        EXPECT_TRUE(tapRow(list->mainTable, 9)) << "every row shown can be opened";
        // Back to the list, so the next case pulls on a visible table.
        navigation->popToViewController(list.get(), false);
    }
}

TEST_F(CommercialList, FirstLoadThatTimesOutLeavesAnEmptyList)
{
    server().injectFault("newhouse/list", Fault::Delay, 1, 600.0);
    // Built by hand because open() expects at least one row, and here none arrives.
    auto list = std::make_shared<CommercialHouse>();
    {
        // The short limits hold only inside this block, so the request must be out before it ends.
        // They run out long before the delayed reply would come.
        const kt::ClientTimeouts timeouts(kt::ClientTimeouts::Short);
        push(list);
        waitForRequest("newhouse/list");
    }
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "请求超时"));
    EXPECT_TRUE(busyOverlayGone());
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0);
}

TEST_F(CommercialList, FiltersReachTheRequestAndDropTheOldRowsAtOnce)
{
    auto list = open();
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    ASSERT_TRUE(kt::tap(list->priceBtn));
    ASSERT_TRUE(list->qvPickerViewCtrl());
    // The panel starts at 155 here, against 112 on the residential list, and reaches the bottom of
    // the list's view.
    EXPECT_DOUBLE_EQ(list->qvPickerViewCtrl()->view()->frame().y(), 155);
    EXPECT_DOUBLE_EQ(list->qvPickerViewCtrl()->view()->frame().bottom(), list->view()->frame().height());

    // The choice arrives with the request for page 1 still out: no row of the old choice is
    // left to tap.
    server().injectFault("newhouse/list", Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    {
        // Keeps the client waiting while the reply is held back, so the checks below see the state
        // between the choice and its answer.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        // Row 0 is "不限", so row 6 is the sixth price band, "9千-1.1万", whose key is "9000-11000".
        ASSERT_TRUE(tapRow(list->qvPickerViewCtrl()->priceTable->tableView(), 6));
    }
    EXPECT_FALSE(list->qvPickerViewCtrl()) << "the choice closes the panel";
    EXPECT_EQ(list->mainTable->numberOfRowsInSection(0), 0);
    EXPECT_EQ(list->pricelanel->text(), "9千-1.1万");
    // The number counts list requests from the start of the test: opening was 1, this choice is 2.
    // The numbers below go up by one per choice, so an extra request would throw off the later
    // checks.
    Value p = waitForRequest("newhouse/list", 2)["params"];
    EXPECT_EQ(p["pricekey"].toString(), "9000-11000");
    EXPECT_EQ(p["currentPage"].toString(), "1");
    // Moves the server's clock on by the time the reply was held, which lets it go out.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::pumpUntil([&] { return !list->houseArray().isEmpty(); }));

    // The feature panel offers the tags of the tab shown; "不限" clears the price again.
    ASSERT_TRUE(kt::tap(list->featuresBtn));
    EXPECT_EQ(list->qvPickerViewCtrl()->featureTable->featuresArr(), QVPickerViewControllerModel::featureTags(3));
    // Posted directly, as the panel would post it. A cleared price goes out as an empty key.
    kit::NotificationCenter::defaultCenter().post(QVPickerViewController::kPriceChoiceNotification, Value("不限"));
    EXPECT_EQ(waitForRequest("newhouse/list", 3)["params"]["pricekey"].toString(), "");

    // Area "不限": the district stored by the panel, or an empty key without one.
    UserDefaults::writeUserDefaultObjectValue(districts().front().areaid, UserDefaultKey::region_pid);
    kit::NotificationCenter::defaultCenter().post(QVPickerViewController::kAreaChoiceNotification, Value("不限"));
    EXPECT_EQ(waitForRequest("newhouse/list", 4)["params"]["areakey"].toString(), districts().front().areaid);
    UserDefaults::clearUserDefaultWithKey(UserDefaultKey::region_pid);
    kit::NotificationCenter::defaultCenter().post(QVPickerViewController::kAreaChoiceNotification, Value("不限"));
    // Without a stored district the key is empty, whereas the residential list sends "0" for the
    // whole city.
    EXPECT_EQ(waitForRequest("newhouse/list", 5)["params"]["areakey"].toString(), "");

    // A street: the id filters, the name shows.
    const District& d = districts().front();
    // An area choice is one text made of id, hyphen and name; the list has to split it, sending
    // the first part and showing the second.
    kit::NotificationCenter::defaultCenter().post(QVPickerViewController::kAreaChoiceNotification,
                                                  Value(d.areaid + "-春熙路"));
    EXPECT_EQ(waitForRequest("newhouse/list", 6)["params"]["areakey"].toString(), d.areaid);
    EXPECT_EQ(list->regionlabel->text(), "春熙路");
}

TEST_F(CommercialList, ChoicesStillCountAfterComingBackAndOnlyWhenTheyAreItsOwn)
{
    auto list = open();
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    ASSERT_TRUE(tapRow(list->mainTable, 0));
    kt::settle();
    ASSERT_TRUE(top<HouseDetailViewController>(navigation));
    // The list was covered and is now on top again; a choice posted from here on must still be
    // heard.
    navigation->popViewControllerAnimated(false);

    const int before = requestCount("newhouse/list");
    kit::NotificationCenter::defaultCenter().post(QVPickerViewController::kFeatureChoiceNotification,
                                                  Value("繁华商圈"));
    EXPECT_EQ(waitForRequest("newhouse/list", before + 1)["params"]["featurekey"].toString(), "繁华商圈");
    EXPECT_EQ(list->featureslabel->text(), "繁华商圈");

    // Once the residential list has sent the last screening request, the choice is not ours.
    kt::pumpUntil([&] { return !kit::RefreshHeader::of(list->mainTable)->isRefreshing(); });
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("2"), UserDefaultKey::BuildingDishScreening);
    const int after = requestCount("newhouse/list");
    kit::NotificationCenter::defaultCenter().post(QVPickerViewController::kPriceChoiceNotification, Value("5千以下"));
    // Gives a wrongly sent request time to show up before the count is compared.
    EXPECT_TRUE(kt::settle());
    EXPECT_EQ(requestCount("newhouse/list"), after);
    EXPECT_FALSE(list->pricekey());
}

TEST_F(CommercialList, PanelTogglesAndClosesOnATouchBesideIt)
{
    auto list = open();
    ASSERT_TRUE(kt::tap(list->regionBtn));
    // Kept to compare identity: the next button must reuse this very panel, not build a second
    // one.
    QVPickerViewController* panel = list->qvPickerViewCtrl();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(kt::tap(list->priceBtn));
    EXPECT_EQ(list->qvPickerViewCtrl(), panel) << "another button turns the panel into its own";
    EXPECT_EQ(panel->qvPickerType, 2u);
    // The panel already shows the price column, so the same button now closes it.
    ASSERT_TRUE(kt::tap(list->priceBtn));
    EXPECT_FALSE(list->qvPickerViewCtrl());
    ASSERT_TRUE(kt::tap(list->regionBtn));
    ASSERT_TRUE(list->qvPickerViewCtrl());
    list->qvPickerViewCtrl()->touchedOutsideLists();
    EXPECT_FALSE(list->qvPickerViewCtrl());
}

TEST_F(CommercialList, HistoryGetsAProjectOnlyOnceAndSearchOpensWithTheKind)
{
    auto list = open();
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    const QString first = list->houseArray().at(0)["hid"].toString();
    const QString second = list->houseArray().at(1)["hid"].toString();
    // Row 0 comes twice, with another project between, to see what a repeated visit does to the
    // stored order.
    for (int row : {0, 1, 0}) {
        ASSERT_TRUE(tapRow(list->mainTable, row));
        kt::settle();
        auto* detail = top<HouseDetailViewController>(navigation);
        ASSERT_TRUE(detail);
        // The detail screen gets the kind of the tab shown, 3 for offices, not the 2 set in
        // open().
        EXPECT_EQ(detail->htype(), 3);
        navigation->popViewControllerAnimated(false);
    }
    // Newest first: row 0 gives {first}, row 1 gives {second, first}, and row 0 again changes
    // nothing, so it is not moved to the front either.
    EXPECT_EQ(historyHids(), (QStringList{second, first})) << "the second tap on a project stores nothing";

    ASSERT_TRUE(kt::tap(list->searchField()));
    kt::settle();
    auto* search = top<SearchVC>(navigation);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->htype(), 3);
    // The field acts as a button that opens the search screen; it must not take the keyboard focus
    // itself.
    EXPECT_FALSE(list->searchField()->isFirstResponder());
}

TEST_F(CommercialList, Screenshot)
{
    auto list = open();
    EXPECT_TRUE(rowShows(list->mainTable, 0, list->houseArray().at(0)));
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "commercial_list");
}

// The two-project comparison against the sample server: the compare-list chooser and its ticks,
// the comparison's requests and columns, its tabs and rows, the price chart, the unit-type pager
// and what a slow, failing or nonsensical server does to it.
#include "../House/ProjectRowTestSupport.h"
#include "AppShell/Shell/QVNotifications.h"
#include "House/ProjectCompare/BuildingListViewController.h"
#include "House/ProjectPage/ChartHost.h"
#include "House/ProjectCompare/ContrastCells.h"
#include "House/ProjectCompare/ContrastRows.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectUnitTypes/HouseTypeImgView.h"
#include "House/ProjectCompare/HousingContrastViewController.h"
#include "House/SearchResultsVC.h"
#include "House/SearchVC.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Alert.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/GestureRecognizer.h"
#include "kit/ui/WebView.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using kit::Value;
using Fault = kit::testing::SampleServer::Fault;
using namespace listtest;

namespace {

// Kept without the "app/v1/" prefix: requestedHids matches it as the end of a logged path, and a
// direct call to the server has to put the prefix in front.
constexpr const char* kContrastPath = "newhouse/contrast/show";

// Fixture for the comparison's screens. It supplies project rows from the sample server, opens the
// comparison on the navigation stack and finds the chooser over it. Loading runs asynchronously,
// so the helpers wait for a visible state, such as both replies counted and the table shown,
// before a test reads texts or taps. The rows are fetched once and shared by the tests, so a test
// that wants a changed row has to copy it first.
class Compare : public ListScreenTest {
protected:
    void TearDown() override
    {
        // Alerts are looked up globally, not through this test's window. One left open would still
        // be listed when a later test calls alertShows, so they go before the base class tears
        // down.
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        ListScreenTest::TearDown();
    }

    // Residential rows of the default city's first page, as a list hands them on.
    static Value projectRows()
    {
        // A function-local static: the first call asks the server and later ones get the same
        // rows, so indexes such as rows.at(3) mean the same project throughout a run.
        static const Value rows = server().call("app/v1/newhouse/list",
                                                Value::dictionary({{"htype", "1"},
                                                                   {"currentpage", 1},
                                                                   {"pagesize", 6},
                                                                   {"i", 123456},
                                                                   {"k", ClientKey()}}))["data"]["list"];
        return rows;
    }

    // The two seeded projects whose names try the chart's encoding: {quoted, markup}.
    static Value hostileRows()
    {
        // The two names may belong to any city, so the sites are fetched first and the list is
        // asked for site by site, up to 100 rows each. The search runs once and its result is
        // kept.
        static const Value rows = [] {
            // Two null slots give replace() something to fill at fixed positions. A name that is
            // not found leaves its slot null, which the test using these rows checks with
            // isDictionary before it goes on.
            Value found = Value::array({Value::null(), Value::null()});
            const Value sites =
                server().call("app/v1/app/website/list", Value::dictionary({{"i", 1}, {"k", ClientKey()}}));
            for (const Value& site : sites["data"].elements()) {
                const Value list = server().call("app/v1/newhouse/list",
                                                 Value::dictionary({{"htype", "1"},
                                                                    {"websitecode", site["websitecode"]},
                                                                    {"currentpage", 1},
                                                                    {"pagesize", 100},
                                                                    {"i", 123456},
                                                                    {"k", ClientKey()}}));
                for (const Value& row : list["data"]["list"].elements()) {
                    const QString name = row["name"].toString();
                    // A line break marks the quoted name and "<b>" the one with markup. The two
                    // checks are independent, and if several rows match, the last one found stays
                    // in the slot.
                    if (name.contains(QLatin1Char('\n')))
                        found.replace(0, row);
                    if (name.contains(QStringLiteral("<b>")))
                        found.replace(1, row);
                }
            }
            return found;
        }();
        return rows;
    }

    static void storeCompareList(const Value& rows)
    {
        // Saved oldest first, so the list shows them newest (last) first.
        for (const Value& row : rows.elements())
            HouseListSQ().saveHouseList(row, HouseListSQ::ContrastList);
    }

    // The comparison pushed as the project page pushes it, or as the my-pages tab does (flag 0).
    std::shared_ptr<HousingContrastViewController> openComparison(int flag)
    {
        // Flag, project id and type are set before the push, so they are in place when the screen
        // appears. With flag 1 the chooser opens by itself, so the returned screen is then not the
        // top one; with flag 0 it is.
        auto screen = std::make_shared<HousingContrastViewController>();
        screen->setFlag(flag);
        screen->setHid(projectRows().at(0)["hid"].toString());
        screen->setHtype(1);
        navigation->pushViewController(screen, false);
        kt::settle();
        return screen;
    }

    // The comparison's tab `tab` in its strip.
    static kit::Button* tabOf(HousingContrastViewController* screen, HousingContrastViewControllerModel::Tab tab)
    {
        // The enum's numeric value serves as the index in the strip, so the order of the enum and
        // that of the strip's tabs must stay the same.
        return screen->_tabs->tab(static_cast<int>(tab));
    }

    // Waits until the page says the frame with the chart is on screen, and that frame reaches the
    // window: the left line's colour below the legend.
    static bool chartOnScreen(kit::WebView* chart)
    {
        // Shared ownership because the script's answer arrives through a callback: if the wait
        // gives up first, a late answer still writes to living memory instead of a local that has
        // gone.
        const auto painted = std::make_shared<bool>(false);
        if (!kt::pumpUntil([&] {
                // Asked again in each round until the page answers true; the settle after it gives
                // the callback time to run before the flag is read.
                if (!*painted)
                    chart->evaluateJavaScript("painted", [painted](const Value& v) { *painted = v.boolValue(); });
                kt::settle(200);
                return *painted;
            }))
            return false;
        return kt::pumpUntil([&] {
            kt::settle(100);
            const QImage shot = chart->grab().toImage();
            // Starts a quarter of the way down to stay clear of the legend, which could show the
            // same colour. Every second pixel both ways is enough to hit a line. The limits leave
            // room for smoothing: the left line's #F2523D is red 242, green 82, blue 61, which
            // passes 220, 110 and 90.
            for (int y = shot.height() / 4; y < shot.height(); y += 2) {
                for (int x = 0; x < shot.width(); x += 2) {
                    const QColor c = shot.pixelColor(x, y);
                    if (c.red() > 220 && c.green() < 110 && c.blue() < 90)
                        return true;
                }
            }
            return false;
        });
    }

    BuildingListViewController* chooser() const
    {
        // Gives null when another screen is on top, so callers check the pointer before they use
        // it.
        auto* screen = top<BuildingListViewController>(navigation);
        if (screen) {
            // The list is read in the background, so the chooser is ready only when it shows rows
            // or its empty text. EXPECT is used since gtest's ASSERT needs a function returning
            // void.
            EXPECT_TRUE(
                kt::pumpUntil([&] { return !screen->label_nodata->isHidden() || screen->dataSource().count() > 0; }));
        }
        return screen;
    }

    // Waits for both replies of the comparison under way and for its table, with no overlay
    // left on it: a dismissed overlay fades out for a moment, and a picture taken meanwhile
    // catches it over the rows.
    bool comparisonShown(HousingContrastViewController* screen) const
    {
        // loadFinish also reaches 2 when a side has failed, so the count alone does not prove a
        // comparison. The visible table and the absent status overlay are required with it.
        auto answered = [&] {
            return screen->loadFinish() == 2 && !screen->_mainTabView->isHidden() && !kit::StatusHUD::isVisible();
        };
        auto overlaysGone = [&] {
            const auto overlays = window->findChildren<kit::AttachedHUD*>();
            return std::none_of(overlays.begin(), overlays.end(),
                                [](const kit::AttachedHUD* overlay) { return overlay->isVisible(); });
        };
        // The order matters: the overlays are looked for only once both replies are in, otherwise
        // a moment before the loading overlay appears could pass for its end.
        return kt::pumpUntil(answered) && kt::pumpUntil(overlaysGone);
    }

    // The texts of a row's labels, left to right (title, left column, right column).
    static QStringList rowTexts(kit::TableView* table, int row, int section = 0)
    {
        // The row is scrolled to the middle and laid out so that the table has a cell for it. This
        // moves the table: a caller that needs another position, for a tap or a picture, has to
        // scroll again. Without a cell the list comes back empty.
        table->scrollToRowAtIndexPath(kit::IndexPath::forRow(row, section), kit::TableView::ScrollPosition::Middle,
                                      false);
        table->layoutIfNeeded();
        QStringList texts;
        kit::TableViewCell* cell = table->cellForRowAtIndexPath(kit::IndexPath::forRow(row, section));
        if (!cell)
            return texts;
        std::vector<kit::Label*> labels;
        for (kit::View* view : cell->contentView()->subviews()) {
            // The cell's built-in text labels and hidden labels are left out, so a column with
            // nothing to show may shorten the list. A unit type that only the left project has
            // gives two texts, not three.
            if (auto* label = qobject_cast<kit::Label*>(view);
                label && !label->isHidden() && label != cell->textLabel() && label != cell->detailTextLabel())
                labels.push_back(label);
        }
        // Subviews come in the order they were added, which need not be their order on screen.
        // Sorting by x and then by y gives the reading order, with labels in one column from top
        // to bottom.
        std::stable_sort(labels.begin(), labels.end(), [](kit::Label* a, kit::Label* b) {
            return a->frame().x() < b->frame().x() ||
                (a->frame().x() == b->frame().x() && a->frame().y() < b->frame().y());
        });
        for (kit::Label* label : labels)
            texts << label->text();
        return texts;
    }

    // The ids in the order the server logged the requests. The two columns are asked for over
    // separate connections, so callers that compare both ids sort them first.
    static QStringList requestedHids()
    {
        QStringList hids;
        for (const Value& r : server().requests().elements()) {
            if (r["path"].toString().endsWith(kContrastPath))
                hids << r["params"]["hid"].toString();
        }
        return hids;
    }

    static bool alertShows(const QString& message)
    {
        // The whole message has to match, and an alert that appears during the wait counts as well
        // as one already open.
        return kt::pumpUntil([&] {
            for (kit::Alert* alert : kit::Alert::visibleAlerts()) {
                if (alert->message() == message)
                    return true;
            }
            return false;
        });
    }
};

}  // namespace

// ---- The rows' texts

TEST(ContrastRowsText, ValuesAndTheirPlaceholders)
{
    // `type` and `row` name a row of the comparison and `side` is one project's reply, cut down to
    // the fields that row reads.
    struct Case {
        int type;
        int row;
        Value side;
        QString text;
    };
    const auto general = [](const char* key, const Value& v) {
        return Value::dictionary({{"general", Value::dictionary({{key, v}})}});
    };
    const auto price = [](const Value& v) {
        return Value::dictionary({{"price", Value::dictionary({{"averageprice", v}})}});
    };
    // Two kinds of nothing are kept apart. A zero, as the number 0 or as text like "0.00", shows
    // "--", while a null, the text "<null>" or a missing group shows an empty string.
    const Case cases[] = {
        {ContrastRows::General, 5, general("greenrate", "0.00"), "--"},
        {ContrastRows::General, 5, general("greenrate", "0.35"), "0.35"},
        {ContrastRows::General, 6, general("householdnumber", 0), "--"},
        {ContrastRows::General, 6, general("householdnumber", 1200), "1200"},
        {ContrastRows::General, 0, general("companyname", Value::null()), ""},
        {ContrastRows::General, 0, general("companyname", "<null>"), ""},
        {ContrastRows::Price, 0, price("0"), "--"},
        {ContrastRows::Price, 0, price("8800元/平方米"), "8800元/平方米"},
        {ContrastRows::Price, 0, Value::dictionary({{"price", Value::null()}}), ""},
        // The offers row: the payment plans as the project page words them, then the offer text.
        {ContrastRows::Price, 2,
         Value::dictionary({{"price", Value::dictionary({{"allfund", 92}, {"mortgage", 95}, {"favourable", ""}})}}),
         "全款92%    按揭95%"},
        {ContrastRows::Price, 2,
         Value::dictionary({{"price", Value::dictionary({{"staging", Value::null()}, {"favourable", "购房送车位"}})}}),
         "购房送车位"},
        {ContrastRows::Surroundings, 7,
         Value::dictionary({{"periphery", Value::dictionary({{"supermarkets", "永辉超市"}})}}), "永辉超市"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ContrastRows::factText(c.type, c.row, c.side), c.text) << c.side.toJson().constData();

    struct Money {
        Value value;
        QString text;
    };
    // Above 10000 the amount is divided by 10000 and shown with two decimals: 1250000 gives
    // 125.00万元 and 1234550 gives 123.455, rounded to 123.46万元. Exactly 10000 stays in 元. Numbers
    // sent as text are read as well, so "86.5" works, and "0.5" counts as no price, like 0.
    for (const Money& m : {Money{1250000, "125.00万元"}, Money{8000, "8000元"}, Money{10000, "10000元"}, Money{0, "--"},
                           Money{Value(), "--"}, Money{"86.5", "86.5元"},
                           // To the cent: 123.455 has no exact double, the amount rounds half up.
                           Money{1234550, "123.46万元"}, Money{"0.5", "--"}})
        EXPECT_EQ(ContrastRows::totalPriceText(m.value), m.text) << m.value.description().toStdString();
    // The three values come as a number, a zero and a text, since replies mix these forms. Each
    // row adds its own unit, and the zero gift area gives the placeholder without one.
    const Value item = Value::dictionary({{"builtupbrea", 89.5}, {"giftarea", 0}, {"roomsize", "3.6"}});
    EXPECT_EQ(ContrastRows::unitTypeText(2, item), "89.5㎡");
    EXPECT_EQ(ContrastRows::unitTypeText(3, item), "--");
    EXPECT_EQ(ContrastRows::unitTypeText(4, item), "3.6m");
}

TEST(ContrastRowsText, EachScoreRowShowsItsOwnScore)
{
    const Value side = Value::dictionary({{"score",
                                           Value::dictionary({{"traffic", 4.2},
                                                              {"environment", 3.8},
                                                              {"mating", 4},
                                                              {"housetype", 3.1},
                                                              {"total", 3.9},
                                                              {"number", 12}})}});
    // Index 4 has no key in the data above and shows the placeholder. The other five keys carry
    // different values, so a row reading its neighbour's key would show up in the result.
    const QStringList shown = {ContrastRows::scoreText(0, side), ContrastRows::scoreText(1, side),
                               ContrastRows::scoreText(2, side), ContrastRows::scoreText(3, side),
                               ContrastRows::scoreText(4, side), ContrastRows::scoreText(5, side)};
    // "规划" is the planning score, not the traffic one; no developer score is kept.
    EXPECT_EQ(shown, (QStringList{"4.2分", "3.8分", "4分", "3.1分", "暂无!", "3.9分"}));
    EXPECT_EQ(ContrastRows::ratingCountText(side), "共计12人评分");
    // With nobody's rating, a score row still shows its placeholder but the count text is empty,
    // rather than a count of 0.
    const Value unrated = Value::dictionary({{"score", Value::dictionary({{"number", 0}})}});
    EXPECT_EQ(ContrastRows::scoreText(0, unrated), "暂无!");
    EXPECT_EQ(ContrastRows::ratingCountText(unrated), "");
}

TEST(ContrastRowsText, UnitTypesByNameFirstEntryWins)
{
    const auto entry = [](const char* tname, std::initializer_list<const char*> names) {
        Value data = Value::array();
        for (const char* name : names)
            data.append(Value::dictionary({{"name", name}, {"totalprice", 900000}}));
        return Value::dictionary({{"tname", tname}, {"data", data}});
    };
    // "三居室" comes twice on purpose: its first group holds two unit types and its second holds
    // three, so the checks below can tell which group was used.
    const Value left =
        Value::dictionary({{"apartment",
                            Value::array({entry("三居室", {"A户型", "B户型"}), entry("两居室", {"C户型"}),
                                          entry("三居室", {"D户型", "E户型", "F户型"})})}});
    const Value right =
        Value::dictionary({{"apartment", Value::array({entry("四居室", {"G户型"}), entry("两居室", {"H户型"})})}});
    // The left project's names come first, in order of first appearance, then those only the right
    // one has. "两居室" is on both sides and is listed once.
    EXPECT_EQ(ContrastRows::unitTypeNames(left, right), (QStringList{"三居室", "两居室", "四居室"}));
    const Value items = ContrastRows::flattenedUnitTypes(left);
    // One item for each group, made from the group's first unit type: A, C and D. Both A and D
    // carry "三居室"; a lookup by name takes the first, so A is shown, and the picture count is that
    // group's 2, not the other's 3.
    ASSERT_EQ(items.count(), 3);
    EXPECT_EQ(items.at(0)["name"].toString(), "A户型");
    EXPECT_EQ(items.at(0)["tname"].toString(), "三居室");
    EXPECT_FALSE(items.at(0).contains("data"));
    EXPECT_EQ(ContrastRows::itemNamed(items, "三居室")["name"].toString(), "A户型");
    EXPECT_EQ(ContrastRows::pictureCountText(left, "三居室"), "共2张");
    EXPECT_TRUE(ContrastRows::itemNamed(ContrastRows::flattenedUnitTypes(right), "三居室").isAbsent());
}

TEST(ContrastRowsText, ChartDataTravelsAsJson)
{
    const auto side = [](const QString& name, std::initializer_list<std::pair<double, const char*>> points) {
        Value trends = Value::array();
        for (const auto& [price, time] : points)
            trends.append(Value::dictionary({{"price", price}, {"time", time}}));
        return Value::dictionary({{"name", name}, {"price", Value::dictionary({{"pricetrends", trends}})}});
    };
    // Holds the characters that could end a script's string, line or tag early. U+2028 is allowed
    // raw in JSON but was long a line end in JavaScript strings, so the script must carry it
    // escaped.
    const QString hostile = QStringLiteral("A\"); window.hacked = 1; (\"\n'\\</script>\u2028");
    const Value left = side(hostile, {{5800, "2014-08"}, {5900.54, "2014-09"}});
    const Value right = side("B", {{6100, "2014-09"}, {6050, "2014-10"}});
    const Value data = ContrastRows::chartData(left, right);
    // Prices are rounded to one decimal: 5900.54 becomes 5900.5.
    EXPECT_EQ(data["left"], Value::array({5800.0, 5900.5}));
    EXPECT_EQ(data["right"], Value::array({6100.0, 6050.0}));
    EXPECT_EQ(data["times"], Value::array({"2014-09", "2014-10"})) << "the right project's times";
    EXPECT_EQ(data["names"], Value::array({hostile, "B"}));

    // With the right project's price null, its points become an empty array and its missing name
    // an empty text, so the page's function still gets its fields in the usual form.
    const QString script = ContrastRows::chartScript(left, Value::dictionary({{"price", Value::null()}}));
    ASSERT_TRUE(script.startsWith("show(") && script.endsWith(");"));
    EXPECT_FALSE(script.contains(QLatin1Char('\n')));
    EXPECT_FALSE(script.contains(QChar(0x2028)));
    // Cuts the argument out of the call: "show(" is 5 characters and ");" is 2, hence start 5 and
    // length size minus 7. Parsing it back proves that the name survived the escaping unchanged.
    const Value parsed = Value::fromJson(script.mid(5, script.size() - 7).toUtf8());
    EXPECT_EQ(parsed["names"], Value::array({hostile, ""}));
    EXPECT_EQ(parsed["right"], Value::array());
}

// ---- The chooser

TEST_F(Compare, ChooserAddsThroughTheSearchAndStartsWithTwoTicks)
{
    const Value rows = projectRows();
    // One stored project only, so the second one has to come through the search and the count of 2
    // further down shows that it was added.
    storeCompareList(Value::array({rows.at(0)}));

    // From the project page the chooser opens by itself.
    auto screen = openComparison(1);
    BuildingListViewController* list = chooser();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->flag(), 1);
    EXPECT_EQ(list->dataSource().count(), 1);
    EXPECT_TRUE(screen->navigationItem().titleView.isNull()) << "named only once the chooser has closed";

    // The add button searches; the tapped result comes back ticked at the top.
    ASSERT_TRUE(kt::tap(list->addButton));
    kt::settle();
    auto* search = top<SearchVC>(navigation);
    ASSERT_TRUE(search);
    EXPECT_EQ(search->sourceFlag(), 1);
    search->searchField()->setText(rows.at(3)["name"].toString());
    kt::typeText(search->searchField(), QString());
    // The key goes to whichever widget has the focus, so the search field must hold it by now.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    kt::settle();
    auto* results = top<SearchResultsVC>(navigation);
    ASSERT_TRUE(results);
    // Sent while the search page was still sliding in: no keyboard stays over the results, nor
    // over the chooser after them, where it would take the start button's taps.
    EXPECT_FALSE(kit::Keyboard::isVisible());
    ASSERT_TRUE(kt::pumpUntil([&] { return results->custData().count() > 0; }));
    ASSERT_TRUE(busyOverlayGone());
    // The first result is what gets tapped. It is kept as `found` and not taken to be rows.at(3),
    // since a search by name may list another project first.
    const Value found = results->custData().at(0);
    ASSERT_TRUE(tapRow(results->mainTable, 0));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == list; }));
    // Waited for apart from the return to the chooser: the list is read again in the background
    // and may still show one row when the chooser is back on top.
    ASSERT_TRUE(kt::pumpUntil([&] { return list->dataSource().count() == 2; }));
    EXPECT_EQ(list->dataSource().at(0)["hid"], found["hid"]) << "the newest at the top";
    ASSERT_EQ(list->contrastArr().count(), 1);

    // With one tick the start button says what is missing and stays.
    ASSERT_TRUE(kt::tap(list->btn_begin_contrast));
    EXPECT_TRUE(alertShows(BuildingListViewController::kOneTickText));
    for (kit::Alert* alert : kit::Alert::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    // Row 1 is the project stored at the start, because the one from the search now stands above
    // it. Its tick is the second.
    ASSERT_TRUE(tapRow(list->_mainTab, 1));
    auto* cell =
        qobject_cast<ChooseListTableViewCell*>(list->_mainTab->cellForRowAtIndexPath(kit::IndexPath::forRow(1, 0)));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->isTicked());
    EXPECT_EQ(cell->label_title->text(), rows.at(0)["name"].toString());
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "compare_chooser_two_ticked");

    // Started: the search's project was ticked first, so it is the left column.
    ASSERT_TRUE(kt::tap(list->btn_begin_contrast));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == screen.get(); }));
    // The texts, rows and requests below are read only after both replies have been shown; before
    // that the titles and the table may still be empty.
    ASSERT_TRUE(comparisonShown(screen.get()));
    // Both columns are asked for at once, on two connections: the server may take either first.
    QStringList asked = requestedHids();
    asked.sort();
    QStringList both{found["hid"].toString(), rows.at(0)["hid"].toString()};
    both.sort();
    EXPECT_EQ(asked, both);
    EXPECT_EQ(server().lastRequest(kContrastPath)["params"]["htype"].toString(), "1");
    EXPECT_EQ(screen->_title1->text(), found["name"].toString());
    EXPECT_EQ(screen->_title2->text(), rows.at(0)["name"].toString());
    EXPECT_FALSE(screen->navigationItem().titleView.isNull());
    EXPECT_EQ(screen->contrastType(), ContrastRows::General);
    ASSERT_EQ(screen->_mainTabView->numberOfRowsInSection(0), 7);
    const QStringList developer = rowTexts(screen->_mainTabView, 0);
    // Title, left and right. The size is asserted first because at() on a shorter list would abort
    // the whole run instead of failing this test.
    ASSERT_EQ(developer.size(), 3);
    EXPECT_EQ(developer.at(0), "开发商");
    EXPECT_EQ(developer.at(1), screen->contrastDicFirst()["general"]["companyname"].toString());
    EXPECT_EQ(developer.at(2), screen->contrastDicSecond()["general"]["companyname"].toString());
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "compare_general");

    // The surroundings sub-tab, then the scores and back: the sub-tab chosen before comes back.
    ASSERT_TRUE(kt::tap(screen->_surroundingBtn));
    EXPECT_EQ(screen->contrastType(), ContrastRows::Surroundings);
    // value(1) gives an empty text when the row has no such label, so a missing row fails the
    // comparison without an out-of-range access.
    EXPECT_EQ(rowTexts(screen->_mainTabView, 1).value(1),
              screen->contrastDicFirst()["periphery"]["address"].toString());
    ASSERT_TRUE(kt::tap(tabOf(screen.get(), HousingContrastViewControllerModel::Tab::Scores)));
    EXPECT_TRUE(screen->_buildingInfoCTView->isHidden());
    EXPECT_EQ(screen->_mainTabView->numberOfRowsInSection(0), 6);
    ASSERT_TRUE(kt::tap(tabOf(screen.get(), HousingContrastViewControllerModel::Tab::Projects)));
    EXPECT_FALSE(screen->_buildingInfoCTView->isHidden());
    EXPECT_EQ(screen->contrastType(), ContrastRows::Surroundings);
    EXPECT_TRUE(screen->_surroundingBtn->isSelected());
}

TEST_F(Compare, TicksCompareProjectsAndTheThirdDropsTheOldest)
{
    const Value rows = projectRows();
    // Stored in the order 0, 1, 2 and therefore shown as 2, 1, 0. The checks use hidAt, which
    // reads the rows as displayed, and not the indexes of `rows`.
    storeCompareList(Value::array({rows.at(0), rows.at(1), rows.at(2)}));
    // From the my-pages tab: two empty slots until one is tapped.
    auto screen = openComparison(0);
    EXPECT_EQ(navigation->topViewController(), screen.get());
    EXPECT_TRUE(screen->_mainTabView->isHidden());
    EXPECT_TRUE(screen->_title1->isHidden());
    kt::screenshot(window.get(), "compare_empty_slots");
    ASSERT_TRUE(kt::tap(screen->_addBuilding_2));
    kt::settle();
    BuildingListViewController* list = chooser();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->flag(), 0);
    ASSERT_EQ(list->dataSource().count(), 3);
    const auto hidAt = [&](int row) { return list->dataSource().at(row)["hid"]; };
    const auto ticked = [&] {
        QStringList hids;
        for (const Value& row : list->contrastArr().elements())
            hids << row["hid"].toString();
        return hids;
    };

    ASSERT_TRUE(kt::tap(list->btn_begin_contrast));
    EXPECT_TRUE(alertShows(BuildingListViewController::kNoTickText));
    for (kit::Alert* alert : kit::Alert::visibleAlerts())
        alert->dismissWithClickedButtonIndex(0, false);
    EXPECT_EQ(navigation->topViewController(), list) << "the alert keeps the chooser";

    // Ticks in the order 0, 1, 2: the third pushes out row 0 and leaves rows 1 and 2. The next
    // tap, on row 2, unticks it, so only row 1 stays ticked.
    for (int row : {0, 1, 2})
        ASSERT_TRUE(tapRow(list->_mainTab, row));
    EXPECT_EQ(ticked(), (QStringList{hidAt(1).toString(), hidAt(2).toString()})) << "the first tick is dropped";
    ASSERT_TRUE(tapRow(list->_mainTab, 2));
    EXPECT_EQ(ticked(), QStringList{hidAt(1).toString()}) << "a ticked row unticks";

    // The search's row of a ticked project is the same project: no second tick of it.
    Value searchRow = list->dataSource().at(1).copy();
    searchRow.set("pic", searchRow["imgurl"]);
    searchRow.remove("addtime");
    // Posted directly to stand in for a tap in the search results, without walking through the
    // search screens again.
    kit::NotificationCenter::defaultCenter().post(
        kit::Notification{QVNotification::UPDATE_DATASOURCE_NOTIFICATION, Value(), nullptr, searchRow});
    // The chooser reads its list again on the store's worker; a tap is only sure to land once the
    // table has reloaded with what the read posted back.
    ASSERT_TRUE(kt::settleWorkers());
    EXPECT_EQ(ticked(), QStringList{hidAt(1).toString()});
    ASSERT_TRUE(tapRow(list->_mainTab, 1));
    EXPECT_TRUE(ticked().isEmpty()) << "its stored row unticks it";

    // Back without starting: the comparison stays empty.
    ASSERT_TRUE(kt::tap(list->navigationItem().leftBarButtonItem()->customView()));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == screen.get(); }));
    // Untaken ticks must not start a loading: leaving by the back button sends no comparison
    // request.
    EXPECT_TRUE(requestedHids().isEmpty());
}

TEST_F(Compare, BackFromTheAutomaticChooserLeavesTheComparisonToo)
{
    // The returned pointer is dropped, so from here on the navigation stack alone keeps the screen
    // alive.
    openComparison(1);
    BuildingListViewController* list = chooser();
    ASSERT_TRUE(list);
    EXPECT_FALSE(list->label_nodata->isHidden()) << "an empty compare list says so";
    EXPECT_TRUE(list->btn_begin_contrast->isHidden());
    kt::screenshot(window.get(), "compare_chooser_empty");
    auto* back = list->navigationItem().leftBarButtonItem()->customView();
    ASSERT_TRUE(back);
    ASSERT_TRUE(kt::tap(back));
    // One tap takes away two screens, the chooser and the comparison under it, and leaves the
    // opener. After flag 0, where the user opened the chooser from a slot, the same button goes
    // back only to the comparison.
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->viewControllers().size() == 1; }));
    EXPECT_TRUE(dynamic_cast<OpenerPage*>(navigation->topViewController()));
}

// ---- Replies

TEST_F(Compare, RepliesFillTheirOwnSideAndStaleOnesAreDropped)
{
    const Value rows = projectRows();
    auto screen = openComparison(0);

    // The left project answers last: it still fills the left column.
    server().injectFault(kContrastPath, Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    // Counted before sending, so that the wait below is for two more requests than there were.
    const int asked = requestCount(kContrastPath);
    {
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        screen->contrastHouseWithContrastArr(Value::array({rows.at(0), rows.at(1)}));
    }
    waitForRequest(kContrastPath, asked + 2);
    // One reply counted and the other held: this is the half-loaded state the next checks are
    // about.
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->loadFinish() == 1; }));
    // Whichever arrived first went to its own column.
    ASSERT_NE(screen->contrastDicFirst().isEmpty(), screen->contrastDicSecond().isEmpty());
    if (screen->contrastDicFirst().isEmpty())
        EXPECT_EQ(screen->_title2->text(), rows.at(1)["name"].toString());
    else
        EXPECT_EQ(screen->_title1->text(), rows.at(0)["name"].toString());
    // Moving the server's clock on by the same span releases the held reply, so the test need not
    // wait for that time to pass.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(comparisonShown(screen.get()));
    EXPECT_EQ(screen->contrastDicFirst()["name"], rows.at(0)["name"]);
    EXPECT_EQ(screen->contrastDicSecond()["name"], rows.at(1)["name"]);

    // A pair replaced before its replies came: they are dropped when they come.
    server().injectFault(kContrastPath, Fault::Delay, 2, kt::SampleServer::kHeldSeconds);
    {
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        screen->contrastHouseWithContrastArr(Value::array({rows.at(2), rows.at(3)}));
        // The count covers the whole test: two requests for the first pair and two for this one.
        // Waiting here makes this pair use up both delays; sent too soon, the next pair's requests
        // could take one of them and be held instead.
        waitForRequest(kContrastPath, 4);
    }
    screen->contrastHouseWithContrastArr(Value::array({rows.at(4), rows.at(5)}));
    ASSERT_TRUE(comparisonShown(screen.get()));
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    // Both late replies have to be seen as dropped before the columns are checked, otherwise the
    // checks could pass simply because the replies had not come yet. loadFinish stays at 2 since
    // dropped replies are not counted.
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->droppedReplies() == 2; }));
    EXPECT_EQ(screen->loadFinish(), 2);
    EXPECT_EQ(screen->contrastDicFirst()["name"], rows.at(4)["name"]);
    EXPECT_EQ(screen->contrastDicSecond()["name"], rows.at(5)["name"]);
    EXPECT_EQ(screen->_title1->text(), rows.at(4)["name"].toString());
    EXPECT_EQ(screen->_title2->text(), rows.at(5)["name"].toString());
}

TEST_F(Compare, FailuresShowTheirTextAndKeepTheScreen)
{
    const Value rows = projectRows();
    auto screen = openComparison(0);
    // An empty `fault` stands for a server that cannot be reached; with a value, the server
    // answers but the reply is spoiled in that way.
    struct Case {
        std::optional<Fault> fault;
        QString text;
        bool emptySlots;
    };
    // A refusal by the server shows the server's own text. A reply that cannot be used and a
    // failed connection show the app's general text instead.
    const Case cases[] = {{Fault::ResultFalse, "楼盘对比暂不可用", true},
                          {Fault::NotJson, "加载失败", true},
                          {Fault::EchoMismatch, "加载失败", true},
                          {std::nullopt, "加载失败", true}};  // the server down
    for (const Case& c : cases) {
        // Three cases expect the same text, so without clearing, the message of the case before
        // could satisfy the check for this one.
        kit::StatusHUD::clearHistory();
        if (c.fault) {
            // Injected for two requests, one for each column, so that neither side loads.
            server().injectFault(kContrastPath, *c.fault, 2, 12, "楼盘对比暂不可用");
        } else {
            // Port 1 on this machine, where normally nothing listens, so the connection fails. It
            // is the last case because the address stays changed until the loop is over.
            setApiServerRoot(QStringLiteral("http://127.0.0.1:1/"));
        }
        screen->contrastHouseWithContrastArr(Value::array({rows.at(0), rows.at(1)}));
        EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.text)) << c.text.toStdString();
        // Failures count as arrivals. If they did not, loadFinish would never reach 2 and the
        // loading would not end.
        ASSERT_TRUE(kt::pumpUntil([&] { return screen->loadFinish() == 2; }));
        EXPECT_TRUE(screen->contrastDicFirst().isEmpty());
        EXPECT_TRUE(screen->_title1->isHidden());
        // A failed side goes back to an empty slot: title hidden and the add picture shown, so
        // that a project can be chosen again.
        EXPECT_EQ(screen->_addBuilding_1->imageForState(kit::Control::Normal).name(), "add_icon");
        EXPECT_EQ(screen->_mainTabView->numberOfRowsInSection(0), 0);
    }
    setApiServerRoot(server().root());
    kt::screenshot(window.get(), "compare_failed");

    // A row without a project id cannot be asked for: its side fails at once, the other still loads,
    // and no busy overlay is left behind.
    kit::StatusHUD::clearHistory();
    // Only the left row lacks its `hid`. The side that fails without a request has to be counted
    // too, so that loadFinish still comes to 2 with the one reply from the server.
    screen->contrastHouseWithContrastArr(Value::array({Value::dictionary({{"name", "无编号"}}), rows.at(1)}));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "加载失败"));
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->loadFinish() == 2; }));
    EXPECT_NE(kit::StatusHUD::kind(), kit::StatusHUD::Kind::Busy);
    EXPECT_EQ(screen->contrastDicSecond()["name"], rows.at(1)["name"]);
    EXPECT_EQ(screen->_mainTabView->numberOfRowsInSection(0), 0) << "one column is never shown alone";

    // The next choice loads as if nothing had happened.
    screen->contrastHouseWithContrastArr(Value::array({rows.at(0), rows.at(1)}));
    ASSERT_TRUE(comparisonShown(screen.get()));
    EXPECT_FALSE(screen->_title1->isHidden());
    EXPECT_EQ(screen->_mainTabView->numberOfRowsInSection(0), 7);
}

TEST(ContrastRowsText, APointWithoutAPriceIsAGapNotAZero)
{
    Value trends = Value::array();
    // Six forms of a price: a number, null, a missing key, a text that is no number, a number as
    // text, and a boolean. The absent value is not set on the point below, which makes it the
    // missing key.
    for (const Value& price : {Value(5800), Value::null(), Value(), Value("待定"), Value("5900.54"), Value(true)}) {
        Value point = Value::dictionary({{"time", "2014-08"}});
        if (!price.isAbsent())
            point.set("price", price);
        trends.append(point);
    }
    const Value side = Value::dictionary({{"price", Value::dictionary({{"pricetrends", trends}})}});
    // Six points in, six entries out. The text "5900.54" is read and rounded to 5900.5, and the
    // four unusable prices become nulls in their places, the boolean included. Leaving them out
    // would shift later prices to the wrong months.
    EXPECT_EQ(ContrastRows::chartData(side, side)["left"],
              Value::array({5800.0, Value::null(), Value::null(), Value::null(), 5900.5, Value::null()}));
}

// ---- Price chart, scores and unit types

TEST_F(Compare, HostileNamesReachTheChartAsPlainText)
{
    const Value hostile = hostileRows();
    ASSERT_TRUE(hostile.at(0).isDictionary()) << "the seed's quoted name";
    ASSERT_TRUE(hostile.at(1).isDictionary()) << "the seed's name with markup";
    auto screen = openComparison(0);
    screen->contrastHouseWithContrastArr(hostile);
    ASSERT_TRUE(comparisonShown(screen.get()));
    const QString left = screen->contrastDicFirst()["name"].toString();
    const QString right = screen->contrastDicSecond()["name"].toString();
    // Makes sure that the special characters came through the server's reply; without them, the
    // later comparison with the page's text would prove nothing about the encoding.
    ASSERT_TRUE(left.contains('"') && left.contains('\n'));
    ASSERT_TRUE(right.contains('\'') && right.contains('\\') && right.contains("<b>"));

    ASSERT_TRUE(kt::tap(screen->_priceInfoBtn));
    EXPECT_EQ(rowTexts(screen->_mainTabView, 0).value(2), "--") << "a price not fixed yet";
    // The chart is in row 3 of the price rows. It is brought on screen first because the wait
    // below needs the script that is run for a displayed chart.
    screen->_mainTabView->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0), kit::TableView::ScrollPosition::Bottom,
                                                 false);
    ASSERT_TRUE(kt::pumpUntil([&] { return !screen->lastChartScript().isEmpty(); }));
    kit::WebView* chart = screen->chartView();
    ASSERT_TRUE(chart);
    Value page;
    // Reads back what the page holds, not what was sent to it. The legend's names stand inside <b>
    // elements, so a name taken as markup would put one <b> in another, which '#legend b b'
    // counts. A tick label counts as outside if its box starts left of 0 or ends beyond the
    // chart's width.
    chart->evaluateJavaScript("JSON.stringify({left: document.getElementById('left-name').textContent,"
                              " right: document.getElementById('right-name').textContent,"
                              " markup: document.querySelectorAll('#legend b b').length, hacked: typeof window.hacked,"
                              " leftPoints: shown.left.length, rightPoints: shown.right.length,"
                              " ticksOutside: Array.prototype.filter.call(document.querySelectorAll('#chart text'),"
                              " function (t) { var b = t.getBBox(); return b.x < 0 ||"
                              " b.x + b.width > document.getElementById('chart').getAttribute('width'); }).length})",
                              [&](const Value& v) { page = Value::fromJson(v.toString().toUtf8()); });
    // The answer comes through a callback, so `page` stays an absent value until the text has
    // arrived and been parsed.
    ASSERT_TRUE(kt::pumpUntil([&] { return page.isDictionary(); }));
    EXPECT_EQ(page["left"].toString(), left);
    EXPECT_EQ(page["right"].toString(), right);
    EXPECT_EQ(page["markup"].intValue(), 0) << "names are text, not markup";
    // Points are compared with the number of months in the reply, and months without a price count
    // as points too.
    EXPECT_EQ(page["leftPoints"].intValue(), screen->contrastDicFirst()["price"]["pricetrends"].count());
    EXPECT_GT(page["leftPoints"].intValue(), 0);
    EXPECT_EQ(page["rightPoints"].intValue(), 0) << "no price history";
    EXPECT_EQ(page["ticksOutside"].intValue(), 0) << "every month's label whole, the last one too";
    EXPECT_TRUE(chartOnScreen(chart));
    kt::screenshot(window.get(), "compare_price_chart");

    // Scores: the unrated project has none and no count.
    ASSERT_TRUE(kt::tap(tabOf(screen.get(), HousingContrastViewControllerModel::Tab::Scores)));
    const QStringList planning = rowTexts(screen->_mainTabView, 3);
    // Five labels: the title, then a score and a rating count for the left project and the same
    // for the right. Indexes 1 and 3 are therefore the scores, and 4 is the right project's count.
    ASSERT_EQ(planning.size(), 5);
    EXPECT_EQ(planning.at(0), "规划");
    const Value housetype = screen->contrastDicFirst()["score"]["housetype"];
    // The expected text follows from the reply, so the check holds whether or not the left project
    // has this score.
    EXPECT_EQ(planning.at(1), housetype.isNumber() ? housetype.description() + "分" : QStringLiteral("暂无!"));
    EXPECT_EQ(planning.at(3), "暂无!");
    EXPECT_EQ(planning.at(4), "");
    // rowTexts has scrolled to row 3; back to the top so that the picture shows the scores from
    // the first row.
    screen->_mainTabView->setContentOffset(QPointF(0, 0));
    kt::screenshot(window.get(), "compare_scores");

    // A new pair while on the scores stays on the scores.
    screen->contrastHouseWithContrastArr(Value::array({projectRows().at(0), projectRows().at(1)}));
    ASSERT_TRUE(comparisonShown(screen.get()));
    EXPECT_EQ(screen->contrastType(), ContrastRows::Scores);
    EXPECT_TRUE(tabOf(screen.get(), HousingContrastViewControllerModel::Tab::Scores)->isSelected());
}

// A month without a price breaks the project's line there; the months after it keep their places.
TEST_F(Compare, AMonthWithoutAPriceIsAGapInTheChart)
{
    const Value rows = Value::array({projectRows().at(0), projectRows().at(1)});
    // Starts from a real reply, so everything but the two changed months is what the server would
    // send. The deep copy makes the nested values open to change.
    Value left = server()
                     .call(QStringLiteral("app/v1/") + kContrastPath,
                           Value::dictionary({{"hid", rows.at(0)["hid"]}, {"htype", 1}, {"i", 1}, {"k", ClientKey()}}))
                     .mutableDeepCopy();
    Value trends = left["data"]["price"]["pricetrends"];
    // Six months at least: with months 2 and 3 emptied, months 0 and 1 stay before the gap and 4
    // and 5 after it, enough to draw a line on both sides.
    ASSERT_GE(trends.count(), 6);
    // `trends` refers into `left`, so both changes are part of the reply injected below. One month
    // gets a null price and the other loses the key, the two ways a price can be missing.
    trends.at(2).set("price", Value::null());
    trends.at(3).remove("price");
    server().injectReply(kContrastPath, Value::dictionary({{"result", "true"}, {"data", left["data"]}}));

    auto screen = openComparison(0);
    screen->contrastHouseWithContrastArr(rows);
    ASSERT_TRUE(comparisonShown(screen.get()));
    ASSERT_TRUE(kt::tap(screen->_priceInfoBtn));
    screen->_mainTabView->scrollToRowAtIndexPath(kit::IndexPath::forRow(3, 0), kit::TableView::ScrollPosition::Bottom,
                                                 false);
    ASSERT_TRUE(kt::pumpUntil([&] { return !screen->lastChartScript().isEmpty(); }));
    Value page;
    // Dots and lines are picked by the left project's colour, so the right project's chart does
    // not enter the counts.
    screen->chartView()->evaluateJavaScript(
        "JSON.stringify({left: shown.left,"
        " leftDots: document.querySelectorAll('#chart circle[fill=\"#F2523D\"]').length,"
        " leftLines: document.querySelectorAll('#chart polyline[stroke=\"#F2523D\"]').length})",
        [&](const Value& v) { page = Value::fromJson(v.toString().toUtf8()); });
    ASSERT_TRUE(kt::pumpUntil([&] { return page.isDictionary(); }));
    // The same length as the reply: the empty months are still in the list as nulls, which keeps
    // the later prices under their own months.
    ASSERT_EQ(page["left"].count(), trends.count());
    EXPECT_TRUE(page["left"].at(2).isNull());
    EXPECT_TRUE(page["left"].at(3).isNull());
    // With six months this would be four dots and two lines, one over months 0 and 1 and one over
    // 4 and 5. A price taken as zero would give six dots and one unbroken line.
    EXPECT_EQ(page["leftDots"].intValue(), trends.count() - 2) << "no dot for a month without a price";
    EXPECT_EQ(page["leftLines"].intValue(), 2) << "the line breaks at the gap";
    EXPECT_TRUE(chartOnScreen(screen->chartView()));
    kt::screenshot(window.get(), "compare_price_chart_gap");
}

TEST_F(Compare, UnitTypePagerPicksTheComparedUnitType)
{
    // A shop project (all its unit types in one group, "商铺") beside a residential one: each side
    // has groups the other lacks.
    const Value shop = server()
                           .call("app/v1/newhouse/list",
                                 Value::dictionary({{"htype", "2"},
                                                    {"currentpage", 1},
                                                    {"pagesize", 1},
                                                    {"i", 123456},
                                                    {"k", ClientKey()}}))["data"]["list"]
                           .at(0);
    ASSERT_TRUE(shop.isDictionary());
    auto screen = openComparison(0);
    screen->contrastHouseWithContrastArr(Value::array({shop, projectRows().at(0)}));
    ASSERT_TRUE(comparisonShown(screen.get()));
    ASSERT_TRUE(kt::tap(tabOf(screen.get(), HousingContrastViewControllerModel::Tab::UnitTypes)));
    EXPECT_TRUE(screen->_buildingInfoCTView->isHidden());
    const Value entry = screen->contrastDicFirst()["apartment"].at(0);
    // Two unit types are needed in the group, since the test later turns to the second one and
    // picks it.
    ASSERT_GE(entry["data"].count(), 2);
    const QString tname = entry["tname"].toString();
    // The table has one section for each name in the joint list, so the name's position is its
    // section. indexOf gives -1 for an unknown name, which the next check stops.
    const int section = static_cast<int>(screen->totalHouseTypeArr().indexOf(tname));
    ASSERT_GE(section, 0);
    ASSERT_EQ(screen->_mainTabView->numberOfRowsInSection(section), 5);
    const QStringList before = rowTexts(screen->_mainTabView, 1, section);
    // Only the title and the left value: the right column has no label to show where its project
    // lacks the group. In such a row index 1 is the value of whichever side has one.
    ASSERT_EQ(before.size(), 2) << "the residential side has no shops";
    // Before any pick, the group's first unit type is the one compared.
    EXPECT_EQ(before.at(1), ContrastRows::totalPriceText(entry["data"].at(0)["totalprice"]));
    // The shop project adds one name and the residential one adds all of its groups, as the two
    // sides have none in common.
    EXPECT_EQ(screen->totalHouseTypeArr().size(), 1 + screen->contrastDicSecond()["apartment"].count());
    EXPECT_TRUE(picturesShown());
    kt::screenshot(window.get(), "compare_unit_types");

    // The left picture opens the pager over the whole window.
    screen->_mainTabView->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, section),
                                                 kit::TableView::ScrollPosition::Top, false);
    screen->_mainTabView->layoutIfNeeded();
    // Looks the picture up anew at each call, because the cell may show something else after a
    // pick. An image counts as the left one if it starts within the first 100 points; the cell's
    // built-in image view is skipped.
    const auto leftPicture = [&]() -> kit::ImageView* {
        kit::TableViewCell* cell = screen->_mainTabView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, section));
        if (!cell)
            return nullptr;
        for (kit::View* view : cell->contentView()->subviews()) {
            if (auto* image = qobject_cast<kit::ImageView*>(view);
                image && image != cell->imageView() && image->frame().x() < 100)
                return image;
        }
        return nullptr;
    };
    EXPECT_EQ(rowTexts(screen->_mainTabView, 0, section).value(1), QStringLiteral("共%1张").arg(entry["data"].count()));
    // Reading the texts has moved the row to the middle. It is put back at the top and laid out
    // before the picture is looked up and tapped.
    screen->_mainTabView->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, section),
                                                 kit::TableView::ScrollPosition::Top, false);
    screen->_mainTabView->layoutIfNeeded();
    kit::ImageView* picture = leftPicture();
    ASSERT_TRUE(picture);
    ASSERT_TRUE(kt::tap(picture));
    // Looked for under the window and not under the screen, because the pager covers the whole
    // window.
    HouseTypeImgView* pager = window->findChild<HouseTypeImgView*>();
    ASSERT_TRUE(pager);
    // The flag tells which column the pager was opened from, 1 for the left, so that a pick
    // changes the right side's list or the left's.
    EXPECT_EQ(pager->flag, 1);
    EXPECT_EQ(pager->label_title->text(), entry["data"].at(0)["name"].toString());
    const double w = pager->scrollView_img->frame().width();
    // At 0.6 of a page's width the nearer page is the second, so the title changes before the
    // scrolling is complete.
    pager->scrollView_img->setContentOffset(QPointF(w * 0.6, 0));
    EXPECT_EQ(pager->label_title->text(), entry["data"].at(1)["name"].toString()) << "past half a page";
    // An offset of -w would work out as page -1; the index is held at 0, so no unit type before
    // the first is looked up.
    pager->scrollView_img->setContentOffset(QPointF(-w, 0));
    EXPECT_EQ(pager->visibleIndex(), 0) << "pulled past the start";
    // Set to exactly the second page, so that the picture tapped below is fully in view.
    pager->scrollView_img->setContentOffset(QPointF(w, 0));
    EXPECT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(pager); }));
    kt::screenshot(window.get(), "compare_unit_type_pager");

    // A tap on the second picture makes it the left side's unit type; the right column stays.
    kit::ImageView* second = nullptr;
    // The pages carry their index as tag, so tag 1 is the second picture.
    for (kit::ImageView* page : pager->scrollView_img->findChildren<kit::ImageView*>()) {
        if (page->tag() == 1)
            second = page;
    }
    ASSERT_TRUE(second);
    ASSERT_TRUE(kt::tap(second));
    // The pager leaves the window after a pick. Waiting for this also makes sure that the next
    // search finds a newly opened one.
    ASSERT_TRUE(kt::pumpUntil([&] { return !window->findChild<HouseTypeImgView*>(); }));
    EXPECT_EQ(ContrastRows::itemNamed(screen->houseTypeArrFirst(), tname)["name"], entry["data"].at(1)["name"]);
    EXPECT_EQ(rowTexts(screen->_mainTabView, 1, section).value(1),
              ContrastRows::totalPriceText(entry["data"].at(1)["totalprice"]));
    // The left project's names come first in the joint list, so the section after its single group
    // belongs to the right project. Its row should still show the right side's own item.
    const QString otherName = screen->totalHouseTypeArr().value(section + 1);
    const Value otherItem = ContrastRows::itemNamed(screen->houseTypeArrSecond(), otherName);
    EXPECT_EQ(rowTexts(screen->_mainTabView, 1, section + 1).value(1),
              ContrastRows::totalPriceText(otherItem["totalprice"]))
        << "the other side's sections are as they were";

    // A tap beside the strip closes without a pick.
    screen->_mainTabView->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, section),
                                                 kit::TableView::ScrollPosition::Top, false);
    screen->_mainTabView->layoutIfNeeded();
    ASSERT_TRUE(leftPicture());
    // Looked up again and not reused from above, since the pick has given the table new contents.
    ASSERT_TRUE(kt::tap(leftPicture()));
    pager = window->findChild<HouseTypeImgView*>();
    ASSERT_TRUE(pager);
    // A point near the pager's top left corner, away from the strip of pictures. The pager must
    // close and the earlier pick must still stand.
    ASSERT_TRUE(kt::tapAt(pager, QPointF(20, 30)));
    ASSERT_TRUE(kt::pumpUntil([&] { return !window->findChild<HouseTypeImgView*>(); }));
    EXPECT_EQ(ContrastRows::itemNamed(screen->houseTypeArrFirst(), tname)["name"], entry["data"].at(1)["name"]);
}

// ---- The shared chart page and the reused rows

TEST_F(Compare, OpenedAgainItMakesNoWebViewAndReusesItsRows)
{
    // A project with a price chart, whose page keeps its own chart page.
    QString charted;
    // Not every project has a price history, so the details are fetched one by one until a project
    // with chart points turns up.
    for (const Value& row : projectRows().elements()) {
        const Value detail = server().call(
            "app/v1/newhouse/show",
            Value::dictionary({{"hid", row["hid"]}, {"htype", 1}, {"i", 123456}, {"k", ClientKey()}}))["data"];
        if (detail["averagepricechats"].count() > 0) {
            charted = row["hid"].toString();
            break;
        }
    }
    ASSERT_FALSE(charted.isEmpty()) << "the seed has a project with a chart";
    // Opens a project page, waits for its chart, closes it and returns the chart's web view. The
    // QPointer turns null if the view is deleted along with the page, so the result tells whether
    // it was kept.
    const auto openPage = [&] {
        auto page = std::make_shared<HouseDetailViewController>();
        page->setHid(charted);
        page->setHtype(1);
        navigation->pushViewController(page, false);
        EXPECT_TRUE(kt::pumpUntil([&] { return page->chartDrawn(); }));
        QPointer<kit::WebView> chart = page->chartWebView();
        navigation->popViewControllerAnimated(false);
        // Popping leaves this last reference. Releasing it destroys the page, and the settle lets
        // deferred deletions run before the pointer is looked at.
        page.reset();
        kt::settle();
        return chart;
    };
    const Value pair = Value::array({projectRows().at(0), projectRows().at(1)});
    // Opens the comparison with the same pair each time and scrolls to the chart row, so a second
    // opening differs from the first only in what has been kept.
    const auto openChart = [&] {
        auto screen = openComparison(0);
        screen->contrastHouseWithContrastArr(pair);
        EXPECT_TRUE(comparisonShown(screen.get()));
        EXPECT_TRUE(kt::tap(screen->_priceInfoBtn));
        screen->_mainTabView->scrollToRowAtIndexPath(kit::IndexPath::forRow(ContrastRows::kPriceChartRow, 0),
                                                     kit::TableView::ScrollPosition::Bottom, false);
        screen->_mainTabView->layoutIfNeeded();
        EXPECT_TRUE(kt::pumpUntil([&] { return !screen->lastChartScript().isEmpty(); }));
        return screen;
    };
    // Takes the pointer by reference so that it can release the caller's own. With a copy, the
    // screen would outlive the pop and its chart would not be given back.
    const auto closeComparison = [&](std::shared_ptr<HousingContrastViewController>& screen) {
        navigation->popViewControllerAnimated(false);
        screen.reset();
        kt::settle();
    };

    QPointer<kit::WebView> pageChart = openPage();
    ASSERT_TRUE(pageChart) << "kept for the next project page";
    auto screen = openChart();
    QPointer<kit::WebView> compareChart = screen->chartView();
    ASSERT_TRUE(compareChart);

    // Rows shown again take the cells and labels they had: switching tabs builds no row anew.
    kit::TableView* table = screen->_mainTabView;
    const auto cells = [&] { return table->findChildren<ContrastRowCell*>().size(); };
    // Back to the first aspect, whose row 0 is a plain text row; the chart row left before it is
    // another kind of cell.
    ASSERT_TRUE(kt::tap(screen->_statusBtn));
    table->scrollToRowAtIndexPath(kit::IndexPath::forRow(0, 0), kit::TableView::ScrollPosition::Top, false);
    table->layoutIfNeeded();
    auto* first = qobject_cast<ContrastTextCell*>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    // Becomes null if the label is deleted, which is how rebuilding a row would show, even if the
    // new label had the same text.
    QPointer<kit::Label> leftValue = first->values[0].data();
    const auto made = cells();
    // Goes once through the four aspects and ends where it began, so the first row is shown again
    // with the contents it had.
    for (kit::Button* tab : {screen->_priceInfoBtn.data(), screen->_buildingProgressBtn.data(),
                             screen->_surroundingBtn.data(), screen->_statusBtn.data()}) {
        ASSERT_TRUE(kt::tap(tab));
        table->layoutIfNeeded();
    }
    kt::settle();
    EXPECT_TRUE(leftValue) << "a row's labels outlive a new display";
    // The count includes hidden cells kept for reuse. One more is allowed, for the chart row's own
    // kind of cell; text rows made anew for each aspect would exceed it.
    EXPECT_LE(cells(), made + 1) << "at most the chart row's cell is new";
    closeComparison(screen);
    ASSERT_TRUE(compareChart) << "the comparison's chart page is kept";
    // Kept but hidden, so it does not show over the screens in between; opening the comparison
    // again has to unhide it.
    EXPECT_TRUE(compareChart->isHidden());

    // Opened again: the kept pages serve both screens, and no web view is made.
    const int pagesBefore = ChartHost::pagesMade();
    // Both counts are taken with the kept pages already there. The number of web views can stay
    // equal only if the kept one remains inside the window while it is hidden.
    const auto webViews = window->findChildren<kit::WebView*>().size();
    screen = openChart();
    EXPECT_EQ(screen->chartView(), compareChart.data());
    EXPECT_EQ(window->findChildren<kit::WebView*>().size(), webViews);
    EXPECT_FALSE(compareChart->isHidden()) << "the chart row holds it";
    kt::screenshot(window.get(), "compare_price_chart_kept");
    closeComparison(screen);
    // The project page gets back its own view and not the comparison's, so the two kinds of screen
    // keep separate chart pages. The final count confirms that neither reopening made another.
    EXPECT_EQ(openPage().data(), pageChart.data()) << "the project page takes its own kept page";
    EXPECT_EQ(ChartHost::pagesMade(), pagesBefore);
}

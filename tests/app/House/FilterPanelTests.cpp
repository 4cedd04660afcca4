// The filter drop-down panel: its columns from the city database, the choices it posts, the
// residential list turning those choices into its request keys, and where panel, columns and tab
// titles lie on the screen of both lists.
#include "ProjectRowTestSupport.h"
#include "House/CommercialHouse.h"
#include "House/FilterTabBar.h"
#include "House/QVPickerViewController.h"
#include "House/ScreenHouesViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/TextMeasurer.h"

#include <QObject>
#include <QTextLayout>

#include <functional>

#include <gtest/gtest.h>

using kit::Value;
using namespace listtest;

namespace {

// Every notification the panel posts, with its object.
class Posts : public QObject {
public:
    // Listens to all five notifications, including those a given test does not expect, so an
    // unwanted post makes an exact comparison with the list fail.
    Posts()
    {
        for (const QString& name :
             {QVPickerViewController::kAreaChoiceNotification, QVPickerViewController::kPriceChoiceNotification,
              QVPickerViewController::kFeatureChoiceNotification, QVPickerViewController::kRegionNotification,
              QVPickerViewController::kTypeNotification}) {
            kit::NotificationCenter::defaultCenter().addObserver(this, name, [this](const kit::Notification& n) {
                seen << QPair<QString, QString>(n.name, n.object.toString());
            });
        }
    }
    // Pairs of notification name and object text in the order posted. It grows through a test
    // unless cleared, so later checks look at the last entry or clear it first.
    QList<QPair<QString, QString>> seen;
};

// Stands in for the list that owns a panel: it counts the requests to close and leaves the panel
// open, so a test can go on using it.
class Closer : public QVPickerDelegate {
public:
    void touchRemoveQVCityPicker() override { ++touches; }
    int touches = 0;
};

class FilterPanel : public ListScreenTest {
protected:
    // Builds a panel on its own, without a list around it, in the order a panel needs: delegate
    // and column type, frame and superview, the column itself, then the mode. Types 1, 2 and 3 are
    // area, price and feature. With chooseType 1 choices are posted for the lists; 2 is the other
    // mode tested below.
    std::shared_ptr<QVPickerViewController> panel(unsigned type, int chooseType = 1)
    {
        auto p = std::make_shared<QVPickerViewController>();
        p->setDelegate(&closer);
        p->setQvPickerType(type);
        // The price column has nine rows of 44, 396 in all, so it gets 400 points; the others get
        // 366.
        p->view()->setFrame(QRectF(0, 112, 320, type == 2 ? 400 : 366));
        navigation->topViewController()->view()->addSubview(p->view());
        if (type == 1)
            p->createAddressPicker();
        else if (type == 2)
            p->createPricePicker();
        else
            p->createFeaturePicker();
        p->setChooseType(chooseType);
        // The districts come in after the column is created, so an area panel is handed out only
        // when they are there.
        if (type == 1) {
            EXPECT_TRUE(districtsArrived(p.get()));
        }
        p->view()->layoutIfNeeded();
        return p;
    }

    // Near the row's left edge: with a district chosen, only the district names' column of the
    // district list is uncovered.
    static bool tapListRow(FilterColumnTable* list, int row)
    {
        kit::TableView* table = list->tableView();
        const auto path = kit::IndexPath::forRow(row, 0);
        // A cell exists only for a row on screen, so the row is scrolled into view and laid out
        // before it is asked for.
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        kit::TableViewCell* cell = table->cellForRowAtIndexPath(path);
        // Without a cell the result is false and the caller's check fails. The point is half way
        // down a 44-point row, and its x of 40 lies left of 120, where the street column begins.
        return cell && kt::tapAt(cell, QPointF(40, 22));
    }

    // Opens the commercial list and waits for its first load, so its opening request is already
    // counted when a test takes a request count.
    std::shared_ptr<CommercialHouse> openCommercial()
    {
        auto list = std::make_shared<CommercialHouse>();
        list->setHtype(2);
        list->hidesBottomBarWhenPushed = true;
        push(list);
        EXPECT_TRUE(rowsAtLeast(list->mainTable, 1));
        EXPECT_TRUE(busyOverlayGone());
        return list;
    }

    // Where a view lies in the window.
    static QRectF inWindow(kit::View* view) { return view->convertRectToView(view->bounds(), nullptr); }

    // Opens the residential list and waits for its first ten rows. The opening request is number
    // 1, which is why tests count the first choice as request 2.
    std::shared_ptr<ScreenHouesViewController> openList()
    {
        auto list = std::make_shared<ScreenHouesViewController>();
        list->setIspoop(1);
        push(list);
        EXPECT_TRUE(rowsArrive(list->mainTable, 10));
        EXPECT_TRUE(busyOverlayGone());
        return list;
    }

    // Panels built by panel() hold a pointer to this member as their delegate.
    Closer closer;
    // Created with the fixture and therefore listening before a test builds its first panel.
    Posts posts;
};

}  // namespace

TEST_F(FilterPanel, PriceBandsAndFeatureTags)
{
    const QStringList labels = QVPickerViewControllerModel::priceBandLabels();
    const QStringList keys{"0-5000",    "5000-6000",  "6000-7000",   "7000-8000",
                           "8000-9000", "9000-11000", "11000-15000", "15000-999999999"};
    // Must hold before the loop, which uses an index into the labels to read the keys as well.
    ASSERT_EQ(labels.size(), keys.size());
    EXPECT_EQ(labels.front(), "5千以下");
    EXPECT_EQ(labels.back(), "1.5万以上");
    for (int i = 0; i < labels.size(); ++i)
        EXPECT_EQ(QVPickerViewControllerModel::priceKeyForBand(labels[i]), keys[i]) << labels[i].toStdString();
    // "不限" is a known choice with an empty key, which clears the filter. A label that is no band
    // gives no value at all, so callers can tell the two apart.
    EXPECT_EQ(QVPickerViewControllerModel::priceKeyForBand("不限"), QString());
    EXPECT_FALSE(QVPickerViewControllerModel::priceKeyForBand("1万左右"));

    EXPECT_EQ(QVPickerViewControllerModel::featureTags(1).size(), 12);
    EXPECT_EQ(QVPickerViewControllerModel::featureTags(1).front(), "品牌开发商");
    EXPECT_EQ(QVPickerViewControllerModel::featureTags(2).size(), 8);
    // Kinds 3 and 7 share one set of tags.
    EXPECT_EQ(QVPickerViewControllerModel::featureTags(3), QVPickerViewControllerModel::featureTags(7));
    EXPECT_EQ(QVPickerViewControllerModel::featureTags(3).front(), "中心商务区");
    EXPECT_TRUE(QVPickerViewControllerModel::featureTags(2).contains("高回报率"));
    EXPECT_TRUE(QVPickerViewControllerModel::featureTags(3).contains("高回报率"));
}

TEST_F(FilterPanel, AreaColumnChoosesADistrictThenAStreet)
{
    auto p = panel(1);
    const auto& all = districts();
    ASSERT_FALSE(all.isEmpty());
    DistrictsTable* list = p->districtsTable.get();
    ASSERT_TRUE(list);
    // One row more than there are districts, for "不限" at the top; this is why a district's row is
    // its index plus one throughout these tests.
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), all.size() + 1);
    EXPECT_EQ(list->titleForRow(0), "不限");
    // Rows of 44 up to a limit of 300: five districts make six rows and 264 points, while six make
    // seven rows, 308, cut to 300.
    EXPECT_DOUBLE_EQ(list->view()->frame().height(), std::min(44.0 * (all.size() + 1), 300.0));

    // A district opens its streets beside the district column and posts nothing yet.
    const int index = static_cast<int>(
        std::find_if(all.begin(), all.end(), [](const District& d) { return !d.circles.isEmpty(); }) - all.begin());
    // If no district has streets, the search ends at the size of the list; this stops the test
    // before that index is read.
    ASSERT_LT(index, all.size());
    const District& district = all[index];
    ASSERT_TRUE(tapListRow(list, index + 1));
    EXPECT_TRUE(posts.seen.isEmpty());
    // The chosen district is kept in the user defaults, not posted. A later "不限" among its streets
    // relies on it to know which district is meant.
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_pid).toString(), district.areaid);
    ASSERT_TRUE(p->streetsTable);
    EXPECT_DOUBLE_EQ(p->streetsTable->view()->frame().x(), 120);
    EXPECT_EQ(p->streetsTable->tableView()->numberOfRowsInSection(0), district.circles.size() + 1);
    // The street column is never shorter than the district column. With a district column of 264,
    // two streets need only 132 but still get 264, so no district rows show below them.
    EXPECT_DOUBLE_EQ(p->streetsTable->view()->frame().height(),
                     std::max(std::min(44.0 * (district.circles.size() + 1), 300.0), list->view()->frame().height()));

    // A street posts its own id (not its district's) and its name.
    ASSERT_TRUE(tapListRow(p->streetsTable.get(), 1));
    ASSERT_EQ(posts.seen.size(), 1);
    EXPECT_EQ(posts.seen[0].first, "selectorressChooseAction");
    EXPECT_EQ(posts.seen[0].second, district.circles[0].first + "-" + district.circles[0].second);

    // "不限" in the district column forgets the district, posts at once and closes the streets.
    ASSERT_TRUE(tapListRow(list, 0));
    // Absent, not empty: the stored district is removed, so "不限" now means the whole city.
    EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_pid).isAbsent());
    EXPECT_EQ(posts.seen.last(), (QPair<QString, QString>("selectorressChooseAction", "不限")));
    EXPECT_FALSE(p->streetsTable);

    // Price and back to area: the same district list, the same height; the indicator line goes
    // under the middle filter tab and back under the first.
    EXPECT_EQ(p->indicator->underline()->frame(), QRectF(0, 0, 320.0 / 3, 1));
    // Remembered before the switch, to show that hiding and reusing the column does not resize it.
    const double height = list->view()->frame().height();
    // The type is set before the matching column is created, here and on the way back.
    p->setQvPickerType(2);
    p->createPricePicker();
    // The line is a third of the 320-point width, so the second tab's starts at 320/3.
    EXPECT_EQ(p->indicator->underline()->frame(), QRectF(320.0 / 3, 0, 320.0 / 3, 1));
    p->setQvPickerType(1);
    p->createAddressPicker();
    EXPECT_EQ(p->indicator->underline()->frame(), QRectF(0, 0, 320.0 / 3, 1));
    // The same object as before the switch: the district list is reused, not rebuilt.
    EXPECT_EQ(p->districtsTable.get(), list);
    EXPECT_DOUBLE_EQ(list->view()->frame().height(), height);
    EXPECT_TRUE(list->view()->isDescendantOfView(p->mainView));
}

TEST_F(FilterPanel, CityWithoutDistrictsOffersOnlyAny)
{
    // Empties the stored regions before the panel is built, since the column is filled from them.
    WebsitemanagementDao().replaceRegion({});
    auto p = panel(1);
    EXPECT_EQ(p->districtsTable->tableView()->numberOfRowsInSection(0), 1);
    EXPECT_DOUBLE_EQ(p->districtsTable->view()->frame().height(), 44);
    ASSERT_TRUE(tapListRow(p->districtsTable.get(), 0));
    EXPECT_EQ(posts.seen, (QList<QPair<QString, QString>>{{"selectorressChooseAction", "不限"}}));
}

TEST_F(FilterPanel, ChoiceModeDecidesWhatIsPosted)
{
    struct Case {
        int chooseType;
        unsigned column;
        int row;
        QList<QPair<QString, QString>> expected;
    };
    // Mode 1 posts each column's own notification. Mode 2 posts nothing for a price and
    // "selectType" for a feature. Row 0 is "不限" in the price column, so row 3 is the third band,
    // and row 9 of the features is the ninth tag.
    const Case cases[] = {
        {1, 2, 3, {{"selectorpriceChooseAction", "6千-7千"}}},
        {1, 2, 0, {{"selectorpriceChooseAction", "不限"}}},
        {2, 2, 3, {}},
        {1, 3, 9, {{"selectorfeatureChooseAction", "地铁房"}}},
        {2, 3, 1, {{"selectType", "品牌开发商"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("mode %1 column %2 row %3").arg(c.chooseType).arg(c.column).arg(c.row).toStdString());
        // Cleared per case, so the comparison holds only what this case's tap posted, including
        // nothing at all.
        posts.seen.clear();
        auto p = panel(c.column, c.chooseType);
        // The casts give both branches the shared base type that tapListRow takes.
        FilterColumnTable* list = c.column == 2 ? static_cast<FilterColumnTable*>(p->priceTable.get())
                                                : static_cast<FilterColumnTable*>(p->featureTable.get());
        ASSERT_TRUE(tapListRow(list, c.row));
        EXPECT_EQ(posts.seen, c.expected);
        // Takes this case's panel off the screen, so it does not lie under the next one.
        p->view()->removeFromSuperview();
    }
}

TEST_F(FilterPanel, TouchBesideTheListsAsksToClose)
{
    auto p = panel(2);
    // The price column is 396 high in a 400-point panel: below it is the panel's own ground.
    ASSERT_TRUE(kt::tapAt(p->view(), QPointF(160, 398)));
    // The tap at y 398 falls in the four points between the end of the rows at 396 and the panel's
    // edge at 400.
    EXPECT_EQ(closer.touches, 1);
    ASSERT_TRUE(tapListRow(p->priceTable.get(), 2));
    EXPECT_EQ(closer.touches, 1) << "a row is a choice, not a touch beside the lists";
}

TEST_F(FilterPanel, ResidentialListTurnsChoicesIntoRequestKeys)
{
    auto list = openList();
    const auto& all = districts();

    // Price: the band's key goes out, the tab shows the band, the panel closes, page 1 again.
    ASSERT_TRUE(kt::tap(list->priceBtn));
    ASSERT_TRUE(list->qvPickerViewCtrl());
    // The "p" arrow picture marks the tab whose panel is open, and the "n" picture a closed one;
    // the names are compared to tell them apart.
    EXPECT_EQ(list->priceSelectImg->image().name(), kit::Image::named("down_select_p.png").name());
    ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->priceTable.get(), 3));
    // Request 2, since opening the list was request 1. Each choice below adds exactly one, up to 6
    // for the feature.
    Value params = waitForRequest("newhouse/list", 2)["params"];
    EXPECT_EQ(params["pricekey"].toString(), "6000-7000");
    // This list spells the key "currentpage"; the commercial list spells it "currentPage".
    EXPECT_EQ(params["currentpage"].toString(), "1");
    EXPECT_EQ(list->pricelanel->text(), "6千-7千");
    EXPECT_FALSE(list->qvPickerViewCtrl());
    EXPECT_EQ(list->priceSelectImg->image().name(), kit::Image::named("down_select_n.png").name());

    // Area: a street filters by the street itself, shown by its name.
    const int index = static_cast<int>(
        std::find_if(all.begin(), all.end(), [](const District& d) { return !d.circles.isEmpty(); }) - all.begin());
    ASSERT_TRUE(kt::tap(list->regionBtn));
    // The last choice closed the panel, so this is a newly opened one and its districts have to
    // arrive before a row can be tapped.
    ASSERT_TRUE(districtsArrived(list->qvPickerViewCtrl()));
    ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->districtsTable.get(), index + 1));
    // Row 1 is the first street, as row 0 is "不限"; the request must carry that street's id, not
    // the district's.
    ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->streetsTable.get(), 1));
    params = waitForRequest("newhouse/list", 3)["params"];
    EXPECT_EQ(params["areakey"].toString(), all[index].circles[0].first);
    EXPECT_EQ(params["pricekey"].toString(), "6000-7000") << "the other keys stay";
    EXPECT_EQ(list->regionlabel->text(), all[index].circles[0].second);

    // "不限" in that district's street column keeps the district; in the district column, the city.
    ASSERT_TRUE(kt::tap(list->regionBtn));
    ASSERT_TRUE(districtsArrived(list->qvPickerViewCtrl()));
    ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->districtsTable.get(), index + 1));
    ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->streetsTable.get(), 0));
    // The posted text is just "不限" in both columns. In the street column a district is still
    // stored, so its id is sent; in the district column it has been forgotten, and "0" is sent.
    EXPECT_EQ(waitForRequest("newhouse/list", 4)["params"]["areakey"].toString(), all[index].areaid);
    EXPECT_EQ(list->regionlabel->text(), all[index].name) << "the tab names the district it still filters by";
    ASSERT_TRUE(kt::tap(list->regionBtn));
    ASSERT_TRUE(districtsArrived(list->qvPickerViewCtrl()));
    ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->districtsTable.get(), 0));
    EXPECT_EQ(waitForRequest("newhouse/list", 5)["params"]["areakey"].toString(), "0");
    EXPECT_EQ(list->regionlabel->text(), "不限");

    // Feature: the tag itself.
    ASSERT_TRUE(kt::tap(list->featuresBtn));
    ASSERT_EQ(list->qvPickerViewCtrl()->featureTable->featuresArr(), QVPickerViewControllerModel::featureTags(1));
    ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->featureTable.get(), 9));
    EXPECT_EQ(waitForRequest("newhouse/list", 6)["params"]["featurekey"].toString(), "地铁房");
    EXPECT_EQ(list->featureslabel->text(), "地铁房");

    // The rows are the filtered page.
    ASSERT_TRUE(kt::pumpUntil([&] { return !list->loadHead(); }));
    // Read only after loadHead has cleared, so these are the rows of the last answer and not those
    // of an earlier choice.
    for (const Value& row : list->houseArrays().elements())
        EXPECT_TRUE(row["features"].toString().contains("地铁房")) << row["features"].toString().toStdString();
}

TEST_F(FilterPanel, TabsOpenSwitchAndCloseThePanel)
{
    auto list = openList();
    ASSERT_TRUE(kt::tap(list->regionBtn));
    // Kept to check below that the next tab works on this same panel.
    QVPickerViewController* open = list->qvPickerViewCtrl();
    ASSERT_TRUE(open);
    EXPECT_EQ(open->chooseType(), 1);
    EXPECT_DOUBLE_EQ(open->view()->frame().y(), 112);
    // The panel starts right under the tabs at 112 and takes up the rest of the list's view.
    EXPECT_DOUBLE_EQ(open->view()->frame().bottom(), list->view()->frame().height());

    // Another tab switches the open panel's column without closing it.
    ASSERT_TRUE(kt::tap(list->featuresBtn));
    EXPECT_EQ(list->qvPickerViewCtrl(), open);
    EXPECT_EQ(open->qvPickerType, 3u);
    EXPECT_EQ(list->featureSelectImg->image().name(), kit::Image::named("down_select_p.png").name());
    EXPECT_EQ(list->addressSelectImg->image().name(), kit::Image::named("down_select_n.png").name());
    kt::screenshot(window.get(), "filter_panel_features");

    // The same tab again closes it; a touch beside the lists does too.
    ASSERT_TRUE(kt::tap(list->featuresBtn));
    EXPECT_FALSE(list->qvPickerViewCtrl());
    ASSERT_TRUE(kt::tap(list->priceBtn));
    ASSERT_TRUE(list->qvPickerViewCtrl());
    kt::screenshot(window.get(), "filter_panel_prices");
    // Calls the handler directly; a real touch on the ground beside the rows is tested with the
    // veil.
    list->qvPickerViewCtrl()->touchedOutsideLists();
    EXPECT_FALSE(list->qvPickerViewCtrl());
}

TEST_F(FilterPanel, ChoicesMeantForTheCommercialListChangeNothingHere)
{
    auto list = openList();
    const int requests = requestCount("newhouse/list");
    // Written after the list has opened, so that this value is the one in force when the choices
    // arrive. It names the commercial list as the last sender, and both posts are then for that
    // list.
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("1"), UserDefaultKey::BuildingDishScreening);
    kit::NotificationCenter::defaultCenter().post(QVPickerViewController::kPriceChoiceNotification, Value("6千-7千"));
    kit::NotificationCenter::defaultCenter().post(QVPickerViewController::kFeatureChoiceNotification, Value("地铁房"));
    // A request sent by mistake would have gone out by now, so an unchanged count means none was
    // sent.
    ASSERT_TRUE(kt::settleRequests());
    EXPECT_EQ(requestCount("newhouse/list"), requests);
    EXPECT_FALSE(list->pricekey());
    EXPECT_FALSE(list->featurekey());
    // The tab still has its opening title: neither the key nor the text took the choice.
    EXPECT_EQ(list->pricelanel->text(), "价格");
}

TEST_F(FilterPanel, AreaScreenshot)
{
    auto list = openList();
    ASSERT_TRUE(kt::tap(list->regionBtn));
    ASSERT_TRUE(districtsArrived(list->qvPickerViewCtrl()));
    const auto& all = districts();
    const int index = static_cast<int>(
        std::find_if(all.begin(), all.end(), [](const District& d) { return d.circles.size() > 1; }) - all.begin());
    // The picture is taken either way; the street column is in it only when a district has more
    // than one street.
    if (index < all.size()) {
        ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->districtsTable.get(), index + 1));
    }
    kt::screenshot(window.get(), "filter_panel_area");
}

namespace {

// Title and arrow sit as one group in the middle of their tab, the title whole.
void expectCentred(kit::Label* title)
{
    SCOPED_TRACE(title->text().toStdString());
    kit::View* tab = title->superview();
    ASSERT_TRUE(tab);
    kit::ImageView* arrow = nullptr;
    // The arrow is found by its object name among the tab's children, and a tab without one fails
    // the check below before the arrow is used.
    for (kit::View* view : tab->subviews()) {
        if (view->objectName() == "filterTabArrow")
            arrow = qobject_cast<kit::ImageView*>(view);
    }
    ASSERT_TRUE(arrow);
    EXPECT_GE(title->frame().x(), 0);
    EXPECT_LE(arrow->frame().right(), tab->frame().width());
    // The middle of the group is half way between the title's left edge and the arrow's right
    // edge. In a tab 106 wide, a title starting at 20 and an arrow ending at 86 give 53, the tab's
    // middle; half a point either way is allowed.
    EXPECT_NEAR((title->frame().left() + arrow->frame().right()) / 2, tab->frame().width() / 2, 0.5);
    EXPECT_DOUBLE_EQ(arrow->frame().center().y(), tab->frame().height() / 2);
    // A title whose single line fits its frame needs no further check; only a longer one goes on
    // to the wrapping checks.
    const double oneLine = kit::TextMeasurer::width(title->text(), title->font());
    if (oneLine <= title->frame().width())
        return;
    // Too long for one line: it wraps inside the tab instead of being cut.
    EXPECT_EQ(title->numberOfLines(), 0);
    // The height the text needs when wrapped to the title's width must fit in the title's frame,
    // or a line would be cut off.
    EXPECT_LE(kit::TextMeasurer::boundingSize(title->text(), title->font(), title->frame().width()).height(),
              title->frame().height());
}

}  // namespace

TEST_F(FilterPanel, VeilCoversEverythingBelowTheTabs)
{
    // Whatever height the list gives the panel, the veil reaches the bottom of the screen, and a
    // touch on it closes the panel rather than opening the project under it.
    auto residential = openList();
    // The panel is a function and not a pointer, because the touch closes the panel and the list
    // must then be asked again whether it still has one.
    struct Case {
        kit::Button* tab;
        std::function<QVPickerViewController*()> panel;
        double top;
    };
    const auto check = [&](const Case& c) {
        ASSERT_TRUE(kt::tap(c.tab));
        QVPickerViewController* p = c.panel();
        ASSERT_TRUE(p);
        const QRectF veil = inWindow(p->mainView);
        // One point below the tabs, because the indicator line above the veil is one point high.
        EXPECT_DOUBLE_EQ(veil.top(), c.top + 1);
        EXPECT_DOUBLE_EQ(veil.bottom(), window->frame().height());
        // The number of screens before the touch; one more afterwards would mean the touch went
        // through to a project row.
        const auto opened = navigation->viewControllers().size();
        // Four points above the bottom edge, well below the rows, where only the veil can take the
        // touch.
        ASSERT_TRUE(kt::tapAt(p->mainView, QPointF(160, p->mainView->frame().height() - 4)));
        EXPECT_FALSE(c.panel()) << "the touch closed the panel";
        EXPECT_EQ(navigation->viewControllers().size(), opened) << "and opened no project";
    };
    // Area and price are both tried because their columns differ in height. Each round starts with
    // no panel open, as the round before has closed its own.
    for (kit::Button* tab : {residential->regionBtn.data(), residential->priceBtn.data()})
        check({tab, [&] { return residential->qvPickerViewCtrl(); }, 112});

    navigation->popViewControllerAnimated(false);
    auto commercial = openCommercial();
    for (kit::Button* tab : {commercial->regionBtn.data(), commercial->priceBtn.data()})
        check({tab, [&] { return commercial->qvPickerViewCtrl(); }, 155});
}

TEST_F(FilterPanel, StreetColumnCoversTheDistrictColumnBesideTheNames)
{
    auto p = panel(1);
    const auto& all = districts();
    ASSERT_GE(all.size(), 2);
    // The district with the fewest streets: its street column has fewer rows than the districts.
    const auto fewest = std::min_element(all.begin(), all.end(), [](const District& a, const District& b) {
        return a.circles.size() < b.circles.size();
    });
    const int index = static_cast<int>(fewest - all.begin());
    // Guarantees the case under test: with fewer streets than districts, the street rows end
    // before the district rows do.
    ASSERT_LT(fewest->circles.size(), all.size());
    DistrictsTable* districtList = p->districtsTable.get();
    ASSERT_TRUE(tapListRow(districtList, index + 1));
    ASSERT_TRUE(p->streetsTable);

    const QRectF districtsFrame = districtList->view()->frame();
    const QRectF streetsFrame = p->streetsTable->view()->frame();
    // From 120 to the right edge at 320, and exactly as high as the district column.
    EXPECT_EQ(streetsFrame, QRectF(120, 0, 200, districtsFrame.height()));
    EXPECT_DOUBLE_EQ(districtsFrame.x(), 0);

    // Below the last street, beside the district names, is the street column's blank ground: a
    // touch there is ignored and does not pick the district row beneath.
    const double y = districtsFrame.height() - 10;
    // Makes sure the point is below the last street. With five districts the column is 264 high
    // and y is 254, while two streets end at 132. The x of 200 is right of 120, so the touch lands
    // in the street column.
    ASSERT_GT(y, 44.0 * (fewest->circles.size() + 1));
    ASSERT_TRUE(kt::tapAt(p->mainView, QPointF(200, y)));
    // Three things must stay as they were: the stored district, the list of posts, and the count
    // of requests to close.
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::region_pid).toString(), fewest->areaid);
    EXPECT_TRUE(posts.seen.isEmpty());
    EXPECT_EQ(closer.touches, 0);
    kt::screenshot(p->view(), "filter_panel_short_street_column");

    // "不限" among those streets keeps the district and names it.
    ASSERT_TRUE(tapListRow(p->streetsTable.get(), 0));
    EXPECT_EQ(posts.seen, (QList<QPair<QString, QString>>{{"selectorressChooseAction", "不限"}}));
    // The post says only "不限", so the panel offers the district's name separately for the tab
    // title.
    EXPECT_EQ(p->areaTitle(), fewest->name);
}

TEST_F(FilterPanel, TabTitlesSitInTheMiddleOfTheirTabs)
{
    auto list = openList();
    // The titles as the list opens, before any choice has changed them.
    for (kit::Label* title : {list->regionlabel.data(), list->pricelanel.data(), list->featureslabel.data()})
        expectCentred(title);

    // Every title a choice can bring, from the shortest to one that needs two lines.
    const QString titles[] = {"不限", "高新区", "1.1万-1.5万", "酒店式公寓", "知名商户入驻", "国际会展中心南片区"};
    for (const QString& text : titles) {
        // Lets the label take as many lines as it needs, which the longest title depends on to
        // pass the wrapping check.
        list->featureslabel->setNumberOfLines(0);
        setFilterTabTitle(list->featureslabel, text);
        EXPECT_EQ(list->featureslabel->text(), text);
        expectCentred(list->featureslabel);
    }

    // A word that fits the tab stays on one line, never broken inside ("LOF/T"): the lines the
    // label lays its text out in at its width.
    const auto linesAt = [](kit::Label* label) {
        QTextLayout layout(label->text(), label->font());
        QTextOption option;
        // This mode breaks inside a word when the word is too wide for the line, so a word that
        // does not fit shows up as a second line.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        int lines = 0;
        // Each line must be given its width before the next is created, as that decides where the
        // following line starts. An invalid line means the text is used up.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(label->frame().width());
            ++lines;
        }
        layout.endLayout();
        return lines;
    };
    for (const QString& word : QVPickerViewControllerModel::featureTags(1)) {
        setFilterTabTitle(list->featureslabel, word);
        // Only words of up to four characters are held to one line; longer tags may wrap.
        if (word.size() <= 4) {
            EXPECT_EQ(linesAt(list->featureslabel), 1) << word.toStdString();
        }
    }

    // A real choice goes through the same.
    ASSERT_TRUE(kt::tap(list->priceBtn));
    // Row 7 is the seventh band after "不限", "1.1万-1.5万".
    ASSERT_TRUE(tapListRow(list->qvPickerViewCtrl()->priceTable.get(), 7));
    EXPECT_EQ(list->pricelanel->text(), "1.1万-1.5万");
    expectCentred(list->pricelanel);
    kt::screenshot(window.get(), "filter_tabs_after_choices");
}

TEST_F(FilterPanel, TopPriceBandIsReachableByATap)
{
    // The panel opens on the area column and turns into the price column (the height its owner
    // gave the area column), on both lists.
    using PanelOf = std::function<QVPickerViewController*()>;
    // Runs the whole path on one list: open area, switch to price, scroll if needed, and tap the
    // last band. The panel and the title are passed as functions because both change during the
    // run.
    const auto reach = [&](kit::Button* area, kit::Button* price, const PanelOf& panelOf,
                           const std::function<QString()>& priceTitle, const char* shot) {
        SCOPED_TRACE(shot);
        ASSERT_TRUE(kt::tap(area));
        // The panel stays open and turns into the price column, keeping the frame it was opened
        // with.
        ASSERT_TRUE(kt::tap(price));
        QVPickerViewController* p = panelOf();
        ASSERT_TRUE(p && p->priceTable);
        kit::TableView* table = p->priceTable->tableView();
        // Where the column is taller than the room, a finger pushes it up as far as it goes.
        const double h = table->frame().height();
        // A column that fits entirely has nothing to scroll, so the drag is left out.
        if (table->maximumContentOffset().y() > 0) {
            ASSERT_TRUE(kt::drag(table, QPointF(160, h - 10), QPointF(160, 10), 16));
            // Waits until the table stands still; while it slows down, the last cell's place would
            // still be changing.
            ASSERT_TRUE(kt::pumpUntil([&] { return !table->isDragging() && !table->isDecelerating(); }));
        }
        table->layoutIfNeeded();
        // Row 8 is the last: "不限" and eight bands. A null cell would mean the row is not on
        // screen.
        kit::TableViewCell* last = table->cellForRowAtIndexPath(kit::IndexPath::forRow(8, 0));
        ASSERT_TRUE(last) << "the last row is on screen";
        EXPECT_EQ(last->textLabel()->text(), "1.5万以上");
        const QRectF where = inWindow(last);
        // The row must end inside both the panel and the window, so that all of it can be seen and
        // touched.
        EXPECT_LE(where.bottom(), inWindow(p->view()).bottom());
        EXPECT_LE(where.bottom(), window->frame().height());
        kt::screenshot(window.get(), shot);
        ASSERT_TRUE(kt::tap(last));
        EXPECT_EQ(priceTitle(), "1.5万以上");
        EXPECT_FALSE(panelOf());
    };

    auto commercial = openCommercial();
    // Taken before the choice, so that the wait below is for the one request the choice sends.
    const int sent = requestCount("newhouse/list");
    reach(
        commercial->regionBtn, commercial->priceBtn, [&] { return commercial->qvPickerViewCtrl(); },
        [&] { return commercial->pricelanel->text(); }, "filter_panel_commercial_prices");
    EXPECT_EQ(waitForRequest("newhouse/list", sent + 1)["params"]["pricekey"].toString(), "15000-999999999");

    // Leaves the commercial list before the same path is run on the residential one.
    navigation->popViewControllerAnimated(false);
    auto residential = openList();
    reach(
        residential->regionBtn, residential->priceBtn, [&] { return residential->qvPickerViewCtrl(); },
        [&] { return residential->pricelanel->text(); }, "filter_panel_residential_prices");
}

TEST_F(FilterPanel, ColumnTallerThanTheRoomScrollsToItsLastRow)
{
    // A short screen: 308 points under the tabs for the 396-point price column.
    auto* host = new kit::View(QRectF(0, 0, 320, 420));
    navigation->topViewController()->view()->addSubview(host);
    // Built by hand and not through panel(), because it has to lie in the short host view.
    auto p = std::make_shared<QVPickerViewController>();
    p->setDelegate(&closer);
    p->setQvPickerType(2);
    // The frame asked for would end at 512, beyond the host's 420; the checks below expect the
    // panel to shorten itself to the host's bottom.
    p->view()->setFrame(QRectF(0, 112, 320, 400));
    host->addSubview(p->view());
    p->createPricePicker();
    p->setChooseType(1);

    kit::TableView* table = p->priceTable->tableView();
    EXPECT_DOUBLE_EQ(p->view()->frame().bottom(), 420);
    // The panel's 308 points less one for the indicator line leave 307 for 396 points of rows, so
    // 89 of them start out of sight.
    EXPECT_DOUBLE_EQ(table->frame().height(), 420 - 112 - 1);
    ASSERT_GT(table->maximumContentOffset().y(), 0) << "the column scrolls";
    // The finger travels from 297 up to 10, which is 287 points and more than the 89 hidden, so
    // one drag reaches the end.
    ASSERT_TRUE(kt::drag(table, QPointF(160, table->frame().height() - 10), QPointF(160, 10), 16));
    ASSERT_TRUE(kt::pumpUntil([&] { return !table->isDragging() && !table->isDecelerating(); }));
    // The table rests exactly at its end, neither short of it nor pulled past it.
    EXPECT_DOUBLE_EQ(table->contentOffset().y(), table->maximumContentOffset().y());
    table->layoutIfNeeded();
    kit::TableViewCell* last = table->cellForRowAtIndexPath(kit::IndexPath::forRow(8, 0));
    ASSERT_TRUE(last);
    EXPECT_LE(inWindow(last).bottom(), inWindow(host).bottom());
    // In mode 1 a price row posts its label, so the single post below shows that the tap reached
    // the last row and not its neighbour.
    ASSERT_TRUE(kt::tap(last));
    EXPECT_EQ(posts.seen, (QList<QPair<QString, QString>>{{"selectorpriceChooseAction", "1.5万以上"}}));
}

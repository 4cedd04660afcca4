// The browsing history: projects opened from the residential list, listed newest first and opened
// again with their own kind; a shop drawn as a residential row; a long history shows its newest
// twenty; the compare list keeps its own row of a project that is also in the history.
#include "MyListsTestSupport.h"

#include "User/MyLists/MyBrowserHistoryModel.h"
#include "User/MyLists/MyBrowserHistoryViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ScreenHouesViewController.h"

using namespace myliststest;

namespace {

// Supplies rows in two ways: summary() for entries made up by a test, and recorded() for putting
// one into the history by the route that reports back when it is done.
class BrowsingHistory : public MyListsTest {
protected:
    // The history is read in the background, so isRead() is awaited before the rows are counted.
    // It turns true for an empty history as well.
    std::shared_ptr<MyBrowserHistoryViewController> openHistory()
    {
        auto screen = pushScreen<MyBrowserHistoryViewController>();
        EXPECT_TRUE(kt::pumpUntil([&] { return screen->isRead(); }));
        screen->mainTable->layoutIfNeeded();
        return screen;
    }

    // The address is the same for every row, so tests tell the projects apart by hid, kind and
    // name.
    static Value summary(const QString& hid, int htype, const QString& name)
    {
        return Value::dictionary({{"hid", hid}, {"htype", htype}, {"name", name}, {"address", "高新区天府三街"}});
    }

    // The result lives in a shared pointer because the callback may still come after the wait has
    // run out and this function has returned; a reference to a local would dangle then. The
    // optional keeps "no answer yet" apart from an answer of false.
    static bool recorded(const Value& row)
    {
        auto done = std::make_shared<std::optional<bool>>();
        ProjectSummaries::recordInHistory(row, [done](bool ok) { *done = ok; });
        return kt::pumpUntil([&] { return done->has_value(); }) && done->value_or(false);
    }
};

}  // namespace

// Tests the limit and the row's kind with plain values, without a database behind them.
TEST(BrowsingHistoryModel, ShowsTheNewestTwentyAndOpensByTheRowsKind)
{
    MyBrowserHistoryModel model;
    EXPECT_EQ(model.count(), 0);
    // A value that is no list counts as an empty history.
    model.setRows(Value("not a list"));
    EXPECT_EQ(model.count(), 0);
    Value rows = Value::array();
    // The ids run from 1000 to 1024, and the second row alone has kind 2. Finding 2 at index 1
    // therefore shows that the kind is read from the row and is not a constant.
    for (int i = 0; i < 25; ++i)
        rows.append(Value::dictionary({{"hid", QString::number(1000 + i)}, {"htype", i == 1 ? "2" : "1"}}));
    model.setRows(rows);
    // Of 25 rows the first 20 are kept, so the caller has to pass them newest first. Index 19 is
    // the last that opens something; index 20 gives an empty destination although the row was
    // handed in.
    EXPECT_EQ(model.count(), 20);
    EXPECT_EQ(model.destination(1).hid, "1001");
    EXPECT_EQ(model.destination(1).htype, 2);
    EXPECT_TRUE(model.destination(20).hid.isEmpty()) << "a row past the twentieth opens nothing";
}

// Browses through the real project list, so the history is written by opening pages, and keeps its
// own list of the expected order beside it.
TEST_F(BrowsingHistory, ListsTheProjectsBrowsedNewestFirstAndOpensThemAgain)
{
    auto list = std::make_shared<ScreenHouesViewController>();
    list->setIspoop(1);
    push(list);
    ASSERT_TRUE(rowsArrive(list->mainTable, 10));
    ASSERT_TRUE(busyOverlayGone());
    QStringList browsed;
    // Opening rows 3, 0 and 5 and prepending each id gives the order 5, 0, 3, newest first.
    for (int row : {3, 0, 5}) {
        browsed.prepend(list->houseArrays().at(row)["hid"].toString());
        ASSERT_TRUE(tapRow(list->mainTable, row));
        ASSERT_TRUE(pushedOnTop<HouseDetailViewController>());
        popTo(list.get());
    }
    // The project opened again moves to the front, once.
    browsed.removeAll(list->houseArrays().at(3)["hid"].toString());
    // Opening row 3 once more turns 5, 0, 3 into 3, 5, 0. The old entry is removed first, so the
    // project is expected once and not twice.
    browsed.prepend(list->houseArrays().at(3)["hid"].toString());
    ASSERT_TRUE(tapRow(list->mainTable, 3));
    ASSERT_TRUE(pushedOnTop<HouseDetailViewController>());
    popTo(list.get());
    // The stored order is checked before the screen is opened, so a failure shows whether
    // recording or displaying went wrong.
    ASSERT_EQ(historyHids(), browsed);

    auto screen = openHistory();
    ASSERT_EQ(screen->mainTable->numberOfRowsInSection(0), 3);
    // The indices 3, 5, 0 are the list's rows in the expected history order, so each history row
    // is compared with the project it came from.
    for (int i = 0; i < 3; ++i) {
        const Value project = list->houseArrays().at(QList<int>{3, 5, 0}.at(i));
        EXPECT_TRUE(rowShows(screen->mainTable, i, project)) << i;
    }
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "my_browser_history");

    // Taps the middle row, whose id differs from the first and the last, so a reversed or fixed
    // index would be noticed.
    ASSERT_TRUE(tapRow(screen->mainTable, 1));
    auto* detail = pushedOnTop<HouseDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hid(), browsed.at(1));
    EXPECT_EQ(detail->htype(), 1);
}

// The 25 old entries are saved directly into the history table and not through recordInHistory,
// which leaves more entries there than the screen may show.
TEST_F(BrowsingHistory, AShopOpensAsAShopAndALongHistoryShowsItsNewestTwenty)
{
    // A history grown past the limit by an older build: the screen lists only the newest twenty.
    for (int i = 0; i < 25; ++i)
        ASSERT_TRUE(houselist::save(summary(QString::number(5000 + i), 1, QStringLiteral("旧楼盘%1").arg(i)),
                                    HouseListSQ::HistoryList));
    // Recorded last, so the shop has to come first on the screen.
    ASSERT_TRUE(recorded(summary("1201", ProjectKindShop, "春熙路商铺")));
    auto screen = openHistory();
    EXPECT_EQ(screen->mainTable->numberOfRowsInSection(0), 20);
    // The cast succeeds only for the row class of residential projects, which is the one a shop is
    // drawn with here.
    auto* first = qobject_cast<HouseCell*>(screen->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->nameLab->text(), "春熙路商铺");
    ASSERT_TRUE(tapRow(screen->mainTable, 0));
    auto* detail = pushedOnTop<HouseDetailViewController>();
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->hid(), "1201");
    // The kind has to travel from the stored row to the page; the 25 residential entries below it
    // must not decide it.
    EXPECT_EQ(detail->htype(), ProjectKindShop);
}

// Puts one project into both lists under the same id, first into the compare list and then into
// the history, so the second write is the one that could disturb the first.
TEST_F(BrowsingHistory, TheCompareListKeepsItsOwnRowOfABrowsedProject)
{
    ASSERT_TRUE(houselist::save(summary("1101", 1, "锦城湖岸"), HouseListSQ::ContrastList));
    ASSERT_TRUE(recorded(summary("1101", 1, "锦城湖岸")));
    // Checked right after recording, and again once the history screen has read its own rows.
    EXPECT_EQ(houselist::hidsOf(houselist::contrastList()), QStringList{"1101"});
    auto screen = openHistory();
    EXPECT_EQ(screen->mainTable->numberOfRowsInSection(0), 1);
    EXPECT_EQ(screen->model().destination(0).hid, "1101");
    EXPECT_EQ(houselist::hidsOf(houselist::contrastList()), QStringList{"1101"}) << "browsing took nothing from it";
}

// Covers the two ways to have no rows: no entries so far, and a file that cannot be read as a
// database.
TEST_F(BrowsingHistory, AnEmptyOrUnreadableHistoryListsNothing)
{
    auto screen = openHistory();
    EXPECT_EQ(screen->mainTable->numberOfRowsInSection(0), 0);
    popTo(navigation->viewControllers().front().get());

    // A file that is not a database is set aside; the screen shows an empty list, not a crash.
    houselist::settle();
    // Opening with WriteOnly empties the existing file first, so nothing of the real database is
    // left behind the text. The pending work was settled beforehand so that it does not write over
    // this.
    QFile file(HouseListSQ().path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a database at all");
    // Closing flushes the text to disk before the new screen reads the file.
    file.close();
    auto again = openHistory();
    EXPECT_EQ(again->mainTable->numberOfRowsInSection(0), 0);
}

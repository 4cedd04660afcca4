// The home tab's rules without widgets: which news rows show after each reply, the first-start
// sync, the bar's city, the update offer and where the adviser entry leads.
#include "House/HomeViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;
using Request = HomeViewControllerModel::Request;

namespace {

// Titles are the prefix plus the index and types cycle from 0 to 4, so a title tells which batch a
// row came from, and row 7 has type 2.
Value newsRows(int count, const QString& prefix = QStringLiteral("新闻"))
{
    Value rows = Value::array();
    for (int i = 0; i < count; ++i)
        rows.append(Value::dictionary({{"title", QStringLiteral("%1%2").arg(prefix).arg(i)}, {"type", i % 5}}));
    return rows;
}

}  // namespace

TEST(HomeTabModel, ARefreshReplacesTheRowsOnlyWithAnAcceptedListForTheCityShown)
{
    // `replaced` is what newsReply returns, which differs from the row count changing: a kept list
    // answers false and leaves the two cached rows.
    struct Case {
        const char* name;
        bool cityChanged;
        Value reply;
        bool replaced;
        int rowsAfter;
    };
    // An absent Value() stands for a failed request and Value::array() for an accepted list
    // without rows. Only the second can empty the table, and then only when the city changed.
    const Case cases[] = {
        {"new rows", false, newsRows(3, "新"), true, 3},
        {"a failure keeps the cached rows", false, Value(), false, 2},
        {"an empty list for the same city keeps them", false, Value::array(), false, 2},
        {"an empty list for another city empties the table", true, Value::array(), true, 0},
        {"a failure after a city choice keeps them too", true, Value(), false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HomeViewControllerModel model(newsRows(2, "旧"));
        // The ticket ties a reply to the refresh that began it; newsReply takes it back along with
        // the same city flag.
        const int ticket = model.beginNewsRefresh(c.cityChanged);
        // A refresh after a city choice does not count as syncing, so the state right after the
        // start is the opposite of the flag.
        EXPECT_EQ(model.isSyncing(), !c.cityChanged);
        EXPECT_EQ(model.newsReply(ticket, c.cityChanged, c.reply), c.replaced);
        EXPECT_FALSE(model.isSyncing());
        EXPECT_EQ(model.newsRowCount(), c.rowsAfter);
    }
}

TEST(HomeTabModel, OnlyTheLatestNewsRequestCounts)
{
    HomeViewControllerModel model(newsRows(1, "旧"));
    const int first = model.beginNewsRefresh(false);
    const int second = model.beginNewsRefresh(true);
    // Beginning the second refresh makes the first ticket stale, whatever order the replies come
    // in.
    EXPECT_TRUE(model.newsReply(second, true, newsRows(2, "成都")));
    // The older city's rows arrive last and are dropped.
    EXPECT_FALSE(model.newsReply(first, false, newsRows(5, "重庆")));
    // The title's prefix shows whose rows these are: two from the second request, not five from
    // the first or the cached one.
    EXPECT_EQ(model.newsTitle(0), "成都0");
    EXPECT_EQ(model.newsRowCount(), 2);
}

TEST(HomeTabModel, TheFirstStartFinishesWhenBothRepliesHaveArrivedInEitherOrder)
{
    // The area id goes in as a number and is expected back as the text "510100", while ishot stays
    // a number.
    const Value sites = Value::array(
        {Value::dictionary({{"areaid", 510100}, {"name", "成都"}, {"websitecode", "cd"}, {"wid", "7"}, {"ishot", 1}})});
    for (const bool newsFirst : {true, false}) {
        SCOPED_TRACE(newsFirst ? "news first" : "sites first");
        HomeViewControllerModel model(newsRows(1, "旧"));
        model.beginFirstRun();
        EXPECT_TRUE(model.isSyncing());
        // The first reply of the pair returns false and leaves the sync running; the one that
        // completes the pair returns true, whichever kind it is.
        EXPECT_FALSE(newsFirst ? model.firstRunReply(Request::News, newsRows(3))
                               : model.firstRunReply(Request::Sites, sites));
        EXPECT_TRUE(model.isSyncing());
        EXPECT_TRUE(newsFirst ? model.firstRunReply(Request::Sites, sites)
                              : model.firstRunReply(Request::News, newsRows(3)));
        EXPECT_FALSE(model.isSyncing());
        EXPECT_EQ(model.newsRowCount(), 3);
        ASSERT_EQ(model.sitesToStore().size(), 1u);
        const Website& site = model.sitesToStore().front();
        EXPECT_EQ(site.areaid, "510100");
        EXPECT_EQ(site.websitecode, "cd");
        EXPECT_EQ(site.wid, "7");
        EXPECT_EQ(site.ishot, 1);
    }
}

TEST(HomeTabModel, AFailedFirstStartKeepsTheCachedRowsAndStoresNoSites)
{
    HomeViewControllerModel model(newsRows(2, "旧"));
    model.beginFirstRun();
    model.firstRunReply(Request::News, Value());
    // A failed news request still counts as arrived, so the site reply completes the pair.
    EXPECT_TRUE(model.firstRunReply(Request::Sites, Value::array()));
    EXPECT_EQ(model.newsTitle(1), "旧1");
    EXPECT_TRUE(model.sitesToStore().empty());

    // An accepted empty list is the news there is: it empties the rows.
    model.beginFirstRun();
    // The order is swapped here: the failed site list comes first, and the news reply ends the
    // sync.
    model.firstRunReply(Request::Sites, Value());
    EXPECT_TRUE(model.firstRunReply(Request::News, Value::array()));
    EXPECT_EQ(model.newsRowCount(), 0);
}

TEST(HomeTabModel, AtMostEightRowsShowEachWithItsBadgeAndTitle)
{
    HomeViewControllerModel model(newsRows(10));
    // All ten rows are kept; the limit of eight applies to what is shown, and the height follows
    // the shown rows, 8 * 44 = 352.
    EXPECT_EQ(model.newsArr().count(), 10);
    EXPECT_EQ(model.newsRowCount(), 8);
    EXPECT_DOUBLE_EQ(model.newsTableHeight(), 8 * 44);
    // newsRows gives row i type i % 5, so for these five rows the index is also the type. Type 0
    // has no badge.
    const QString badges[] = {"", "daogou", "zixun", "dongtai", "news_ceping"};
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(model.newsBadge(row), badges[row]) << row;
    // The last shown row, 7, loses its line, although rows 8 and 9 are still in the list.
    EXPECT_FALSE(model.hidesLineUnder(6));
    EXPECT_TRUE(model.hidesLineUnder(7));
    // Past the shown rows a tap finds no article.
    EXPECT_TRUE(model.newsRow(8).isAbsent());
    EXPECT_TRUE(model.newsRow(-1).isAbsent());

    // A number as title is not turned into text, but a type given as the text "2" is read as 2. A
    // null row gives an empty title.
    HomeViewControllerModel odd(Value::array({Value::dictionary({{"title", 12}, {"type", "2"}}), Value::null()}));
    EXPECT_EQ(odd.newsTitle(0), "");
    EXPECT_EQ(odd.newsBadge(0), "zixun");
    EXPECT_EQ(odd.newsTitle(1), "");
    EXPECT_EQ(HomeViewControllerModel(Value("not a list")).newsRowCount(), 0);
}

TEST(HomeTabModel, TheBarsCityTheUpdateOfferAndTheAdviserEntry)
{
    // A closing 市 is cut off, and a lone 市 would leave nothing, so it falls back to 城市, as do a
    // number and an absent address. The fallback keeps its own 市.
    const std::pair<Value, QString> cities[] = {
        {Value::dictionary({{"City", "成都市"}}), "成都"},
        {Value::dictionary({{"City", "乌鲁木齐"}}), "乌鲁木齐"},
        {Value::dictionary({{"City", "市"}}), "城市"},
        {Value::dictionary({{"City", 12}}), "城市"},
        {Value(), "城市"},
    };
    for (const auto& [address, shown] : cities)
        EXPECT_EQ(HomeViewControllerModel::cityText(address), shown) << address.description().toStdString();
    EXPECT_DOUBLE_EQ(HomeViewControllerModel::cityButtonWidth("成都"), 30);
    EXPECT_DOUBLE_EQ(HomeViewControllerModel::cityButtonWidth("城市"), 30);
    EXPECT_DOUBLE_EQ(HomeViewControllerModel::cityButtonWidth("乌鲁木齐"), 45);

    // Against 1.2.0 only 1.3 is newer. The number 2 is not offered although it is larger, because
    // a version has to be text.
    const std::pair<Value, QString> versions[] = {
        {Value::dictionary({{"version", "1.3"}}), "1.3"}, {Value::dictionary({{"version", "1.2"}}), ""},
        {Value::dictionary({{"version", "1.1.9"}}), ""},  {Value::dictionary({{"version", "abc"}}), ""},
        {Value::dictionary({{"version", 2}}), ""},        {Value::dictionary(), ""},
    };
    for (const auto& [data, offered] : versions)
        EXPECT_EQ(HomeViewControllerModel::offeredVersion(data, "1.2.0"), offered) << data.description().toStdString();

    using Adviser = HomeViewControllerModel::Adviser;
    // Being signed out decides first, even when the stored data marks an adviser.
    EXPECT_EQ(HomeViewControllerModel::adviserEntry(false, Value::dictionary({{"isadviser", true}})), Adviser::SignIn);
    // The number 1 counts as true for the adviser flag, and a missing flag leads to the assistant.
    EXPECT_EQ(HomeViewControllerModel::adviserEntry(true, Value::dictionary({{"isadviser", 1}})), Adviser::Questions);
    EXPECT_EQ(HomeViewControllerModel::adviserEntry(true, Value::dictionary()), Adviser::Assistant);
}

// The project page's parts that need no server: the section sizes by flags and kind, the offer
// countdown on the virtual clock, the chart data hand-over, the site-plan links, the offers line
// and the share text.
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectPage/ProjectPageText.h"
#include "House/ProjectPage/UIChartWebViewCell.h"
#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Paths.h"
#include "kit/testing/Pump.h"
#include "kit/ui/WebView.h"

#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

using kit::Value;
namespace kt = kit::testing;

TEST(ProjectPageSections, RowsAndHeightsFollowTheFlagsAndTheKind)
{
    using S = HouseDetailSection;
    using M = HouseDetailSectionModel;
    HouseDetailSectionModel rich;
    rich.htype = 1;
    rich.isNewFavorable = rich.isContainRowNumber = rich.isContainHouseType = rich.issandmap = true;
    rich.hasGrade = true;
    rich.commentCount = 3;
    rich.isContatinChart = rich.isContainDynamic = rich.isContainOtherHouse = rich.isContainLineUser = true;
    const int richRows[] = {1, 2, 1, 1, 1, 1, 3, 1, 1, 2, 1, 0};
    const double richHeaders[] = {200, 42, 42, 42, 42, 42, 42, 42, 42, 42, 42, 0.001};
    for (S s : M::kAll) {
        const auto at = static_cast<size_t>(M::index(s));
        EXPECT_EQ(rich.rows(s), richRows[at]) << at;
        EXPECT_DOUBLE_EQ(rich.headerHeight(s), richHeaders[at]) << at;
        EXPECT_DOUBLE_EQ(rich.footerHeight(s), s == S::Consultants ? 44 : 0.001) << at;
    }
    EXPECT_DOUBLE_EQ(rich.rowHeight(S::Summary, 0), 266);
    EXPECT_DOUBLE_EQ(rich.rowHeight(S::Comments, 0), 80);
    EXPECT_DOUBLE_EQ(rich.rowHeight(S::Rating, 0), 105);
    EXPECT_DOUBLE_EQ(rich.rowHeight(S::Consultants, 0), 144);
    rich.isShowExpandle = true;
    EXPECT_EQ(rich.rows(S::Summary), 2);
    EXPECT_DOUBLE_EQ(rich.rowHeight(S::Summary, 0), 240);
    EXPECT_DOUBLE_EQ(rich.rowHeight(S::Summary, 1), 411);

    // The same flags on a shop: no site plan, ratings or comments, whatever the reply says.
    HouseDetailSectionModel shop = rich;
    shop.htype = 2;
    EXPECT_EQ(shop.rows(S::SitePlan), 0);
    EXPECT_EQ(shop.rows(S::Rating), 0);
    EXPECT_EQ(shop.rows(S::Comments), 0);
    EXPECT_DOUBLE_EQ(shop.headerHeight(S::SitePlan), 0.0001);
    EXPECT_DOUBLE_EQ(shop.headerHeight(S::Rating), 0.001);
    EXPECT_FALSE(shop.hasHeaderView(S::SitePlan));

    // A sparse residential project: the empty-text rows of ratings and comments, 44 high; the
    // rating header too small to show its button.
    HouseDetailSectionModel sparse;
    sparse.htype = 1;
    EXPECT_EQ(sparse.shown(), (std::vector<S>{S::Summary, S::Rating, S::Comments, S::Map}));
    EXPECT_DOUBLE_EQ(sparse.rowHeight(S::Rating, 0), 44);
    EXPECT_DOUBLE_EQ(sparse.rowHeight(S::Comments, 0), 44);
    EXPECT_DOUBLE_EQ(sparse.headerHeight(S::Rating), 0.001);
    EXPECT_DOUBLE_EQ(sparse.headerHeight(S::Comments), 42);
    // A table index past the last section reads as the last.
    EXPECT_EQ(M::at(M::kSections + 3), S::Consultants);
}

TEST(ProjectPageCountdown, SplitsDaysHoursMinutesAndSeconds)
{
    struct Case {
        qint64 seconds;
        int type;
        const char* caption;
        const char* h;
        const char* m;
        const char* s;
    };
    const Case cases[] = {
        {86400 + 3600 + 60 + 1, 0, "秒杀倒计时    1天", "01", "01", "01"},
        {3599, 0, "秒杀倒计时", "00", "59", "59"},
        {3599, 1, "排号倒计时", "00", "59", "59"},
        {2 * 86400 + 10 * 3600 + 11 * 60 + 12, 1, "排号倒计时    2天", "10", "11", "12"},
        {0, 0, "秒杀倒计时", "00", "00", "00"},
        // Past the target time: nothing left, never negative boxes.
        {-90000, 1, "排号倒计时", "00", "00", "00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        const auto shown = UIHouseDetailPreferentialCell::display(c.seconds, c.type);
        EXPECT_EQ(shown.caption, QString::fromUtf8(c.caption));
        EXPECT_EQ(shown.hours, c.h);
        EXPECT_EQ(shown.minutes, c.m);
        EXPECT_EQ(shown.seconds, c.s);
    }
}

TEST(ProjectPageCountdown, TicksOnTheClockStopsAtZeroAndKeepsOneTimer)
{
    kt::VirtualClock clock;
    std::unique_ptr<UIHouseDetailPreferentialCell> cell(UIHouseDetailPreferentialCell::loadFromNib());
    cell->setType(UIHouseDetailPreferentialCell::kOffer);
    cell->setSeconds(3);
    cell->setDate(kit::Date::fromSeconds(kit::Clock::now() + 3));
    EXPECT_EQ(cell->secondLabel->text(), "03");
    EXPECT_TRUE(cell->isCounting());
    clock.advance(1);
    EXPECT_EQ(cell->secondLabel->text(), "02");

    // Configured again (a reload of the page): still one countdown, from the new target.
    cell->setSeconds(5);
    cell->setDate(kit::Date::fromSeconds(kit::Clock::now() + 5));
    clock.advance(1);
    EXPECT_EQ(cell->secondLabel->text(), "04");
    clock.advance(4);
    EXPECT_EQ(cell->hourLabel->text() + cell->minuteLabel->text() + cell->secondLabel->text(), "000000");
    EXPECT_FALSE(cell->isCounting());
    clock.advance(10);
    EXPECT_EQ(cell->secondLabel->text(), "00") << "no negative boxes after the end";

    // Reuse stops the countdown; a new row without time left shows nothing of the old one.
    cell->setSeconds(100);
    cell->setDate(kit::Date::fromSeconds(kit::Clock::now() + 100));
    ASSERT_TRUE(cell->isCounting());
    cell->prepareForReuse();
    EXPECT_FALSE(cell->isCounting());
    cell->secondLabel->setText("--");
    clock.advance(3);
    EXPECT_EQ(cell->secondLabel->text(), "--");
    cell->setSeconds(0);
    EXPECT_FALSE(cell->isCounting());
    cell->setSeconds(-5);
    EXPECT_FALSE(cell->isCounting());

    // A cell that goes away takes its timer with it.
    cell->setSeconds(50);
    cell->setDate(kit::Date::fromSeconds(kit::Clock::now() + 50));
    cell.reset();
    clock.advance(2);
}

TEST(ProjectPageLinks, OnlyTheSitePlansOwnLinksOpenABuilding)
{
    struct Case {
        QString url;
        std::optional<QString> bid;
    };
    const Case cases[] = {
        {"testapp:12", QString("12")},
        {"testapp:7:33", QString("33")},
        {"TESTAPP:%31%32", QString("12")},
        {"http://127.0.0.1:8711/app/html/sand-map.html?hid=1&htype=1&ios=1", std::nullopt},
        {"http://host/page", std::nullopt},
        {"about:blank", std::nullopt},
        {"testapp:1&2", std::nullopt},
        {"testapp:", std::nullopt},
        {"javascript:alert(1)", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HouseDetailViewController::sitePlanBuilding(c.url), c.bid) << c.url.toStdString();
}

TEST(ProjectPageTexts, OffersLineAndShareText)
{
    const Value offers =
        Value::dictionary({{"allfund", 95}, {"mortgage", ""}, {"staging", 98}, {"favorable", Value::null()}});
    EXPECT_EQ(HouseDetailViewController::favorableLine(offers), "全款95%    分期98%    ");
    EXPECT_EQ(HouseDetailViewController::favorableLine(Value()), "");

    Value detail = Value::dictionary(
        {{"title", "锦城苑"}, {"areaname", "高新区"}, {"averageprive", 12000}, {"shareurl", Value::null()}});
    EXPECT_EQ(HouseDetailViewController::shareText(detail), "锦城苑，位于高新区，均价:12000元/平方米 ");
    detail.set("shareurl", "http://x/1.html");
    EXPECT_EQ(HouseDetailViewController::shareText(detail),
              "锦城苑，位于高新区，均价:12000元/平方米 详情：http://x/1.html");
    detail.set("title", QString(300, u'楼'));
    EXPECT_EQ(HouseDetailViewController::shareText(detail).size(), 235);
}

// Prices are read as amounts: the text shows the amount in the places it needs, nothing or zero
// is no price yet, and a fraction of a yuan is neither lost nor made up.
TEST(ProjectPageTexts, PricesAreReadAsAmounts)
{
    struct Case {
        Value value;
        const char* shown;  // as the summary row shows it
    };
    const Case cases[] = {
        {12000, "12000"}, {"12000", "12000"}, {12000.5, "12000.5"}, {"8800.50", "8800.5"},   {"0.5", "0.5"},
        {0, "待定"},      {"0.00", "待定"},   {Value(), "待定"},    {Value::null(), "待定"}, {"abc", "待定"},
    };
    for (const Case& c : cases) {
        const QString shown = projectpage::hasPrice(c.value) ? projectpage::price(c.value) : QStringLiteral("待定");
        EXPECT_EQ(shown, c.shown) << c.value.description().toStdString();
    }

    // A coupon's price to the cent, whatever the reply's number looks like in binary; none is not
    // a price of nothing.
    std::unique_ptr<UIHouseDetailPreferentialCell> cell(UIHouseDetailPreferentialCell::loadFromNib());
    const std::pair<Value, const char*> coupons[] = {
        {1999.9, "￥1999.90"}, {"1234567.89", "￥1234567.89"}, {0.285, "￥0.29"}, {Value(), "--"}, {"待定", "--"}};
    for (const auto& [price, text] : coupons) {
        cell->configureOffer(Value::dictionary({{"ftype", 1}, {"title", "购房券"}, {"price", price}}));
        EXPECT_EQ(cell->timeLabel->text(), text) << price.description().toStdString();
    }
    // A flash sale sold before its end stays, ended, with no countdown.
    cell->configureOffer(Value::dictionary({{"ftype", 5}, {"title", "特价秒杀"}, {"surplustime", 0}}));
    EXPECT_EQ(cell->iconLabel->text(), QStringLiteral("抢"));
    EXPECT_EQ(cell->timeLabel->text(), QStringLiteral("秒杀结束"));
    EXPECT_TRUE(cell->hourLabel->isHidden());
    EXPECT_FALSE(cell->isCounting());
}

// The chart page receives its series as data: a time text that would close a quoted string,
// start a new statement or end the line draws as text and runs nothing.
TEST(ProjectPageChart, TheTrendWordComparesTheLastTwoMonths)
{
    const auto months = [](std::initializer_list<Value> prices) {
        Value points = Value::array();
        for (const Value& price : prices)
            points.append(Value::dictionary({{"AdjustTime", "2015-01"}, {"AveragePrice", price}}));
        return points;
    };
    struct Case {
        Value points;
        const char* state;
    };
    const Case cases[] = {
        {months({7500, 7770, 7900}), "  上涨"},
        {months({18660, 18640}), "  下降"},
        {months({"9800", 9800}), "  持平"},
        {months({9800, "9800.5"}), "  上涨"},
        {months({9800}), "  持平"},
        {Value::array(), "  持平"},
        {Value(), "  持平"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UIChartWebViewCell::stateText(c.points), c.state) << c.points.description().toStdString();
}

TEST(ProjectPageChart, SeriesWithScriptInItsTextsIsDrawnAsData)
{
    const Value points = Value::array({
        Value::dictionary({{"AdjustTime", "2015-01"}, {"AveragePrice", 9800}}),
        Value::dictionary({{"AdjustTime", "x');document.title='pwned';('"}, {"AveragePrice", "10100"}}),
        Value::dictionary({{"AdjustTime", "a\"); document.title=\"pwned\"; (\"\n</script>"}, {"AveragePrice", 10400}}),
    });
    const QString script = HouseDetailViewController::chartScript(points);
    EXPECT_TRUE(script.startsWith("show({"));

    kit::WebView web(QRectF(0, 0, 320, 134));
    web.loadRequest(QUrl::fromLocalFile(kit::Paths::resources() + "/sales_bb_chat.html").toString());
    ASSERT_TRUE(kt::pumpUntil([&] { return !web.isLoading() && !web.requestURL().isEmpty(); }));
    Value drawn;
    bool done = false;
    web.evaluateJavaScript(script, [&](const Value& v) {
        drawn = v;
        done = true;
    });
    ASSERT_TRUE(kt::pumpUntil([&] { return done; }));
    EXPECT_EQ(drawn.intValue(), 3);
    done = false;
    Value title;
    web.evaluateJavaScript("document.title", [&](const Value& v) {
        title = v;
        done = true;
    });
    ASSERT_TRUE(kt::pumpUntil([&] { return done; }));
    EXPECT_EQ(title.toString(), "均价走势");
}

// The price chart's web page outlives its project page: the next project's page takes the loaded
// page, blank in between, and draws its own series into it; a project without a chart hands it
// on untouched.
#include "../House/ProjectRowTestSupport.h"
#include "House/ProjectPage/HouseDetailViewController.h"

#include <QPointer>

#include <gtest/gtest.h>

using kit::Value;
using namespace listtest;

namespace {

class KeptChartPage : public ListScreenTest {
protected:
    static Value detailOf(const QString& hid)
    {
        return server().call(
            "app/v1/newhouse/show",
            Value::dictionary({{"hid", hid}, {"htype", 1}, {"i", 123456}, {"k", ClientKey()}}))["data"];
    }

    static Value evaluate(kit::WebView* web, const QString& script)
    {
        Value result;
        bool done = false;
        web->evaluateJavaScript(script, [&](const Value& value) {
            result = value;
            done = true;
        });
        EXPECT_TRUE(kt::pumpUntil([&] { return done; }));
        return result;
    }

    // How many points the chart page says it drew (JSON null when it holds none), and its canvas.
    static Value drawnPoints(kit::WebView* web)
    {
        return evaluate(web, QStringLiteral("document.body.getAttribute('data-points')"));
    }
    static QString canvas(kit::WebView* web)
    {
        return evaluate(web, QStringLiteral("document.getElementById('chart').toDataURL()")).toString();
    }

    std::shared_ptr<HouseDetailViewController> open(const QString& hid)
    {
        auto page = std::make_shared<HouseDetailViewController>();
        page->setHid(hid);
        page->setHtype(1);
        push(page);
        return page;
    }

    void close(std::shared_ptr<HouseDetailViewController>& page)
    {
        navigation->popViewControllerAnimated(false);
        page.reset();
        kt::settle();
    }
};

}  // namespace

TEST_F(KeptChartPage, NextProjectDrawsItsOwnSeriesInTheKeptPage)
{
    // Two projects whose series differ, and one without a chart.
    QStringList charted;
    QString plain;
    Value firstSeries;
    const Value list = server().call(
        "app/v1/newhouse/list",
        Value::dictionary({{"htype", 1}, {"currentpage", 1}, {"pagesize", 200}, {"i", 123456}, {"k", ClientKey()}}));
    for (const Value& row : list["data"]["list"].elements()) {
        if (charted.size() == 2 && !plain.isEmpty())
            break;
        const QString hid = row["hid"].toString();
        const Value series = detailOf(hid)["averagepricechats"];
        if (series.count() == 0 && plain.isEmpty()) {
            plain = hid;
        } else if (series.count() > 0 && charted.isEmpty()) {
            charted << hid;
            firstSeries = series;
        } else if (series.count() > 0 && series != firstSeries && charted.size() == 1) {
            charted << hid;
        }
    }
    ASSERT_EQ(charted.size(), 2) << "the seed has projects with different charts";
    ASSERT_FALSE(plain.isEmpty()) << "the seed has a project without a chart";

    auto page = open(charted.at(0));
    ASSERT_TRUE(kt::pumpUntil([&] { return page->chartDrawn(); }));
    QPointer<kit::WebView> chart = page->chartWebView();
    ASSERT_TRUE(chart);
    EXPECT_EQ(drawnPoints(chart).intValue(), firstSeries.count());
    const QString firstDrawing = canvas(chart);
    close(page);
    // Kept, hidden and blank: no other page shows this project's prices.
    ASSERT_TRUE(chart);
    EXPECT_TRUE(chart->isHidden());
    EXPECT_TRUE(drawnPoints(chart).isNull());

    // A project without a chart gives the page back as it found it.
    page = open(plain);
    ASSERT_TRUE(kt::pumpUntil([&] { return page->houseDetail().isDictionary(); }));
    EXPECT_EQ(page->chartWebView(), nullptr);
    close(page);
    ASSERT_TRUE(chart);

    page = open(charted.at(1));
    EXPECT_EQ(page->chartWebView(), chart.data());
    ASSERT_TRUE(kt::pumpUntil([&] { return page->chartDrawn(); }));
    EXPECT_EQ(drawnPoints(chart).intValue(), detailOf(charted.at(1))["averagepricechats"].count());
    EXPECT_NE(canvas(chart), firstDrawing) << "the second project's prices, not the first's";
    const auto row = kit::IndexPath::forRow(0, 8);
    page->detailTable()->scrollToRowAtIndexPath(row, kit::TableView::ScrollPosition::Middle, false);
    page->detailTable()->layoutIfNeeded();
    EXPECT_FALSE(chart->isHidden()) << "the chart row holds it";
    // Moved into the row, the kept page paints the new series there.
    EXPECT_TRUE(kt::pumpUntil([&] {
        const QImage image = chart->grab().toImage();
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                if (const QColor c = image.pixelColor(x, y); c.red() > 200 && c.green() < 80 && c.blue() < 80)
                    return true;
        return false;
    }));
    kt::screenshot(window.get(), "project_page_kept_chart");
    close(page);
}

#pragma once

// What the project page's tests share: the list screens' window and server, the projects of the
// seed found by what their detail holds, the page pushed and loaded, and its cells by section.
#include "../House/ProjectRowTestSupport.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/MapView.h"

#include <functional>

namespace projectpage {

using namespace listtest;
using kit::Value;
using Fault = kit::testing::SampleServer::Fault;

class ProjectPage : public ListScreenTest {
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        kit::UrlOpener::clearOpened();
        // The app's own tiles, as it sets them at launch, so that the map shows the city.
        kit::MapView::setDefaultTileUrlTemplate(server().root() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        ListScreenTest::TearDown();
        kit::MapView::setDefaultTileUrlTemplate(QString());
    }

    static Value detailOf(const QString& hid, int htype)
    {
        return server().call(
            "app/v1/newhouse/show",
            Value::dictionary({{"hid", hid}, {"htype", htype}, {"i", 123456}, {"k", ClientKey()}}))["data"];
    }

    // The first project of a kind whose detail passes the test.
    static QString findProject(int htype, const std::function<bool(const Value&)>& wanted)
    {
        const Value reply = server().call(
            "app/v1/newhouse/list",
            Value::dictionary(
                {{"htype", htype}, {"currentpage", 1}, {"pagesize", 200}, {"i", 123456}, {"k", ClientKey()}}));
        for (const Value& row : reply["data"]["list"].elements()) {
            QString hid = row["hid"].toString();
            if (wanted(detailOf(hid, htype)))
                return hid;
        }
        return QString();
    }

    static bool rich(const Value& d)
    {
        return d["newfavorable"].isDictionary() && d["rownumber"].isDictionary() && d["housetype"].isArray() &&
            d["issandmap"].boolValue() && d["grade"].isDictionary() && d["comment"].count() > 0 &&
            d["averagepricechats"].count() > 0 && d["stnew"].isDictionary() && d["equalhouse"].isArray() &&
            d["picture"].isArray() && d["coordinate"].isString();
    }

    std::shared_ptr<HouseDetailViewController> open(const QString& hid, int htype, const Value& summary = Value())
    {
        auto page = std::make_shared<HouseDetailViewController>();
        page->setHid(hid);
        page->setHtype(htype);
        if (!summary.isAbsent())
            page->setBuildingDic(summary);
        push(page);
        return page;
    }

    // Both replies in, and the busy overlay gone (it takes the touches while it fades).
    static bool loaded(HouseDetailViewController* page)
    {
        return kt::pumpUntil(
                   [page] { return page->houseDetail().isDictionary() && page->houseBase().isDictionary(); }) &&
            busyOverlayGone();
    }

    // The status overlay gone, so that the next tap reaches the page.
    static bool statusGone() { return kt::statusOverlayGone(); }

    template <class Cell>
    static Cell* cellAt(HouseDetailViewController* page, int section, int row = 0)
    {
        kit::TableView* table = page->detailTable();
        const auto path = kit::IndexPath::forRow(row, section);
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        return qobject_cast<Cell*>(table->cellForRowAtIndexPath(path));
    }

    // Whether a web view shows a page: more than one colour, something other than its white
    // ground (the engine paints later than it reports a page loaded, and a view not drawn yet
    // shows one flat colour).
    static bool painted(kit::View* view)
    {
        if (!view || view->isHidden() || !kt::painted(view))
            return false;
        const QImage image = view->grab().toImage();
        for (int y = 0; y < image.height(); y += 4)
            for (int x = 0; x < image.width(); x += 4)
                if (const QColor c = image.pixelColor(x, y); c.alpha() == 255 && c != QColor(Qt::white))
                    return true;
        return false;
    }

    static int rowsOf(HouseDetailViewController* page, int section)
    {
        return page->detailTable()->numberOfRowsInSection(section);
    }
};

}  // namespace projectpage

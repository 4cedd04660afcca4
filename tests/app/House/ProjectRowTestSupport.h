#pragma once

// What the project-list screens' tests share: a window with a navigation controller, the sample
// server, empty settings, an empty browsing history and a city database holding the districts
// and business circles the server's projects lie in.
#include "../HouseListTestSupport.h"
#include "../ScreenStackTest.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "AppShell/Stores/HouseListSQ.h"
#include "AppShell/Stores/WebsitemanagementDao.h"
#include "AppShell/Widgets/HouseCell.h"
#include "House/QVPickerViewController.h"
#include "kit/services/Analytics.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TableView.h"

#include <QFile>
#include <QImage>
#include <QMap>

#include <algorithm>
#include <cmath>
#include <memory>

namespace listtest {

namespace kt = kit::testing;

// The screen under the pushed one: what a list is pushed from.
using OpenerPage = BlankPage;

struct District {
    QString areaid;
    QString name;
    QList<QPair<QString, QString>> circles;  // {circle id, name}
};

class ListScreenTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        kit::Analytics::clearRecords();
        houselist::settle();
        QFile::remove(HouseListSQ().path());
        fillCityDatabase();
        showStack(std::make_shared<OpenerPage>());
    }

    void TearDown() override
    {
        BlackHUDHelper::hideBlackHUD();
        kit::StatusHUD::dismiss();
        closeStack();
    }

    // The districts (and their circles) of the server's residential projects, stored in the city
    // database as the start-up chain stores them.
    static const QList<District>& districts()
    {
        static QList<District> cached = [] {
            QMap<QString, District> byId;
            for (const char* kind : {"1", "2", "3"}) {
                const kit::Value reply = server().call(
                    "app/v1/newhouse/list",
                    kit::Value::dictionary(
                        {{"htype", kind}, {"currentpage", 1}, {"pagesize", 200}, {"i", 123456}, {"k", ClientKey()}}));
                for (const kit::Value& row : reply["data"]["list"].elements()) {
                    District& d = byId[row["areaid"].toString()];
                    d.areaid = row["areaid"].toString();
                    d.name = row["areaname"].toString();
                    const QPair<QString, QString> circle{row["businessid"].toString(), row["business"].toString()};
                    if (!circle.first.isEmpty() && !d.circles.contains(circle))
                        d.circles << circle;
                }
            }
            return byId.values();
        }();
        return cached;
    }

    static void fillCityDatabase()
    {
        std::vector<Websitemanagement> regions;
        std::vector<Websitemanagement> circles;
        for (const District& d : districts()) {
            regions.push_back(Websitemanagement::initWebsitemanagementWithAreaid(d.areaid, "1", d.name, ""));
            for (const auto& circle : d.circles)
                circles.push_back(
                    Websitemanagement::initWebsitemanagementWithAreaid(d.areaid, circle.first, circle.second, ""));
        }
        WebsitemanagementDao dao;
        dao.replaceRegion(regions);
        dao.replaceBusinessCircle(circles);
    }

    // The first load's busy overlay covers the screen until it has faded out.
    static bool busyOverlayGone()
    {
        return kt::pumpUntil([] {
            kit::AttachedHUD* hud = BlackHUDHelper::shareInstance().progressHUD();
            return !hud || !hud->isVisible();
        });
    }

    static bool rowsArrive(kit::TableView* table, int rows, int section = 0)
    {
        return kt::pumpUntil([&] { return table->numberOfRowsInSection(section) == rows; });
    }
    static bool rowsAtLeast(kit::TableView* table, int rows, int section = 0)
    {
        return kt::pumpUntil(
            [&] { return table->numberOfSections() > section && table->numberOfRowsInSection(section) >= rows; });
    }

    // Whether the project row shows the project's name (and so is not an empty or stale row).
    static bool rowShows(kit::TableView* table, int row, const kit::Value& project, int section = 0)
    {
        auto* cell = qobject_cast<HouseCell*>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(row, section)));
        return cell && cell->nameLab && !project["name"].toString().isEmpty() &&
            cell->nameLab->text() == project["name"].toString();
    }
    // Waits until the window shows every picture it asked for, as a screenshot should.
    bool picturesShown() const
    {
        return kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); });
    }

    // Waits until a request to the path (ending with it) has been logged, and answers it (the
    // whole request, where the base answers its parameters).
    static kit::Value waitForRequest(const QString& path, int count = 1)
    {
        kt::pumpUntil([&] { return requestCount(path) >= count; });
        return server().lastRequest(path);
    }
    // The history as its store reads it, after what the screens asked for before.
    static QStringList historyHids() { return houselist::hidsOf(houselist::history()); }

    // The filter panel once its district column has what the city database holds.
    static bool districtsArrived(QVPickerViewController* panel)
    {
        return panel && kt::pumpUntil([panel] { return panel->hasAddressData(); });
    }

    // The top screen of a stack, this test's or another (a screen presented over it).
    using ScreenStackTest::top;
    template <class Screen>
    static Screen* top(const std::shared_ptr<kit::NavigationController>& nav)
    {
        return dynamic_cast<Screen*>(nav->topViewController());
    }
};

}  // namespace listtest

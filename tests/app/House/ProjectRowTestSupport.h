#pragma once

// What the project-list screens' tests share: a window with a navigation controller, the sample
// server, empty settings, an empty browsing history and a city database holding the districts
// and business circles the server's projects lie in.
#include "../AppTestSupport.h"
#include "../HouseListTestSupport.h"
#include "AppShell/BlackHUDHelper.h"
#include "AppShell/HouseListSQ.h"
#include "AppShell/WebsitemanagementDao.h"
#include "House/HouseCell.h"
#include "House/QVPickerViewController.h"
#include "kit/services/Analytics.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/RefreshFooter.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>

#include <algorithm>
#include <memory>

namespace listtest {

namespace kt = kit::testing;

// The screen under the pushed one: what a list is pushed from.
class OpenerPage : public kit::ViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(QColor(255, 255, 255)); }
};

struct District {
    QString areaid;
    QString name;
    QList<QPair<QString, QString>> circles;  // {circle id, name}
};

class ListScreenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        kit::Analytics::clearRecords();
        houselist::settle();
        QFile::remove(HouseListSQ().path());
        fillCityDatabase();
        window = std::make_unique<kit::Window>();
        navigation = std::make_shared<kit::NavigationController>(std::make_shared<OpenerPage>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        BlackHUDHelper::hideBlackHUD();
        kit::StatusHUD::dismiss();
        // What is already queued for the screens reaches them before the window goes.
        kt::settle();
        window.reset();
        navigation.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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

    // Pushes a list without animation and lets it lay out.
    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        navigation->pushViewController(screen, false);
        kt::settle();
        return screen;
    }

    // The first load's busy overlay covers the screen until it has faded out.
    static bool busyOverlayGone()
    {
        return kt::pumpUntil(
            [] {
                kit::AttachedHUD* hud = BlackHUDHelper::shareInstance().progressHUD();
                return !hud || !hud->isVisible();
            },
            5000);
    }

    static bool rowsArrive(kit::TableView* table, int rows, int section = 0)
    {
        return kt::pumpUntil([&] { return table->numberOfRowsInSection(section) == rows; }, 15000);
    }
    static bool rowsAtLeast(kit::TableView* table, int rows, int section = 0)
    {
        return kt::pumpUntil(
            [&] { return table->numberOfSections() > section && table->numberOfRowsInSection(section) >= rows; },
            15000);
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

    // A finger pulling the list down from its top, and one pulling it up past its end.
    static void pullDown(kit::TableView* table)
    {
        table->setContentOffset(QPointF(0, 0));
        kt::drag(table, QPointF(160, 40), QPointF(160, 340), 16);
    }
    static void pullUp(kit::TableView* table)
    {
        table->layoutIfNeeded();
        table->setContentOffset(table->maximumContentOffset());
        const double h = table->frame().height();
        kt::drag(table, QPointF(160, h - 30), QPointF(160, h - 330), 16);
    }

    static bool tapRow(kit::TableView* table, int row, int section = 0)
    {
        const auto path = kit::IndexPath::forRow(row, section);
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        kit::TableViewCell* cell = table->cellForRowAtIndexPath(path);
        return cell && kt::tap(cell);
    }

    // Waits until a request to the path (ending with it) has been logged, and answers it.
    static kit::Value waitForRequest(const QString& path, int count = 1)
    {
        kt::pumpUntil(
            [&] {
                int seen = 0;
                for (const kit::Value& r : server().requests().elements())
                    seen += r["path"].toString().endsWith(path) ? 1 : 0;
                return seen >= count;
            },
            15000);
        return server().lastRequest(path);
    }
    static int requestCount(const QString& path)
    {
        int seen = 0;
        for (const kit::Value& r : server().requests().elements())
            seen += r["path"].toString().endsWith(path) ? 1 : 0;
        return seen;
    }

    static bool hudShows(kit::StatusHUD::Kind kind, const QString& text)
    {
        return kt::pumpUntil(
            [&] {
                for (const auto& entry : kit::StatusHUD::history()) {
                    if (entry.kind == kind && entry.text == text)
                        return true;
                }
                return false;
            },
            15000);
    }

    // The history as its store reads it, after what the screens asked for before.
    static QStringList historyHids() { return houselist::hidsOf(houselist::history()); }

    // The filter panel once its district column has what the city database holds.
    static bool districtsArrived(QVPickerViewController* panel)
    {
        return panel && kt::pumpUntil([panel] { return panel->hasAddressData(); });
    }

    template <class Screen>
    static Screen* top(const std::shared_ptr<kit::NavigationController>& nav)
    {
        return dynamic_cast<Screen*>(nav->topViewController());
    }

    std::unique_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> navigation;
};

}  // namespace listtest

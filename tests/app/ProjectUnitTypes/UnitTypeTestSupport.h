#pragma once

// What the unit-type screens' tests share: a window with a navigation stack over a plain page,
// the sample server, and the unit types of its data picked by what they hold.
#include "../SampleServerData.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "AppShell/Shell/QVNavigationController.h"
#include "kit/services/UrlOpener.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>

#include <memory>

namespace unittypetest {

namespace kt = kit::testing;
using kit::Value;

class OpenerPage : public kit::ViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(QColor(255, 255, 255)); }
};

// A unit type of the sample data with its project.
struct UnitType {
    QString aid;
    QString hid;
    int htype = 0;
};

class UnitTypeScreenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        kit::UrlOpener::setLaunchesBrowser(false);
        kit::UrlOpener::clearOpened();
        window = std::make_unique<kit::Window>();
        navigation = std::make_shared<QVNavigationController>(std::make_shared<OpenerPage>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        BlackHUDHelper::hideBlackHUD();
        kit::StatusHUD::dismiss();
        kt::settle();
        window.reset();
        navigation.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The first unit type the query names (columns aid, hid, htype) in the server's own data.
    static UnitType unitTypeWhere(const QString& sql)
    {
        const kit::ValueArray rows = apptest::serverRows(sql);
        if (rows.empty())
            return {};
        const Value& row = rows.front();
        return {row["aid"].description(), row["hid"].description(), row["htype"].intValue()};
    }

    // A residential unit type with an analysis, other unit types and projects of the same
    // district, whose sales line has an extension.
    static UnitType richUnitType()
    {
        return unitTypeWhere(QStringLiteral(
            "SELECT t.id AS aid, p.hid AS hid, p.htype AS htype FROM unit_types t JOIN projects p ON p.hid = t.hid "
            "WHERE p.htype = 1 AND p.phone LIKE '%转%' AND t.description <> '' "
            "AND (SELECT count(*) FROM unit_types o WHERE o.hid = p.hid) >= 3 "
            "AND (SELECT count(*) FROM projects q WHERE q.areaid = p.areaid AND q.htype = p.htype) >= 3 "
            "ORDER BY t.id LIMIT 1"));
    }

    // The one unit type of a project without a sales line, an analysis or neighbours.
    static UnitType sparseUnitType()
    {
        return unitTypeWhere(QStringLiteral(
            "SELECT t.id AS aid, p.hid AS hid, p.htype AS htype FROM unit_types t JOIN projects p ON p.hid = t.hid "
            "WHERE t.description = '' AND (SELECT count(*) FROM unit_types o WHERE o.hid = p.hid) = 1 LIMIT 1"));
    }

    // Whether the page's busy overlay has gone (it fades out).
    static bool overlayGone()
    {
        return kt::pumpUntil([] {
            auto* overlay = BlackHUDHelper::shareInstance().progressHUD();
            return !overlay || !overlay->isVisible();
        });
    }

    static Value call(const QString& path, Value params) { return apptest::callAsApp(path, std::move(params)); }

    // The project page's detail and the unit type's reply, as the server gives them.
    static Value projectDetail(const UnitType& t)
    {
        return call(QStringLiteral("newhouse/show"), Value::dictionary({{"hid", t.hid}, {"htype", t.htype}}))["data"];
    }
    static Value unitTypeDetail(const UnitType& t)
    {
        return call(QStringLiteral("newhouse/housetype/show"),
                    Value::dictionary({{"id", t.aid}, {"htype", t.htype}}))["data"];
    }

    void push(const kit::Ref<kit::ViewController>& screen)
    {
        navigation->pushViewController(screen, false);
        screen->view();
    }

    static QString textOf(const Value& value) { return value.isString() ? value.toString() : value.description(); }

    std::unique_ptr<kit::Window> window;
    kit::Ref<QVNavigationController> navigation;
};

}  // namespace unittypetest

#pragma once

// What the offer screens' tests share: the list screens' window and server, the seeded offers
// as the server lists them, signing the demo account in, the screen on top, a list tab loaded and
// the cell of a row.
#include "../House/ProjectRowTestSupport.h"
#include "../SampleServerData.h"
#include "../SignInSupport.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dates.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TableView.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <functional>

namespace offertest {

using namespace listtest;
using kit::Value;
using Fault = kit::testing::SampleServer::Fault;

class OfferScreens : public ListScreenTest {
protected:
    // The offers of a list path ("coupon/list", "newhouse/seckill/list", ...) as the server
    // lists them, all on one page.
    static Value offers(const QString& path, const Value& extra = Value::dictionary())
    {
        Value params = Value::dictionary({{"currentpage", 1}, {"pagesize", 300}, {"i", 123456}, {"k", ClientKey()}});
        for (const QString& key : extra.keys())
            params.set(key, extra[key]);
        return server().call("app/v1/" + path, params)["data"]["list"];
    }

    static Value firstWhere(const Value& rows, const std::function<bool(const Value&)>& wanted)
    {
        for (const Value& row : rows.elements())
            if (wanted(row))
                return row;
        return Value();
    }

    // Signs the demo account in as the sign-in screen does; answers its user id.
    static QString signIn() { return apptest::signInOnServer(QStringLiteral("demo"))["data"]["userid"].toString(); }

    // A call as the signed-in demo user.
    static Value callSignedIn(const QString& path, const Value& extra)
    {
        Value params = Value::dictionary({{"username", "demo"}, {"password", apptest::seededPasswordHash()}});
        for (const QString& key : extra.keys())
            params.set(key, extra[key]);
        return apptest::callAsApp(path, params);
    }

    // A number the server's database answers for one id (its own data: the session-free way to
    // see what the server kept).
    static qint64 serverCount(const char* sql, qint64 id)
    {
        SQLite::Database db((server().dataDirectory() + QStringLiteral("/quvan.db")).toStdString(),
                            SQLite::OPEN_READONLY);
        db.setBusyTimeout(5000);
        SQLite::Statement s(db, sql);
        s.bind(1, static_cast<int64_t>(id));
        return s.executeStep() ? s.getColumn(0).getInt64() : -1;
    }

    // Taps a button inside a scroll view once it has been scrolled into sight, as a finger would.
    static bool tapScrolled(kit::View* button)
    {
        for (QWidget* w = button ? button->parentWidget() : nullptr; w; w = w->parentWidget()) {
            if (auto* scroll = dynamic_cast<kit::ScrollView*>(w)) {
                const QPointF at = QPointF(button->mapTo(scroll, QPoint(0, 0))) + scroll->contentOffset();
                scroll->scrollRectToVisible(QRectF(at, button->frame().size()), false);
                scroll->layoutIfNeeded();
                break;
            }
        }
        return kt::tap(button);
    }

    // The list's tab `tab` in its strip.
    static kit::Button* tabOf(PreferentialViewController* list, PreferentialViewController::OfferTab tab)
    {
        return list->tabs->tab(PreferentialViewControllerModel::placeOf(tab));
    }

    // The offers list showing its tab `tab` with the tab's first page in.
    static bool tabLoaded(PreferentialViewController* list, int tab)
    {
        return kt::pumpUntil([&] { return list->pageOf(tab) > 0 && list->findPreferentialType() == tab; });
    }

    // The cell of row `row` (section 0), scrolled to the top of the table and laid out; null when
    // it is not a `Cell`.
    template <class Cell>
    static Cell* cellAt(kit::TableView* table, int row)
    {
        const auto path = kit::IndexPath::forRow(row, 0);
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Top, false);
        table->layoutIfNeeded();
        return qobject_cast<Cell*>(table->cellForRowAtIndexPath(path));
    }

    // The status overlay gone, so that the next tap reaches the screen.
    static bool statusGone() { return kt::statusOverlayGone(); }

    // The screenshot once every picture is in, with its file's name.
    QString shoot(const QString& name)
    {
        picturesShown();
        return kt::screenshot(window.get(), name);
    }
};

}  // namespace offertest

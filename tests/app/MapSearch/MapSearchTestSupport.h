#pragma once

// What the map screens' tests share: a window with a navigation stack over an opener page and the
// sample server, whose "newhouse/map" lists the projects of 成都 by district.
#include "../SampleServerData.h"
#include "../ScreenStackTest.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/MapView.h"
#include "kit/ui/StatusHUD.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>

namespace maptest {

namespace kt = kit::testing;
using kit::Value;

class MapScreenTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        kit::MapView::setDefaultTileUrlTemplate(server().root() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));
        showStack(std::make_shared<BlankPage>());
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        kit::StatusHUD::dismiss();
        closeStack();
        kit::MapView::setDefaultTileUrlTemplate(QString());
    }

    // An endpoint's reply as the server gives it to the app.
    static Value call(const QString& path, Value params) { return apptest::callAsApp(path, std::move(params)); }

    // One finger stroke through `points` (in `view`'s coordinates): a press, a move to each
    // point, a release.
    static void stroke(QWidget* view, const std::vector<QPointF>& points)
    {
        auto send = [view](QEvent::Type type, const QPointF& at, Qt::MouseButtons buttons) {
            QMouseEvent event(type, at, view->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
            QCoreApplication::sendEvent(view, &event);
        };
        send(QEvent::MouseButtonPress, points.front(), Qt::LeftButton);
        for (size_t i = 1; i < points.size(); ++i)
            send(QEvent::MouseMove, points[i], Qt::LeftButton);
        send(QEvent::MouseButtonRelease, points.back(), Qt::NoButton);
    }
};

}  // namespace maptest

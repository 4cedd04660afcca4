#pragma once

// What the map screens' tests share: a window with a navigation stack over an opener page and the
// sample server, whose "newhouse/map" lists the projects of 成都 by district.
#include "../AppTestSupport.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/MapView.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <memory>

namespace maptest {

namespace kt = kit::testing;
using kit::Value;

class MapOpenerPage : public kit::ViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(QColor(255, 255, 255)); }
};

class MapScreenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        kit::MapView::setDefaultTileUrlTemplate(server().root() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));
        window = std::make_unique<kit::Window>();
        navigation = std::make_shared<kit::NavigationController>(std::make_shared<MapOpenerPage>());
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        kit::StatusHUD::dismiss();
        kt::settle();
        window.reset();
        navigation.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        kit::MapView::setDefaultTileUrlTemplate(QString());
    }

    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        navigation->pushViewController(screen, false);
        kt::settle();
        return screen;
    }

    template <class Screen>
    Screen* top() const
    {
        return dynamic_cast<Screen*>(navigation->topViewController());
    }

    // An endpoint's reply as the server gives it to the app.
    static Value call(const QString& path, Value params)
    {
        params.set(QStringLiteral("i"), 123456);
        params.set(QStringLiteral("k"), ClientKey());
        return server().call(QStringLiteral("app/v1/") + path, params);
    }

    // The requests of a path the server received since its reset, oldest first.
    static std::vector<Value> requestsTo(const QString& path)
    {
        std::vector<Value> found;
        const Value log = server().requests();
        for (qsizetype i = 0; i < log.count(); ++i) {
            if (log.at(i)["path"].toString().endsWith(path))
                found.push_back(log.at(i));
        }
        return found;
    }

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

    std::unique_ptr<kit::Window> window;
    std::shared_ptr<kit::NavigationController> navigation;
};

}  // namespace maptest

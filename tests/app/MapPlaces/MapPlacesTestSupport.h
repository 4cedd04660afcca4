#pragma once

// What the map screens' tests share: the list screens' window and server, the app's own map
// tiles, a seeded project's point, and waits on the map.
#include "../House/ProjectRowTestSupport.h"
#include "kit/ui/Alert.h"
#include "kit/ui/MapView.h"

namespace mapplaces {

using namespace listtest;
using kit::Value;
using Fault = kit::testing::SampleServer::Fault;

class MapScreenTest : public ListScreenTest {
protected:
    void SetUp() override
    {
        ListScreenTest::SetUp();
        kit::MapView::setDefaultTileUrlTemplate(server().root() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        ListScreenTest::TearDown();
        kit::MapView::setDefaultTileUrlTemplate(QString());
    }

    struct Project {
        QString name;
        double latitude = 0;
        double longitude = 0;
    };
    // The first residential project of the default city with a point, as its page gives it.
    static Project seededProject()
    {
        static const Project project = [] {
            const Value list = server().call("app/v1/newhouse/list",
                                             Value::dictionary({{"htype", 1},
                                                                {"currentpage", 1},
                                                                {"pagesize", 20},
                                                                {"i", 123456},
                                                                {"k", ClientKey()}}))["data"]["list"];
            for (const Value& row : list.elements()) {
                const Value detail = server().call(
                    "app/v1/newhouse/show",
                    Value::dictionary({{"hid", row["hid"]}, {"htype", 1}, {"i", 123456}, {"k", ClientKey()}}))["data"];
                const QStringList point = detail["coordinate"].toString().split(u',');
                if (point.size() == 2)
                    return Project{detail["title"].toString(), point[1].toDouble(), point[0].toDouble()};
            }
            return Project();
        }();
        return project;
    }

    // The keyword of the last nearby search the server was asked.
    static QString lastKeyword()
    {
        return server().lastRequest(QStringLiteral("map/nearby"))["params"]["keyword"].toString();
    }

    // Waits until the map shows its tiles and the window its pictures, as a screenshot should.
    bool mapDrawn(kit::MapView* map) const
    {
        return kt::pumpUntil([&] { return map->tilesLoaded() && kt::picturesLoaded(window.get()); });
    }
};

}  // namespace mapplaces

#pragma once

#include "kit/services/MapSearch.h"
#include "kit/services/MapGeometry.h"

#include <QString>
#include <QStringList>

#include <vector>

// What route planning puts on the map from a driving route, without widgets: the pins (start,
// end, one per step, one per waypoint), the one line along the whole route, and the steps'
// instructions for the step list.
class MapLinePlanViewControllerModel {
public:
    struct Pin {
        int type = 0;  // RouteAnnotation's: 0 start, 1 end, 4 step, 5 waypoint
        int degree = 0;
        QString title;
        kit::Coordinate coordinate;
    };
    struct Plan {
        std::vector<Pin> pins;
        std::vector<kit::Coordinate> line;  // the steps' points one after another
        QStringList instructions;  // as the service words them, tags and all
        bool detailEnabled = false;  // the route's last step was seen
    };

    // "lng,lat" (a project's map point): the first part is the longitude, the last the latitude,
    // each read as a single-precision number (0 where it is none); nothing gives 0, 0.
    static kit::Coordinate destinationFrom(const QString& text);

    // The first route of a result; an error gives an empty plan. The start and the end pins are
    // each made on their own, so a route of one step has both and opens its step list; the
    // waypoints' pins come after the steps'.
    static Plan planFrom(const kit::DrivingRouteResult& result, int errorCode);

    // The waypoints the route is asked by: one node naming neither a point nor a place, which
    // the service has nothing to route by.
    static std::vector<kit::RouteWaypoint> waypoints();
};

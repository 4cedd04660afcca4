/*
 * Turns map data into plain values: a text into the destination, and a driving answer into the
 * pins, line and instructions to show. planFrom walks the steps of one route in order, so all
 * three come out in travel order. No state is kept between calls.
 */
#include "Map/MapLinePlanViewControllerModel.h"

namespace {

// Blanks around the number are allowed; ok tells an unreadable text apart from a real number.
float linePlanNumber(const QString& text)
{
    bool ok = false;
    const float value = text.trimmed().toFloat(&ok);
    return ok ? value : 0.0F;
}

kit::Coordinate linePlanCoordinate(const kit::Location& location)
{
    return kit::Coordinate{location.latitude, location.longitude};
}

}  // namespace

kit::Coordinate MapLinePlanViewControllerModel::destinationFrom(const QString& text)
{
    // split returns at least one part, so first() and last() hold even for an empty text.
    // "116.5,39.25" gives latitude 39.25 and longitude 116.5; without a comma the one part serves
    // as both.
    const QStringList parts = text.split(u',');
    return kit::Coordinate{static_cast<double>(linePlanNumber(parts.last())),
                           static_cast<double>(linePlanNumber(parts.first()))};
}

std::vector<kit::RouteWaypoint> MapLinePlanViewControllerModel::waypoints()
{
    std::vector<kit::RouteWaypoint> nodes;
    nodes.reserve(10);
    nodes.push_back(kit::RouteWaypoint{});
    return nodes;
}

MapLinePlanViewControllerModel::Plan MapLinePlanViewControllerModel::planFrom(const kit::DrivingRouteResult& result,
                                                                              int errorCode)
{
    Plan plan;
    // The second test guards front(), which must not be called on an empty vector.
    if (errorCode != kit::mapsearch::kNoError || result.routes.empty())
        return plan;
    const kit::DrivingRouteLine& route = result.routes.front();
    const std::size_t count = route.steps.size();
    // A route without steps skips this loop and so gets neither a start nor an end pin, and
    // detailEnabled stays false.
    for (std::size_t i = 0; i < count; ++i) {
        const kit::DrivingStep& step = route.steps[i];
        plan.instructions << step.instruction;
        if (i == 0)
            plan.pins.push_back(Pin{0, 0, QStringLiteral("起点"), linePlanCoordinate(route.starting)});
        if (i + 1 == count) {
            plan.pins.push_back(Pin{1, 0, QStringLiteral("终点"), linePlanCoordinate(route.terminal)});
            plan.detailEnabled = true;
        }
        // The direction counts in steps of 30 degrees: 3 becomes 90, 11 becomes 330.
        plan.pins.push_back(Pin{4, step.direction * 30, step.entranceInstruction, linePlanCoordinate(step.entrance)});
        for (const kit::Location& point : step.points)
            plan.line.push_back(linePlanCoordinate(point));
    }
    // The places the route passes, named, never turned.
    for (const kit::RouteWaypoint& waypoint : route.waypoints) {
        // The location is optional, and a waypoint without one has no place for a pin.
        if (waypoint.location)
            plan.pins.push_back(Pin{5, 0, waypoint.name, linePlanCoordinate(*waypoint.location)});
    }
    return plan;
}

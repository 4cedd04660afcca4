#pragma once

#include "CityMap.h"

#include <QPointF>
#include <QString>

#include <optional>
#include <vector>

namespace quvan::server {

// The roads of one city's map (its rings, main roads and side streets, as the tiles draw them)
// as a graph: a node wherever roads meet or a road bends, an edge along each piece of road
// between two nodes. Routes are the quickest by the roads' speeds (rings 60 km/h, main roads 40,
// side streets 25), found with A*: the straight line at the top speed never overestimates what
// is left, so the route found is a shortest one in driving time.
//
// Geometry is worked in km east and north of the city's centre (CityMap::kmFrom), flat at a
// city's scale.
class RoadGraph {
public:
    struct Road {
        QString name;  // empty for a side street the map does not label
        CityMap::RoadKind kind = CityMap::RoadKind::Minor;
    };
    struct Edge {
        int to = 0;
        int road = 0;  // index into roads()
        double km = 0;
        double hours = 0;  // at the road's speed
    };
    static constexpr double kTopSpeedKmPerHour = 60;
    static constexpr double kOffRoadKmPerHour = 15;
    static double speedKmPerHour(CityMap::RoadKind kind);

    // One stretch of a found route, driven along one road.
    struct Leg {
        int road = -1;  // -1: off the road network (from the start point to the road, or on to the end)
        std::vector<QPointF> points;  // km; the first is where the previous leg ended
        double km = 0;
    };
    struct Route {
        std::vector<Leg> legs;  // consecutive legs are on different roads
        double km = 0;
        double hours = 0;
    };

    static RoadGraph build(const CityMap& city);
    // The graph of a city by road pieces alone (tests build small ones by hand).
    static RoadGraph fromRoads(const std::vector<Road>& roads, const std::vector<std::vector<QPointF>>& shapes,
                               const std::vector<bool>& closed);

    const std::vector<QPointF>& nodes() const { return nodes_; }
    const std::vector<std::vector<Edge>>& edges() const { return edges_; }
    const std::vector<Road>& roads() const { return roads_; }

    // The quickest way between two nodes by road, as the nodes passed (both ends included);
    // nothing when they are not connected.
    std::optional<std::vector<int>> shortestPath(int from, int to) const;
    // Its driving time in hours, for a path shortestPath gave.
    double pathHours(const std::vector<int>& path) const;

    // The route from one point to another: to the nearest point of a road, along the roads, and
    // from the road to the end. Nothing when either point is more than maxSnapKm from any road
    // or no roads join them.
    std::optional<Route> route(const QPointF& from, const QPointF& to, double maxSnapKm) const;

private:
    struct Snap {
        int node = 0;  // the edge's end it lies on the way from
        int other = 0;  // the edge's other end
        int road = 0;
        QPointF point;  // on the edge
        double alongKm = 0;  // from `node` to `point`
        double edgeKm = 0;
        double speed = 0;  // of the road, km/h
        double distanceKm = 0;  // from the asked point
    };
    std::optional<Snap> nearest(const QPointF& point) const;
    int addNode(const QPointF& point);

    std::vector<QPointF> nodes_;
    std::vector<std::vector<Edge>> edges_;
    std::vector<Road> roads_;
};

}  // namespace quvan::server

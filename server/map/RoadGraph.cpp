/*
 * Turns road polylines into a graph and finds the quickest drive over it. Building splits the
 * roads into straight segments, cuts these where they meet, merges cut points into nodes and links
 * neighbouring nodes both ways with driving hours. A route request snaps both points to edges of
 * the largest connected network, runs A* from the two ends of the start edge to the two ends of
 * the end edge, and then joins the nodes into legs by road. Nodes, edges and roads refer to each
 * other by index, so their order must not change once built.
 */
#include "RoadGraph.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <queue>
#include <unordered_map>
#include <utility>

namespace quvan::server {

namespace {

double kmBetween(const QPointF& a, const QPointF& b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// Where segments p0-p1 and q0-q1 cross: their parameters along each, both in [0, 1].
std::optional<std::pair<double, double>> crossing(const QPointF& p0, const QPointF& p1, const QPointF& q0,
                                                  const QPointF& q1)
{
    const double rx = p1.x() - p0.x();
    const double ry = p1.y() - p0.y();
    const double sx = q1.x() - q0.x();
    const double sy = q1.y() - q0.y();
    // The cross product of the two directions, zero when they are parallel or a segment has no
    // length. For (0,0)-(2,0) and (1,-1)-(1,3) it is 2*4 - 0 = 8, giving t = 4/8 = 0.5 and u = 2/8
    // = 0.25, which both land on (1,0).
    const double denominator = rx * sy - ry * sx;
    if (std::fabs(denominator) < 1e-12)
        return std::nullopt;  // parallel: the seeded roads never run along one another
    const double qx = q0.x() - p0.x();
    const double qy = q0.y() - p0.y();
    const double t = (qx * sy - qy * sx) / denominator;
    const double u = (qx * ry - qy * rx) / denominator;
    // A side street that ends exactly on another road may compute as slightly past 1 through
    // rounding; the slack still joins them.
    constexpr double kSlack = 1e-9;
    if (t < -kSlack || t > 1 + kSlack || u < -kSlack || u > 1 + kSlack)
        return std::nullopt;
    // Clamping after the slack keeps each cut between the segment's own ends, which sit at 0 and
    // 1.
    return std::make_pair(std::clamp(t, 0.0, 1.0), std::clamp(u, 0.0, 1.0));
}

// A searched node's cost so far and its estimated total, smallest estimate first.
struct Open {
    double estimate = 0;
    // Kept beside the estimate so that an entry overtaken by a cheaper way can be recognised when
    // it is popped.
    double cost = 0;
    int node = 0;
    // std::priority_queue keeps the largest element on top; used through std::greater, this turns
    // it round.
    bool operator>(const Open& other) const { return estimate > other.estimate; }
};

}  // namespace

// No kind may be faster than kTopSpeedKmPerHour: A* divides by that constant, and a faster road
// would make its estimate too high and its answer possibly not the quickest.
double RoadGraph::speedKmPerHour(CityMap::RoadKind kind)
{
    switch (kind) {
    case CityMap::RoadKind::Ring: return kTopSpeedKmPerHour;
    case CityMap::RoadKind::Main: return 40;
    case CityMap::RoadKind::Minor: break;
    }
    return 25;
}

int RoadGraph::addNode(const QPointF& point)
{
    // Both vectors grow together, so a node's number indexes its position and its edge list alike.
    nodes_.push_back(point);
    edges_.emplace_back();
    return static_cast<int>(nodes_.size()) - 1;
}

RoadGraph RoadGraph::build(const CityMap& city)
{
    std::vector<Road> roads;
    std::vector<std::vector<QPointF>> shapes;
    std::vector<bool> closed;
    for (const CityMap::Road& road : city.roads) {
        roads.push_back(Road{road.name, road.kind});
        std::vector<QPointF> shape;
        shape.reserve(road.points.size());
        for (const GeoPoint& point : road.points)
            shape.push_back(city.kmFrom(point));
        shapes.push_back(std::move(shape));
        closed.push_back(road.closed);
    }
    return fromRoads(roads, shapes, closed);
}

RoadGraph RoadGraph::fromRoads(const std::vector<Road>& roads, const std::vector<std::vector<QPointF>>& shapes,
                               const std::vector<bool>& closed)
{
    RoadGraph graph;
    // Copied whole, including roads that yield no segment, so that the road numbers in the edges
    // match the caller's order.
    graph.roads_ = roads;

    struct Segment {
        int road = 0;
        int index = 0;  // within its road
        QPointF a;
        QPointF b;
        std::vector<std::pair<double, QPointF>> cuts;  // parameter along the segment, point
    };
    std::vector<Segment> segments;
    for (std::size_t r = 0; r < shapes.size() && r < roads.size(); ++r) {
        const std::vector<QPointF>& shape = shapes[r];
        const std::size_t count = shape.size();
        if (count < 2)
            continue;
        // A closed road has one more piece, from its last point back to its first: with 4 points,
        // i = 3 joins point 3 to point (3 + 1) % 4 = 0.
        const std::size_t pieces = closed[r] ? count : count - 1;
        for (std::size_t i = 0; i < pieces; ++i) {
            Segment s;
            s.road = static_cast<int>(r);
            s.index = static_cast<int>(i);
            s.a = shape[i];
            s.b = shape[(i + 1) % count];
            // With both ends as cuts, a segment that nothing crosses still becomes one edge.
            s.cuts = {{0.0, s.a}, {1.0, s.b}};
            segments.push_back(std::move(s));
        }
    }

    // Every crossing of two roads (or of a road with itself away from its own joints) cuts both
    // segments at the same point, so both get the same node.
    for (std::size_t i = 0; i < segments.size(); ++i) {
        // No segment is added from here on, so the references into the vector stay valid while the
        // cuts grow.
        for (std::size_t j = i + 1; j < segments.size(); ++j) {
            Segment& p = segments[i];
            Segment& q = segments[j];
            // Neighbouring pieces share a joint that is already a cut of both. The first and last
            // pieces of a longer ring do get compared; the extra cut at their joint falls on an
            // existing node and adds no edge.
            if (p.road == q.road && std::abs(p.index - q.index) <= 1)
                continue;
            // Segments whose bounding boxes lie apart cannot cross, which spares most of the
            // arithmetic in this pairwise loop. Boxes that merely touch go on to the full test.
            if (std::max(p.a.x(), p.b.x()) < std::min(q.a.x(), q.b.x()) ||
                std::max(q.a.x(), q.b.x()) < std::min(p.a.x(), p.b.x()) ||
                std::max(p.a.y(), p.b.y()) < std::min(q.a.y(), q.b.y()) ||
                std::max(q.a.y(), q.b.y()) < std::min(p.a.y(), p.b.y()))
                continue;
            const auto cross = crossing(p.a, p.b, q.a, q.b);
            if (!cross)
                continue;
            const QPointF at = p.a + (p.b - p.a) * cross->first;
            p.cuts.emplace_back(cross->first, at);
            q.cuts.emplace_back(cross->second, at);
        }
    }

    // Nodes: points closer than a metre are one.
    std::map<std::pair<qint64, qint64>, int> byPlace;
    auto nodeAt = [&](const QPointF& point) {
        // Each coordinate is rounded to a whole metre: 1.2341 and 1.2344 km both give 1234, while
        // 1.2346 gives 1235. The first point to claim a key fixes the node's position.
        const std::pair<qint64, qint64> key{std::llround(point.x() * 1000.0), std::llround(point.y() * 1000.0)};
        const auto it = byPlace.find(key);
        if (it != byPlace.end())
            return it->second;
        const int node = graph.addNode(point);
        byPlace.emplace(key, node);
        return node;
    };
    for (Segment& s : segments) {
        // Crossings were appended in the order found, after the two ends. Cuts at 0, 1, 0.7 and
        // 0.3 must become 0, 0.3, 0.7, 1 before neighbours are linked.
        std::sort(s.cuts.begin(), s.cuts.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
        int previous = nodeAt(s.cuts.front().second);
        for (std::size_t k = 1; k < s.cuts.size(); ++k) {
            const int next = nodeAt(s.cuts[k].second);
            // Cuts merged into one node would make an edge from a node to itself; `previous` stays
            // put and the next distinct node links to it.
            if (next == previous)
                continue;
            // Measured between the nodes, not the raw cuts, so an edge is never shorter than the
            // straight line the A* estimate uses.
            const double km = kmBetween(graph.nodes_[previous], graph.nodes_[next]);
            const double hours = km / speedKmPerHour(graph.roads_[s.road].kind);
            graph.edges_[previous].push_back(Edge{next, s.road, km, hours});
            graph.edges_[next].push_back(Edge{previous, s.road, km, hours});
            previous = next;
        }
    }
    return graph;
}

namespace {

// A* from several start nodes (each with hours already spent) to several end nodes (each with
// hours still to pay), estimating what is left by the straight line to `goal` at the top speed.
// The estimate never exceeds the true remainder and is consistent, so the first time the best
// estimate reaches the best total found, that total is the least.
struct Searched {
    std::vector<int> path;
    double hours = 0;
};

double estimateHours(const QPointF& from, const QPointF& goal)
{
    return kmBetween(from, goal) / RoadGraph::kTopSpeedKmPerHour;
}

std::optional<Searched> aStar(const std::vector<QPointF>& nodes, const std::vector<std::vector<RoadGraph::Edge>>& edges,
                              const std::vector<std::pair<int, double>>& sources,
                              const std::vector<std::pair<int, double>>& targets, const QPointF& goal)
{
    const double infinity = std::numeric_limits<double>::infinity();
    std::vector<double> cost(nodes.size(), infinity);
    std::vector<int> from(nodes.size(), -1);
    std::vector<bool> done(nodes.size(), false);
    std::unordered_map<int, double> remainder;
    // A node listed twice as a target keeps its smaller remainder.
    for (const auto& [node, extra] : targets) {
        const auto it = remainder.find(node);
        if (it == remainder.end() || extra < it->second)
            remainder[node] = extra;
    }
    std::priority_queue<Open, std::vector<Open>, std::greater<>> open;
    for (const auto& [node, spent] : sources) {
        if (spent < cost[node]) {
            cost[node] = spent;
            open.push(Open{spent + estimateHours(nodes[node], goal), spent, node});
        }
    }
    double best = infinity;
    int bestEnd = -1;
    while (!open.empty()) {
        const Open current = open.top();
        open.pop();
        // The queue gives the smallest estimate first, so nothing left in it can beat the best
        // total.
        if (current.estimate >= best)
            break;
        // A cheaper way to a node pushes a second entry instead of changing the first; the
        // outdated one is dropped here.
        if (done[current.node] || current.cost > cost[current.node])
            continue;
        done[current.node] = true;
        const auto target = remainder.find(current.node);
        // Reaching one target does not end the search. If one end costs 0.10 + 0.05 = 0.15 hours
        // and the other 0.12 + 0.01 = 0.13, the second still replaces the first.
        if (target != remainder.end() && current.cost + target->second < best) {
            best = current.cost + target->second;
            bestEnd = current.node;
        }
        for (const RoadGraph::Edge& edge : edges[current.node]) {
            const double next = current.cost + edge.hours;
            if (next < cost[edge.to]) {
                cost[edge.to] = next;
                from[edge.to] = current.node;
                open.push(Open{next + estimateHours(nodes[edge.to], goal), next, edge.to});
            }
        }
    }
    if (bestEnd < 0)
        return std::nullopt;
    Searched found;
    found.hours = best;
    // A start node has no predecessor, so its -1 ends the walk back.
    for (int node = bestEnd; node >= 0; node = from[node])
        found.path.push_back(node);
    std::reverse(found.path.begin(), found.path.end());
    return found;
}

}  // namespace

std::optional<std::vector<int>> RoadGraph::shortestPath(int from, int to) const
{
    const int count = static_cast<int>(nodes_.size());
    if (from < 0 || to < 0 || from >= count || to >= count)
        return std::nullopt;
    const auto found = aStar(nodes_, edges_, {{from, 0.0}}, {{to, 0.0}}, nodes_[to]);
    if (!found)
        return std::nullopt;
    return found->path;
}

double RoadGraph::pathHours(const std::vector<int>& path) const
{
    double hours = 0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        // Two roads may link the same pair of nodes, so the quicker edge counts. A pair with no
        // edge makes the total infinite; a path of one node takes 0 hours.
        double least = std::numeric_limits<double>::infinity();
        for (const Edge& edge : edges_[path[i - 1]]) {
            if (edge.to == path[i])
                least = std::min(least, edge.hours);
        }
        hours += least;
    }
    return hours;
}

std::optional<RoadGraph::Snap> RoadGraph::nearest(const QPointF& point) const
{
    // Only roads of the largest connected network count: a ring that no road reaches would
    // catch a point and lead nowhere.
    std::vector<int> component(nodes_.size(), -1);
    std::vector<int> sizes;
    for (std::size_t start = 0; start < nodes_.size(); ++start) {
        if (component[start] >= 0)
            continue;
        const int id = static_cast<int>(sizes.size());
        int size = 0;
        std::vector<int> stack{static_cast<int>(start)};
        // Marked when pushed, not when popped, so that a node with several neighbours is counted
        // once.
        component[start] = id;
        while (!stack.empty()) {
            const int node = stack.back();
            stack.pop_back();
            ++size;
            for (const Edge& edge : edges_[node]) {
                if (component[edge.to] < 0) {
                    component[edge.to] = id;
                    stack.push_back(edge.to);
                }
            }
        }
        sizes.push_back(size);
    }
    if (sizes.empty())
        return std::nullopt;
    // Size is the number of nodes, not road length; on a tie the network found first wins.
    const int main = static_cast<int>(std::max_element(sizes.begin(), sizes.end()) - sizes.begin());

    std::optional<Snap> best;
    for (std::size_t a = 0; a < nodes_.size(); ++a) {
        if (component[a] != main)
            continue;
        for (const Edge& edge : edges_[a]) {
            if (edge.to < static_cast<int>(a))
                continue;  // each piece once
            const QPointF p = nodes_[a];
            const QPointF q = nodes_[edge.to];
            const QPointF d = q - p;
            const double lengthSquared = d.x() * d.x() + d.y() * d.y();
            double t = 0;
            // The projection onto the edge, held between its ends. From (0,0) to (2,0), the point
            // (0.5,1) gives 1/4 = 0.25 and snaps to (0.5,0); (3,1) gives 1.5, clamped to 1.
            if (lengthSquared > 0)
                t = std::clamp(((point.x() - p.x()) * d.x() + (point.y() - p.y()) * d.y()) / lengthSquared, 0.0, 1.0);
            const QPointF on = p + d * t;
            const double distance = kmBetween(point, on);
            if (!best || distance < best->distanceKm)
                best = Snap{static_cast<int>(a),
                            edge.to,
                            edge.road,
                            on,
                            edge.km * t,
                            edge.km,
                            speedKmPerHour(roads_[edge.road].kind),
                            distance};
        }
    }
    return best;
}

std::optional<RoadGraph::Route> RoadGraph::route(const QPointF& from, const QPointF& to, double maxSnapKm) const
{
    const std::optional<Snap> start = nearest(from);
    const std::optional<Snap> end = nearest(to);
    if (!start || !end || start->distanceKm > maxSnapKm || end->distanceKm > maxSnapKm)
        return std::nullopt;

    // The points driven through, each with the road that leads to it.
    std::vector<std::pair<QPointF, int>> stops;
    const bool sameEdge = (start->node == end->node && start->other == end->other) ||
        (start->node == end->other && start->other == end->node);
    double directHours = std::numeric_limits<double>::infinity();
    if (sameEdge) {
        // Both distances must run from the same end of the edge before they are subtracted.
        const double endAlong = end->node == start->node ? end->alongKm : end->edgeKm - end->alongKm;
        directHours = std::fabs(endAlong - start->alongKm) / start->speed;
    }
    // The start can leave by either end of its edge and the end be entered by either, each charged
    // for the part edge driven. At 0.5 km along a 2 km side street the ends cost 0.5/25 = 0.02 and
    // 1.5/25 = 0.06 hours.
    const auto found = aStar(
        nodes_, edges_,
        {{start->node, start->alongKm / start->speed}, {start->other, (start->edgeKm - start->alongKm) / start->speed}},
        {{end->node, end->alongKm / end->speed}, {end->other, (end->edgeKm - end->alongKm) / end->speed}}, end->point);
    stops.emplace_back(start->point, -1);
    // Without a shared edge directHours is infinite, so any path found wins. With one, staying on
    // the edge wins ties, avoiding a detour through a node.
    if (found && found->hours < directHours) {
        for (std::size_t i = 0; i < found->path.size(); ++i) {
            const int node = found->path[i];
            // The first node is reached along the start's own edge; later ones look up the edge
            // from the node before.
            int road = start->road;
            if (i > 0) {
                double least = std::numeric_limits<double>::infinity();
                for (const Edge& edge : edges_[found->path[i - 1]]) {
                    if (edge.to == node && edge.km < least) {
                        least = edge.km;
                        road = edge.road;
                    }
                }
            }
            stops.emplace_back(nodes_[node], road);
        }
        stops.emplace_back(end->point, end->road);
    } else if (sameEdge) {
        stops.emplace_back(end->point, start->road);
    } else {
        return std::nullopt;
    }

    Route route;
    auto extend = [&route, this](int road, const QPointF& at, const QPointF& previous) {
        const double km = kmBetween(previous, at);
        // Steps under a millimetre are dropped, as when a snapped point coincides with a node, so
        // no empty leg appears.
        if (km < 1e-6)
            return;
        // Consecutive pieces of one road extend the same leg; a change of road opens one that
        // begins at the previous point, so the legs join up.
        if (route.legs.empty() || route.legs.back().road != road) {
            Leg leg;
            leg.road = road;
            leg.points.push_back(previous);
            route.legs.push_back(std::move(leg));
        }
        Leg& leg = route.legs.back();
        leg.points.push_back(at);
        leg.km += km;
        route.km += km;
        route.hours += km / (road < 0 ? kOffRoadKmPerHour : speedKmPerHour(roads_[road].kind));
    };
    // The stretches off the road are added after the search, at 15 km/h: 0.3 km adds 0.02 hours.
    // They do not influence which roads are chosen.
    extend(-1, start->point, from);
    for (std::size_t i = 1; i < stops.size(); ++i)
        extend(stops[i].second, stops[i].first, stops[i - 1].first);
    extend(-1, to, end->point);
    return route;
}

}  // namespace quvan::server

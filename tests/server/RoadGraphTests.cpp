// Routing on the road graph made from a city's map: the route found is the quickest one (checked
// against a plain Dijkstra written here), roads that cross are joined where they cross, and the
// way from a point onto the roads and off them again is part of the route.
#include "ServerTestSupport.h"

#include "server/data/CitySeed.h"
#include "server/data/GeoSeed.h"
#include "server/data/Seeder.h"
#include "server/map/CityMap.h"
#include "server/map/RoadGraph.h"

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <queue>

using namespace quvan::server;
using namespace servertest;

namespace {

const CityMap& seededChengdu()
{
    static const CityMap city = [] {
        auto db = route::seededDatabase(1, [](Seeder& seeder) {
            seeder.add(std::make_unique<CitySeed>());
            seeder.add(std::make_unique<GeoSeed>());
        });
        for (const CityMap& c : CityMap::load(*db)) {
            if (c.cityId == 510100)
                return c;
        }
        return CityMap();
    }();
    return city;
}

// Every node's least driving time from `from`, by a Dijkstra with no estimate.
std::vector<double> dijkstra(const RoadGraph& graph, int from)
{
    std::vector<double> best(graph.nodes().size(), std::numeric_limits<double>::infinity());
    using Item = std::pair<double, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    best[from] = 0;
    open.emplace(0.0, from);
    while (!open.empty()) {
        const auto [cost, node] = open.top();
        open.pop();
        if (cost > best[node])
            continue;
        for (const RoadGraph::Edge& edge : graph.edges()[node]) {
            if (cost + edge.hours < best[edge.to]) {
                best[edge.to] = cost + edge.hours;
                open.emplace(best[edge.to], edge.to);
            }
        }
    }
    return best;
}

RoadGraph::Road road(const char16_t* name, CityMap::RoadKind kind = CityMap::RoadKind::Main)
{
    return RoadGraph::Road{QString::fromUtf16(name), kind};
}

}  // namespace

TEST(RoadGraph, TheRouteFoundIsTheQuickestOneOnTheSeededCity)
{
    const CityMap& city = seededChengdu();
    ASSERT_FALSE(city.roads.empty());
    const RoadGraph graph = RoadGraph::build(city);
    const int count = static_cast<int>(graph.nodes().size());
    ASSERT_GT(count, 500);

    // Start and end nodes spread over the whole graph, compared with the plain search.
    int compared = 0;
    for (int from = 0; from < count; from += count / 9) {
        const std::vector<double> least = dijkstra(graph, from);
        for (int to = 7; to < count; to += count / 13) {
            const auto path = graph.shortestPath(from, to);
            if (std::isinf(least[to])) {
                EXPECT_FALSE(path) << from << " -> " << to;
                continue;
            }
            ASSERT_TRUE(path) << from << " -> " << to;
            EXPECT_EQ(path->front(), from);
            EXPECT_EQ(path->back(), to);
            EXPECT_NEAR(graph.pathHours(*path), least[to], 1e-12) << from << " -> " << to;
            ++compared;
        }
    }
    EXPECT_GT(compared, 50);
}

TEST(RoadGraph, TheShorterAndTheQuickerWayWin)
{
    // From A to D: the road heading straight towards D (A-B-D) bends far out; the way that starts
    // off sideways (A-C-D) is shorter. Each road is a polyline of its own; they meet at A and D.
    //
    //        B (0, 6)
    //   A (0, 0) --- D (4, 0)      C (2, -1) below
    const std::vector<RoadGraph::Road> roads = {road(u"北线"), road(u"南线")};
    const std::vector<std::vector<QPointF>> shapes = {
        {QPointF(0, 0), QPointF(1, 6), QPointF(4, 0)},
        {QPointF(0, 0), QPointF(2, -1), QPointF(4, 0)},
    };
    const RoadGraph graph = RoadGraph::fromRoads(roads, shapes, {false, false});
    ASSERT_EQ(graph.nodes().size(), 4u);
    const auto found = graph.route(QPointF(0, 0), QPointF(4, 0), 1.0);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->legs.size(), 1u);
    EXPECT_EQ(graph.roads()[found->legs[0].road].name, QStringLiteral("南线"));
    EXPECT_NEAR(found->km, 2 * std::hypot(2.0, 1.0), 1e-9);

    // Time, not length, decides: a ring road around beats the side street straight through.
    const std::vector<RoadGraph::Road> streets = {road(u"小街", CityMap::RoadKind::Minor),
                                                  road(u"二环路", CityMap::RoadKind::Ring)};
    const std::vector<std::vector<QPointF>> streetShapes = {
        {QPointF(0, 0), QPointF(4, 0)},
        {QPointF(0, 0), QPointF(2, 1), QPointF(4, 0)},
    };
    const RoadGraph city = RoadGraph::fromRoads(streets, streetShapes, {false, false});
    const auto quick = city.route(QPointF(0, 0), QPointF(4, 0), 1.0);
    ASSERT_TRUE(quick);
    ASSERT_EQ(quick->legs.size(), 1u);
    EXPECT_EQ(city.roads()[quick->legs[0].road].name, QStringLiteral("二环路"));
    EXPECT_NEAR(quick->hours, 2 * std::hypot(2.0, 1.0) / 60, 1e-12);
}

TEST(RoadGraph, CrossingRoadsJoinAndTheWayOnAndOffTheRoadsCounts)
{
    // Two straight roads crossing at (0, 0), and a third far away that joins neither.
    const std::vector<RoadGraph::Road> roads = {road(u"东西路"), road(u"南北路"), road(u"孤路")};
    const std::vector<std::vector<QPointF>> shapes = {
        {QPointF(-5, 0), QPointF(5, 0)},
        {QPointF(0, -5), QPointF(0, 5)},
        {QPointF(20, 20), QPointF(30, 20)},
    };
    const RoadGraph graph = RoadGraph::fromRoads(roads, shapes, {false, false, false});

    // From just off the east-west road to just off the north-south one: onto the road, along
    // it to the crossing, up the other road, and off it.
    const auto found = graph.route(QPointF(-3, 0.2), QPointF(0.1, 4), 1.0);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->legs.size(), 4u);
    EXPECT_EQ(found->legs[0].road, -1);
    EXPECT_EQ(found->legs[1].road, 0);
    EXPECT_EQ(found->legs[2].road, 1);
    EXPECT_EQ(found->legs[3].road, -1);
    EXPECT_NEAR(found->km, 0.2 + 3 + 4 + 0.1, 1e-9);
    // The legs join end to start, from the asked point to the asked point.
    EXPECT_EQ(found->legs.front().points.front(), QPointF(-3, 0.2));
    EXPECT_EQ(found->legs.back().points.back(), QPointF(0.1, 4));
    for (std::size_t i = 1; i < found->legs.size(); ++i)
        EXPECT_EQ(found->legs[i].points.front(), found->legs[i - 1].points.back());

    // The lone road is not part of the network: a point beside it snaps to the main roads, and
    // is too far from them for a route.
    EXPECT_FALSE(graph.route(QPointF(25, 20.1), QPointF(0, 4), 5.0));
    EXPECT_TRUE(graph.route(QPointF(25, 20.1), QPointF(0, 4), 100.0));
    // Both points by the same stretch of road: straight along it.
    const auto along = graph.route(QPointF(1, 0.1), QPointF(3, -0.1), 1.0);
    ASSERT_TRUE(along);
    EXPECT_NEAR(along->km, 0.1 + 2 + 0.1, 1e-9);
}

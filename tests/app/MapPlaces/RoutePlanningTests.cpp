// Route planning and its step list: the route from the first fix to the destination as one line
// with its pins, the step list as a timeline without markup, a route of one step, and a map
// service that fails.
#include "MapPlacesTestSupport.h"

#include "Map/ItemTableViewCell.h"
#include "Map/MapLinePlanTxtViewController.h"
#include "Map/MapLinePlanViewController.h"

using namespace mapplaces;

namespace {

// The fix that sets off the search in the screen tests. Its latitude is looked for again at the
// start of the request's origin.
const kit::Location kStart{30.6421, 104.0431, 65, 0};

// Takes the latitude first but writes the longitude first, the order in which the screen reads its
// destination: 30.6421 and 104.0431 become "104.043100,30.642100". The fixed notation keeps an
// exponent out of the text.
QString pointText(double latitude, double longitude)
{
    return QStringLiteral("%1,%2").arg(QString::number(longitude, 'f', 6), QString::number(latitude, 'f', 6));
}

class RoutePlanning : public MapScreenTest {
protected:
    // The destination is set before the push, so the screen has it from the start. Opening alone
    // sends no search; a test must still deliver a fix. The caller shares ownership of the screen,
    // which therefore outlives a pop for as long as the test holds it.
    std::shared_ptr<MapLinePlanViewController> open(const QString& destination)
    {
        auto screen = std::make_shared<MapLinePlanViewController>();
        screen->setCoordinate(destination);
        return push(screen);
    }

    // A failed answer counts as answered too, so a test must check separately what the answer put
    // on the map.
    static bool answered(MapLinePlanViewController* screen)
    {
        return kt::pumpUntil([screen] { return screen->answered(); });
    }

    // The types used here are 0 for the start, 1 for the end, 4 for a step and 5 for a waypoint.
    // Pins come back in the order of the map's annotations, which lets a test match the step pin
    // at index i with step i. Annotations of another class fail the cast and are passed over.
    static std::vector<std::shared_ptr<RouteAnnotation>> pinsOf(MapLinePlanViewController* screen, int type)
    {
        std::vector<std::shared_ptr<RouteAnnotation>> pins;
        for (const auto& annotation : screen->mainMapView->annotations()) {
            auto pin = std::dynamic_pointer_cast<RouteAnnotation>(annotation);
            if (pin && pin->type == type)
                pins.push_back(pin);
        }
        return pins;
    }

    // The step list the strip's button opens, with its rows laid out.
    MapLinePlanTxtViewController* openSteps(MapLinePlanViewController* screen)
    {
        // Fatal assertions cannot be used in a function that returns a value, so a failure here
        // does not stop the helper. Callers must check the returned list before they use it.
        EXPECT_TRUE(screen->btn_lineDetail->isEnabled());
        EXPECT_TRUE(kt::tap(screen->btn_lineDetail));
        // The transition is brought to its end before the top screen is asked for and its table
        // laid out.
        navigation->finishTransition();
        kt::settle();
        auto* list = top<MapLinePlanTxtViewController>(navigation);
        if (list)
            list->tableView->layoutIfNeeded();
        return list;
    }

    // Answers null when there is no cell for the row or it is of another class. In a long list the
    // row should be scrolled to and laid out first.
    static ItemTableViewCell* row(MapLinePlanTxtViewController* list, int index)
    {
        return qobject_cast<ItemTableViewCell*>(
            list->tableView->cellForRowAtIndexPath(kit::IndexPath::forRow(index, 0)));
    }
};

}  // namespace

TEST(RoutePlanModel, DestinationTextsAndTagsAreReadAsTheScreenShowsThem)
{
    struct Destination {
        const char* text;
        double latitude;
        double longitude;
    };
    const Destination destinations[] = {
        {"104.0431,30.6421", 30.6421, 104.0431},
        {"104.5", 104.5, 104.5},  // no comma: the one number is both
        {"104,1,30", 30, 104},  // more parts: the first and the last count
        {"east,north", 0, 0},  // not numbers
        {"", 0, 0},
    };
    for (const Destination& d : destinations) {
        // The first part is the longitude and the last the latitude: "104,1,30" gives 104 and 30
        // and ignores the 1. With no comma the first and last part are the same, so "104.5" fills
        // both.
        const kit::Coordinate c = MapLinePlanViewControllerModel::destinationFrom(QString::fromUtf8(d.text));
        // The tolerance of 1e-4 degrees is about 11 metres of latitude, so the parsed value need
        // not match to the last digit of a double.
        EXPECT_NEAR(c.latitude, d.latitude, 1e-4) << d.text;
        EXPECT_NEAR(c.longitude, d.longitude, 1e-4) << d.text;
    }

    struct Tagged {
        const char16_t* in;
        const char16_t* out;
    };
    // The text behaves as if cut at each opening bracket. The fourth case gives the pieces "a>b"
    // and "c>d>e": the first stays whole, the second yields only "d", so the result is "a>bd" and
    // the "e" is lost.
    const Tagged tagged[] = {
        {u"沿<b>二环路</b>行驶1.2公里", u"沿二环路行驶1.2公里"},
        {u"没有标签", u"没有标签"},
        {u"", u""},
        {u"a>b<c>d>e", u"a>bd"},  // only the text between a piece's first and second ">"
        {u"前<未闭合", u"前"},  // an unclosed "<" drops the rest
        {u"<b>天府大道</b>", u"天府大道"},
    };
    for (const Tagged& t : tagged)
        EXPECT_EQ(MapLinePlanTxtViewController::subHtmlStr(QString::fromUtf16(t.in)), QString::fromUtf16(t.out));

    // A route of one step has its start and its end pin, and opens its step list.
    kit::DrivingRouteResult one;
    kit::DrivingRouteLine line;
    line.starting = kit::Location{30.60, 104.00, 0, 0};
    line.terminal = kit::Location{30.61, 104.01, 0, 0};
    kit::DrivingStep step;
    step.instruction = QStringLiteral("从起点向东北出发，沿<b>人民南路</b>行驶1.4公里，到达终点");
    step.entranceInstruction = QStringLiteral("从起点向东北出发");
    step.direction = 3;
    step.entrance = line.starting;
    step.points = {line.starting, line.terminal};
    line.steps = {step};
    one.routes = {line};
    const auto plan = MapLinePlanViewControllerModel::planFrom(one, kit::mapsearch::kNoError);
    // One step makes three pins, in a fixed order: start, end, then the step. The indexes below
    // rely on that order.
    ASSERT_EQ(plan.pins.size(), 3u);
    EXPECT_EQ(plan.pins[0].type, 0);
    EXPECT_EQ(plan.pins[1].type, 1);
    EXPECT_EQ(plan.pins[1].title, QStringLiteral("终点"));
    EXPECT_EQ(plan.pins[2].type, 4);
    EXPECT_EQ(plan.pins[2].degree, 90);  // direction 3, turned a quarter clockwise
    EXPECT_TRUE(plan.detailEnabled);
    EXPECT_EQ(plan.instructions, QStringList{step.instruction});
    EXPECT_EQ(plan.line.size(), 2u);
    // The waypoints the route passed: a pin each after the steps', named, never turned.
    kit::DrivingRouteResult via = one;
    // The second waypoint has a name but no location and gets no pin, so the count rises from
    // three to four and not to five.
    via.routes[0].waypoints = {kit::RouteWaypoint{kit::Location{30.605, 104.005, 0, 0}, QStringLiteral("途经点1")},
                               kit::RouteWaypoint{std::nullopt, QStringLiteral("无处")}};
    const auto passing = MapLinePlanViewControllerModel::planFrom(via, kit::mapsearch::kNoError);
    ASSERT_EQ(passing.pins.size(), 4u);
    EXPECT_EQ(passing.pins[3].type, 5);
    EXPECT_EQ(passing.pins[3].degree, 0);
    EXPECT_EQ(passing.pins[3].title, QStringLiteral("途经点1"));
    EXPECT_DOUBLE_EQ(passing.pins[3].coordinate.latitude, 30.605);
    // The route is asked by way of one node that names nothing.
    const auto asked = MapLinePlanViewControllerModel::waypoints();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].location);
    EXPECT_TRUE(asked[0].name.isEmpty());
    // An error empties the map.
    const auto failed = MapLinePlanViewControllerModel::planFrom(one, kit::mapsearch::kNetworkError);
    // The result passed in is the good route from above, so the error code alone is what empties
    // the plan.
    EXPECT_TRUE(failed.pins.empty());
    EXPECT_FALSE(failed.detailEnabled);
}

TEST_F(RoutePlanning, TheRouteFromTheFirstFixIsOneLineWithItsPinsAndItsSteps)
{
    const Project project = seededProject();
    auto screen = open(pointText(project.latitude, project.longitude));
    EXPECT_EQ(screen->navigationItem().title, QStringLiteral("自驾路线"));
    EXPECT_FALSE(screen->btn_lineDetail->isEnabled());
    // The screen asks for fixes as soon as it is open and stops after the first usable one, as the
    // check after the answer shows.
    ASSERT_TRUE(screen->locationManager()->isUpdating());

    // A fix at latitude 0 is no fix; the first real one starts the one search.
    screen->locationManager()->deliver(kit::Location{0, 104.0, 65, 0});
    // Gives a search wrongly started by the zero latitude the time to show itself before the
    // check.
    kt::settle();
    EXPECT_FALSE(screen->searched());
    screen->locationManager()->deliver(kStart);
    ASSERT_TRUE(answered(screen.get()));
    EXPECT_FALSE(screen->locationManager()->isUpdating());
    const Value asked = server().lastRequest(QStringLiteral("map/route"));
    // The request writes the latitude first, the reverse of the destination text given to the
    // screen.
    EXPECT_TRUE(asked["params"]["origin"].toString().startsWith(QStringLiteral("30.6421")));
    EXPECT_TRUE(asked["params"]["waypoints"].isAbsent()) << "its one waypoint names no point";
    EXPECT_TRUE(pinsOf(screen.get(), 5).empty());

    // The same origin and destination are asked again directly, so the screen can be compared with
    // the raw route. This relies on the server answering equal requests alike.
    const Value route = server()
                            .call("map/route",
                                  Value::dictionary({{"origin", asked["params"]["origin"]},
                                                     {"destination", asked["params"]["destination"]}}))["routes"]
                            .at(0);
    const int steps = route["steps"].count();
    // The row checks below need a first and a last row that differ. With a single step the last
    // row would keep its lower line and its red mark, and they would fail.
    ASSERT_GT(steps, 1);
    ASSERT_EQ(pinsOf(screen.get(), 0).size(), 1u);
    ASSERT_EQ(pinsOf(screen.get(), 1).size(), 1u);
    EXPECT_EQ(pinsOf(screen.get(), 0)[0]->title(), QStringLiteral("起点"));
    EXPECT_EQ(static_cast<int>(pinsOf(screen.get(), 4).size()), steps);
    // The pin at index i must belong to step i, so the pins have to keep the order of the steps. A
    // direction counts in units of 30 degrees: 3 becomes 90.
    for (int i = 0; i < steps; ++i)
        EXPECT_EQ(pinsOf(screen.get(), 4)[static_cast<std::size_t>(i)]->degree,
                  route["steps"].at(i)["direction"].integerValue() * 30);
    ASSERT_EQ(screen->mainMapView->overlays().size(), 1u);
    auto line = std::dynamic_pointer_cast<kit::PolylineOverlay>(screen->mainMapView->overlays()[0]);
    ASSERT_TRUE(line);
    // The points of all steps are simply added up. A point that ends one step and begins the next
    // counts twice, and the line must keep both.
    int points = 0;
    for (const Value& step : route["steps"].elements())
        points += step["path"].count();
    EXPECT_EQ(line->pointCount(), points);
    auto lineView = screen->mainMapView->viewForOverlay(line);
    ASSERT_TRUE(lineView);
    // An alpha of 179 out of 255 is about 70 percent opaque.
    EXPECT_EQ(lineView->strokeColor(), QColor(0, 0, 255, 179));
    EXPECT_DOUBLE_EQ(lineView->lineWidth(), 3.0);
    // The whole route in sight.
    for (const auto& annotation : screen->mainMapView->annotations())
        EXPECT_TRUE(
            screen->mainMapView->bounds().contains(screen->mainMapView->convertCoordinate(annotation->coordinate())));
    EXPECT_EQ(screen->lineDetailArr().size(), steps);
    // The screen keeps the instructions with their tags; they are taken out only for the rows of
    // the step list.
    EXPECT_TRUE(screen->lineDetailArr()[0].contains(QStringLiteral("<b>")));
    ASSERT_TRUE(mapDrawn(screen->mainMapView));
    kt::screenshot(window.get(), "map_route_planning");

    // The step list: every instruction without its tags, red first, grey between, green last.
    MapLinePlanTxtViewController* list = openSteps(screen.get());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->navigationItem().title, QStringLiteral("路线详情"));
    ASSERT_EQ(list->tableView->numberOfRowsInSection(0), steps);
    for (int i = 0; i < steps; ++i) {
        // Scrolling without animation puts the row at its final place at once, so the layout that
        // follows can supply its cell.
        list->tableView->scrollToRowAtIndexPath(kit::IndexPath::forRow(i, 0), kit::TableView::ScrollPosition::Middle,
                                                false);
        list->tableView->layoutIfNeeded();
        ItemTableViewCell* cell = row(list, i);
        ASSERT_TRUE(cell) << i;
        EXPECT_EQ(cell->label_title->text(),
                  MapLinePlanTxtViewController::subHtmlStr(route["steps"].at(i)["instruction"].toString()));
        EXPECT_FALSE(cell->label_title->text().contains(u'<'));
        // The lines join neighbouring rows. With three steps, row 0 has only the lower line, row 1
        // both and row 2 only the upper one.
        EXPECT_EQ(cell->img_lineTop->isHidden(), i == 0);
        EXPECT_EQ(cell->img_lineBottom->isHidden(), i == steps - 1);
        EXPECT_EQ(cell->img_arrow->objectName(),
                  i == 0               ? QStringLiteral("line_plan_red")
                      : i == steps - 1 ? QStringLiteral("line_plan_green")
                                       : QStringLiteral("line_plan_gray"));
    }
    // Back to the top, since the loop left the list at its last row and the picture should show
    // the beginning.
    list->tableView->setContentOffset(QPointF(0, 0));
    kt::settle();
    kt::screenshot(window.get(), "map_route_steps");
}

TEST_F(RoutePlanning, ARouteOfOneStepHasBothPinsAndItsStepList)
{
    // Two points on one stretch of road: the route is a single step.
    const Value route = server()
                            .call("map/route",
                                  Value::dictionary({{"origin", "30.6421,104.0431"},
                                                     {"destination", "30.660000,104.100000"}}))["routes"]
                            .at(0);
    const Value path = route["steps"].at(0)["path"];
    // Points 1 and 2 are read below, so the path needs at least three.
    ASSERT_GE(path.count(), 3);
    const Value a = path.at(1);
    const Value b = path.at(2);
    // The destination is halfway between two neighbouring points of one step and the fix is at the
    // first of them, so no turn lies between them and the route has one step.
    const double endLat = (a["lat"].doubleValue() + b["lat"].doubleValue()) / 2;
    const double endLng = (a["lng"].doubleValue() + b["lng"].doubleValue()) / 2;
    auto screen = open(pointText(endLat, endLng));
    screen->locationManager()->deliver(kit::Location{a["lat"].doubleValue(), a["lng"].doubleValue(), 65, 0});
    ASSERT_TRUE(answered(screen.get()));
    ASSERT_EQ(screen->lineDetailArr().size(), 1);
    EXPECT_EQ(pinsOf(screen.get(), 0).size(), 1u);
    EXPECT_EQ(pinsOf(screen.get(), 1).size(), 1u);
    EXPECT_EQ(pinsOf(screen.get(), 4).size(), 1u);
    EXPECT_EQ(screen->mainMapView->overlays().size(), 1u);
    ASSERT_TRUE(mapDrawn(screen->mainMapView));
    kt::screenshot(window.get(), "map_route_one_step");

    MapLinePlanTxtViewController* list = openSteps(screen.get());
    ASSERT_TRUE(list);
    ASSERT_EQ(list->tableView->numberOfRowsInSection(0), 1);
    ItemTableViewCell* cell = row(list, 0);
    ASSERT_TRUE(cell);
    // The only row is first and last at once, and the first row's look wins: a red mark and no
    // line above, while the line below stays.
    EXPECT_EQ(cell->img_arrow->objectName(), QStringLiteral("line_plan_red"));
    EXPECT_TRUE(cell->img_lineTop->isHidden());
    EXPECT_FALSE(cell->img_lineBottom->isHidden());
    EXPECT_TRUE(cell->label_title->text().endsWith(QStringLiteral("到达终点")));
}

TEST_F(RoutePlanning, AFailingOrSlowServiceLeavesAnEmptyMapAndNoStepList)
{
    const Project project = seededProject();
    for (const Fault fault : {Fault::Status500, Fault::NotJson, Fault::Delay}) {
        // The fault has to be in place before the fix is delivered, because the fix is what sends
        // the request.
        server().injectFault(QStringLiteral("map/route"), fault, 1, kt::SampleServer::kHeldSeconds);
        auto screen = open(pointText(project.latitude, project.longitude));
        screen->locationManager()->deliver(kStart);
        if (fault == Fault::Delay) {
            // Still waiting: nothing drawn, the step list shut; leaving drops the late answer.
            ASSERT_TRUE(waitForRequest(QStringLiteral("map/route")).isDictionary());
            // The request has reached the server by now, so these checks see a screen that is
            // truly waiting and not one that has yet to ask.
            EXPECT_FALSE(screen->answered());
            EXPECT_FALSE(screen->btn_lineDetail->isEnabled());
            navigation->popViewControllerAnimated(false);
            // The pop gives up the navigation's hold on the screen and this the test's own. Both
            // must go before the answer is released, or it would still find the screen alive.
            screen.reset();
            kt::settle();
            // Moving the server's clock on by the held time lets the late answer out, and the
            // waits after it give that answer the chance to arrive with the screen gone.
            server().advanceClock(kt::SampleServer::kHeldSeconds);
            ASSERT_TRUE(kt::settleRequests());
            kt::settle();
            continue;
        }
        // A status 500 and a body that is not JSON both end the wait as an answer, one that leaves
        // no pins, no line and no instructions.
        ASSERT_TRUE(answered(screen.get()));
        EXPECT_TRUE(screen->mainMapView->annotations().empty());
        EXPECT_TRUE(screen->mainMapView->overlays().empty());
        EXPECT_TRUE(screen->lineDetailArr().isEmpty());
        EXPECT_FALSE(screen->btn_lineDetail->isEnabled());
        navigation->popViewControllerAnimated(false);
        kt::settle();
        // Clears the server's state so that the next pass meets only its own fault.
        server().reset();
    }
}

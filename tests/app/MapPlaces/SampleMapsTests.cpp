// The nearby map (a category's places near a project, each tap replacing the last) and the two
// sample maps (24 fixed pins; a fixed map that cannot be moved, taken as a picture).
#include "MapPlacesTestSupport.h"

#include "Map/LineMapViewController.h"
#include "Map/MapNearViewController.h"

using namespace mapplaces;

namespace {

// Opens the nearby map around a given point and waits out its searches. Each test pushes its
// screens through the base fixture and reads the pins straight off the map view.
class SampleMaps : public MapScreenTest {
protected:
    std::shared_ptr<MapNearViewController> openNear(double latitude, double longitude)
    {
        auto screen = std::make_shared<MapNearViewController>();
        // The coordinate travels as text, longitude first: latitude 30.5 and longitude 104 give
        // "104.000000,30.500000". Six decimals round by at most 0.0000005, which is why the centre
        // is later compared within 1e-6.
        screen->setHouseInfoDic(Value::dictionary(
            {{"title", QStringLiteral("附近")},
             {"coordinate",
              QStringLiteral("%1,%2").arg(QString::number(longitude, 'f', 6), QString::number(latitude, 'f', 6))}}));
        return push(screen);
    }

    static bool searched(MapNearViewController* screen)
    {
        // True means only that the search has ended, not that it found anything: a failed request
        // ends it too, as the last step of the nearby test relies on.
        return kt::pumpUntil([screen] { return !screen->searching(); });
    }
};

}  // namespace

TEST_F(SampleMaps, TheNearbyMapPutsEachCategorysPlacesInPlaceOfTheLast)
{
    const Project project = seededProject();
    auto screen = openNear(project.latitude, project.longitude);
    EXPECT_EQ(screen->navigationItem().title, QStringLiteral("附近"));
    // Opening the screen searches nothing by itself; pins come only after a category is tapped.
    EXPECT_TRUE(screen->mainMapView->annotations().empty());
    EXPECT_NEAR(screen->mainMapView->centerCoordinate().latitude, project.latitude, 1e-6);
    for (kit::Button* button : screen->itemButtons)
        EXPECT_FALSE(button->isSelected());

    ASSERT_TRUE(kt::tap(screen->itemButtons[1]));  // 医院
    ASSERT_TRUE(searched(screen.get()));
    EXPECT_EQ(lastKeyword(), QStringLiteral("医院"));
    EXPECT_TRUE(screen->itemButtons[1]->isSelected());
    const auto hospitals = screen->mainMapView->annotations();
    ASSERT_FALSE(hospitals.empty());
    EXPECT_LE(hospitals.size(), 10u);

    // A slow answer replaced by a later tap never lands.
    server().injectFault(QStringLiteral("map/nearby"), Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    // Counted before the tap, so that the wait below is for one request more. The hospital search
    // has already raised the count and would otherwise satisfy the wait at once.
    const int asked = requestCount(QStringLiteral("map/nearby"));
    ASSERT_TRUE(kt::tap(screen->itemButtons[2]));  // 学校, held back
    waitForRequest(QStringLiteral("map/nearby"), asked + 1);
    // The hospital pins go as soon as the new search starts, not when its answer arrives.
    EXPECT_TRUE(screen->mainMapView->annotations().empty());
    ASSERT_TRUE(kt::tap(screen->itemButtons[3]));  // 银行
    ASSERT_TRUE(searched(screen.get()));
    // Taken while the school answer is still held, so any pin that answer added or removed would
    // show in the comparison below.
    const auto banks = screen->mainMapView->annotations();
    // Only now is the school answer due. Advancing the clock before the bank search had ended
    // would not test a late arrival.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::settleRequests());
    kt::settle();
    EXPECT_EQ(screen->mainMapView->annotations(), banks);
    EXPECT_TRUE(screen->itemButtons[3]->isSelected());
    EXPECT_FALSE(screen->itemButtons[1]->isSelected());
    ASSERT_TRUE(mapDrawn(screen->mainMapView));
    kt::screenshot(window.get(), "map_nearby_banks");

    // A failing service: the old places are gone, nothing else happens.
    server().injectFault(QStringLiteral("map/nearby"), Fault::Status500);
    ASSERT_TRUE(kt::tap(screen->itemButtons[4]));
    ASSERT_TRUE(searched(screen.get()));
    EXPECT_TRUE(screen->mainMapView->annotations().empty());
}

TEST_F(SampleMaps, TheLineMapShowsItsPointsAndTheCellMapStaysPut)
{
    auto lines = push(std::make_shared<LineMapViewController>());
    EXPECT_EQ(lines->navigationItem().title, QStringLiteral("路线地图"));
    // Stops the test on a wrong count, before the first pin is indexed.
    ASSERT_EQ(lines->lineMapView->annotations().size(), 24u);
    EXPECT_EQ(lines->lineMapView->annotations()[0]->title(), QStringLiteral("这里是北京"));
    EXPECT_EQ(lines->lineMapView->annotations()[0]->subtitle(), QStringLiteral("地铁系统和"));
    EXPECT_GE(lines->lineMapView->frame().top(), lines->lineNmae->frame().bottom());
    ASSERT_TRUE(mapDrawn(lines->lineMapView));
    kt::screenshot(window.get(), "map_sample_line_map");
    navigation->popViewControllerAnimated(false);
    kt::settle();

    auto cell = push(std::make_shared<CellMapViewController>());
    kit::MapView* map = cell->mapView;
    EXPECT_NEAR(map->centerCoordinate().latitude, 30.655007, 1e-6);
    EXPECT_NEAR(map->centerCoordinate().longitude, 104.089717, 1e-6);
    // Read before the drag, which runs 100 points left and 100 up; a movable map would shift its
    // centre.
    const double zoom = map->zoomLevel();
    kt::drag(map, QPointF(160, 300), QPointF(60, 200), 10);
    kt::settle();
    EXPECT_NEAR(map->centerCoordinate().latitude, 30.655007, 1e-6);
    EXPECT_DOUBLE_EQ(map->zoomLevel(), zoom);
    ASSERT_TRUE(mapDrawn(map));
    const QImage picture = cell->snapshotMapView();
    EXPECT_FALSE(picture.isNull());
    kt::screenshot(window.get(), "map_sample_cell_map");
}

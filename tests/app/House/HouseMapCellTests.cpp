// The map cell: where its map and pin go for a coordinate text, that a tap on the map is the
// cell's, and that its snapshot is kept (in memory and in Documents) for the place it shows, and
// drawn anew for another place.
#include "House/ProjectPage/HouseMapCell.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Window.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <memory>

namespace kt = kit::testing;

namespace {

class Listener : public HouseMapCellDelegate {
public:
    int clicks = 0;
    void cellClickEvent() override { ++clicks; }
};

class BlankTaps : public kit::MapViewDelegate {
public:
    int taps = 0;
    void onClickedMapBlank(kit::MapView*, const kit::Coordinate&) override { ++taps; }
};

}  // namespace

TEST(HouseMapCell, CentresOnTheTextsPlaceWithAPinUnlessANumberIsZero)
{
    struct Case {
        const char* coord;
        double latitude, longitude;
        bool pin;
    };
    const Case cases[] = {
        {"104.0660,30.6570", 30.6570f, 104.0660f, true},
        {"0,30.6570", 30.6570f, 0, false},
        {"104.0660,0", 0, 104.0660f, false},
        {"104.0832, 30.6561", 30.6561f, 104.0832f, true},  // a blank before a number is skipped
    };
    for (const Case& c : cases) {
        std::unique_ptr<HouseMapCell> cell(HouseMapCell::loadFromNib());
        BlankTaps mapDelegate;
        cell->initCustomMap(&mapDelegate, QString::fromLatin1(c.coord));
        kit::MapView* map = cell->mapView();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->frame().size(), cell->mapBgView->frame().size()) << c.coord;
        EXPECT_EQ(map->zoomLevel(), HouseMapCell::kZoomLevel);
        EXPECT_EQ(map->delegate(), &mapDelegate);
        EXPECT_NEAR(map->centerCoordinate().latitude, c.latitude, 1e-9) << c.coord;
        EXPECT_NEAR(map->centerCoordinate().longitude, c.longitude, 1e-9) << c.coord;
        EXPECT_EQ(map->annotations().size(), c.pin ? 1u : 0u) << c.coord;
        if (c.pin) {
            EXPECT_NE(map->viewForAnnotation(map->annotations().front()), nullptr) << c.coord;
        }
    }
}

TEST(HouseMapCell, ATapOnTheMapIsTheCells)
{
    kit::Window window;
    auto* cell = HouseMapCell::loadFromNib();
    window.addSubview(cell);
    window.makeKeyAndVisible();
    auto listener = std::make_shared<Listener>();
    cell->setDelegate(listener);
    BlankTaps mapDelegate;
    cell->initCustomMap(&mapDelegate, QStringLiteral("104.0660,30.6570"));
    kt::tapAt(cell->mapView(), QPointF(30, 30));
    EXPECT_EQ(listener->clicks, 1);
    EXPECT_EQ(mapDelegate.taps, 0);
    cell->setDelegate({});
    kt::tapAt(cell->mapView(), QPointF(30, 30));  // nobody to tell: nothing happens
    EXPECT_EQ(listener->clicks, 1);
    // Held weakly: a listener that went before the tap is not called (nor reached freed).
    auto gone = std::make_shared<Listener>();
    cell->setDelegate(gone);
    gone.reset();
    kt::tapAt(cell->mapView(), QPointF(30, 30));
    EXPECT_EQ(listener->clicks, 1);
}

TEST(HouseMapCell, EachPlaceGetsItsOwnSnapshotKeptUntilAnotherIsDrawn)
{
    auto rgb = [](const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); };
    QFile::remove(HouseMapCell::picPath());
    HouseMapCell::forgetSnapshot();
    std::unique_ptr<HouseMapCell> cell(HouseMapCell::loadFromNib());
    cell->initCustomMap(nullptr, QStringLiteral("104.0660,30.6570"));
    const QImage first = cell->screenShot();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.size(), (cell->mapView()->frame().size() * first.devicePixelRatio()).toSize());
    ASSERT_TRUE(kt::pumpUntil([] { return QFileInfo(HouseMapCell::picPath()).size() > 0; }));
    EXPECT_EQ(rgb(QImage(HouseMapCell::picPath())), rgb(first));
    // The same place again: the kept picture itself, not a new drawing.
    EXPECT_EQ(cell->screenShot().cacheKey(), first.cacheKey());

    // The next project's place: its own picture, which replaces the kept one and the file's.
    cell->initCustomMap(nullptr, QStringLiteral("104.1015,30.6600"));
    const QImage second = cell->screenShot();
    ASSERT_FALSE(second.isNull());
    EXPECT_NE(rgb(second), rgb(first));
    ASSERT_TRUE(kt::pumpUntil([&] { return rgb(QImage(HouseMapCell::picPath())) == rgb(second); }));

    // The next run, whose file holds the second place, draws the first place anew.
    HouseMapCell::forgetSnapshot();
    std::unique_ptr<HouseMapCell> later(HouseMapCell::loadFromNib());
    later->initCustomMap(nullptr, QStringLiteral("104.0660,30.6570"));
    EXPECT_EQ(rgb(later->screenShot()), rgb(first));
    EXPECT_TRUE(kt::pumpUntil([&] { return rgb(QImage(HouseMapCell::picPath())) == rgb(first); }));
    QFile::remove(HouseMapCell::picPath());
    HouseMapCell::forgetSnapshot();
}

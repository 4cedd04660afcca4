// The map search's map panned and zoomed offscreen: 300 project price tags over the sample
// server's tiles of 成都, through a scripted run of pans (20-point steps) and zooms (quarter
// levels) between zoom 13 and 16. kit::MapView (annotation views placed and reused by the map, and
// giving way to each other where they overlap, as the map search's tags do, so every frame also
// works out which tags have room) beside a QGraphicsView drawing the same tiles and the same tags as items (tiles as
// pixmap items per level, tags ignoring the view's scale). Each frame moves the map and paints it whole at 2x (the two
// sides take each frame in turn); every tile is in memory before the run, so what is measured is layout and painting.
// Prints the median and 99th percentile of a frame and the ratio. `map_pan --frames DIR` also saves one frame of each
// side there, to compare them by eye.
#include "BenchStats.h"
#include "kit/foundation/Paths.h"
#include "kit/net/TileLoader.h"
#include "kit/testing/Pump.h"
#include "kit/testing/ServerFixture.h"
#include "kit/ui/Font.h"
#include "kit/ui/MapView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <tuple>
#include <vector>

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 568;
constexpr int kTags = 300;
const kit::Coordinate kStart{30.6590, 104.0800};

struct Frame {
    kit::MapPoint centre;
    double zoom;
};

struct Tag {
    kit::Coordinate at;
    QImage image;
};

// A price tag as the map search draws it: white price on a red rounded plate, at 2x.
QImage tagImage(int price)
{
    QImage image(134 * 2, 56 * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(QColor(237, 36, 44, 230));
    p.drawRoundedRect(QRectF(0.5, 0.5, 133, 55), 8, 8);
    p.setFont(kit::Font::boldSystem(24));
    p.drawText(QRectF(0, 0, 136, 47), Qt::AlignCenter,
               price > 0 ? QStringLiteral("%1元/平").arg(price) : QStringLiteral("待定"));
    return image;
}

// The seeded projects, and more around them to make kTags, each with its tag.
std::vector<Tag> projectTags(kit::testing::SampleServer& server)
{
    const kit::Value data =
        server.call(QStringLiteral("app/v1/newhouse/map"),
                    kit::Value::dictionary({{"htype", 1}, {"ispoop", 0}, {"i", 1}, {"k", "bench"}}))["data"];
    std::vector<std::pair<kit::Coordinate, int>> seeded;
    const kit::Value areas = data["arealist"];
    for (qsizetype a = 0; a < areas.count(); ++a) {
        const kit::Value buildings = areas.at(a)["buildings"];
        for (qsizetype b = 0; b < buildings.count(); ++b) {
            const QStringList point = buildings.at(b)["point"].toString().split(u',');
            if (point.size() == 2)
                seeded.push_back({{point[1].toDouble(), point[0].toDouble()}, buildings.at(b)["price"].intValue()});
        }
    }
    std::vector<Tag> tags;
    std::map<int, QImage> images;
    const int count = qEnvironmentVariableIsSet("MAP_PAN_TAGS") ? qEnvironmentVariableIntValue("MAP_PAN_TAGS") : kTags;
    for (int i = 0; !seeded.empty() && i < count; ++i) {
        const auto& [at, price] = seeded[static_cast<size_t>(i) % seeded.size()];
        // Copies of a project stand a few hundred metres from it, on a spiral.
        const int round = i / static_cast<int>(seeded.size());
        const double angle = i * 2.39996;
        const kit::Coordinate placed{at.latitude + round * 0.004 * std::sin(angle),
                                     at.longitude + round * 0.004 * std::cos(angle)};
        auto [image, made] = images.try_emplace(price + round, QImage());
        if (made)
            image->second = tagImage(price + round);
        tags.push_back({placed, image->second});
    }
    return tags;
}

// The scripted run: pans in 20-point steps east, south, west and north at zoom 14, a zoom in to
// 16 in quarter levels, pans there, a zoom out to 13 and pans there.
std::vector<Frame> script()
{
    std::vector<Frame> frames;
    kit::MapPoint centre = kit::mapPointForCoordinate(kStart);
    double zoom = 14;
    auto pan = [&](double dx, double dy, int steps) {
        for (int i = 0; i < steps; ++i) {
            const double scale = std::pow(2.0, zoom - kit::MapView::kMaxZoomLevel);
            centre.x += dx / scale;
            centre.y += dy / scale;
            frames.push_back({centre, zoom});
        }
    };
    auto zoomTo = [&](double target) {
        while (std::abs(zoom - target) > 1e-9) {
            zoom += target > zoom ? 0.25 : -0.25;
            frames.push_back({centre, zoom});
        }
    };
    pan(20, 0, 25);
    pan(0, 20, 25);
    pan(-20, 0, 25);
    pan(0, -20, 25);
    zoomTo(16);
    pan(20, 10, 30);
    pan(-20, -10, 30);
    zoomTo(13);
    pan(-20, 20, 20);
    pan(20, -20, 20);
    zoomTo(14);
    return frames;
}

QString tileUrl(const QString& urlTemplate, int z, int x, int y)
{
    QString address = urlTemplate;
    address.replace(QStringLiteral("{z}"), QString::number(z));
    address.replace(QStringLiteral("{x}"), QString::number(x));
    address.replace(QStringLiteral("{y}"), QString::number(y));
    return address;
}

// The tiles a frame shows: the whole level nearest its zoom, as the map view draws them.
std::vector<std::tuple<int, int, int>> tilesOf(const Frame& frame)
{
    std::vector<std::tuple<int, int, int>> tiles;
    const int z = static_cast<int>(std::lround(frame.zoom));
    const double side = kit::kMapWorldSize / std::ldexp(1.0, z);
    const double scale = std::pow(2.0, frame.zoom - kit::MapView::kMaxZoomLevel);
    const double halfW = kWidth / 2.0 / scale;
    const double halfH = kHeight / 2.0 / scale;
    for (int ty = static_cast<int>(std::floor((frame.centre.y - halfH) / side));
         ty <= static_cast<int>(std::floor((frame.centre.y + halfH) / side)); ++ty) {
        for (int tx = static_cast<int>(std::floor((frame.centre.x - halfW) / side));
             tx <= static_cast<int>(std::floor((frame.centre.x + halfW) / side)); ++tx)
            tiles.emplace_back(z, tx, ty);
    }
    return tiles;
}

class TagViews : public kit::MapViewDelegate {
public:
    std::map<const kit::Annotation*, QImage> images;
    int viewsMade = 0;
    kit::AnnotationView* viewForAnnotation(kit::MapView* map,
                                           const std::shared_ptr<kit::Annotation>& annotation) override
    {
        kit::AnnotationView* view = map->dequeueReusableAnnotationView(QStringLiteral("tag"));
        if (!view) {
            view = new kit::AnnotationView(QStringLiteral("tag"));
            view->setCollides(true);
            ++viewsMade;
        }
        view->setImage(images[annotation.get()]);
        return view;
    }
};

QString framesDirectory;

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_SCALE_FACTOR", "2");
    QTemporaryDir home;
    kit::Paths::setHome(home.path());
    QApplication app(argc, argv);
    QApplication::setFont(kit::Font::system(14));
    const QStringList args = QCoreApplication::arguments();
    const qsizetype framesArg = args.indexOf(QStringLiteral("--frames"));
    if (framesArg > 0 && framesArg + 1 < args.size())
        framesDirectory = args[framesArg + 1];

    auto& server = kit::testing::SampleServer::shared();
    const QString urlTemplate = server.root() + QStringLiteral("map/tile/{z}/{x}/{y}.png");
    const std::vector<Tag> tags = projectTags(server);
    if (tags.empty() && !qEnvironmentVariableIsSet("MAP_PAN_TAGS")) {
        std::fprintf(stderr, "map_pan: the sample server lists no projects\n");
        return 1;
    }
    const std::vector<Frame> frames = script();

    // kit: the map view with the tags as annotations.
    TagViews views;
    auto* map = new kit::MapView(QRectF(0, 0, kWidth, kHeight));
    map->setTileUrlTemplate(urlTemplate);
    map->setDelegate(&views);
    std::vector<std::shared_ptr<kit::Annotation>> annotations;
    for (const Tag& tag : tags) {
        auto annotation = std::make_shared<kit::PointAnnotation>();
        annotation->setCoordinate(tag.at);
        views.images[annotation.get()] = tag.image;
        annotations.push_back(annotation);
    }
    map->addAnnotations(annotations);
    // A frame pans or zooms, as a finger does: only what changed is set.
    auto moveMap = [&](const Frame& frame) {
        if (frame.zoom != map->zoomLevel())
            map->setZoomLevel(frame.zoom);
        const kit::MapPoint now = kit::mapPointForCoordinate(map->centerCoordinate());
        if (std::abs(now.x - frame.centre.x) > 1e-3 || std::abs(now.y - frame.centre.y) > 1e-3)
            map->setCenterCoordinate(kit::coordinateForMapPoint(frame.centre));
    };

    // Every tile of the run into memory first.
    std::set<std::tuple<int, int, int>> allTiles;
    for (const Frame& frame : frames) {
        moveMap(frame);
        if (!kit::testing::pumpUntil([&] { return map->tilesLoaded(); }, 30000)) {
            std::fprintf(stderr, "map_pan: tiles did not arrive\n");
            return 1;
        }
        for (const auto& tile : tilesOf(frame))
            allTiles.insert(tile);
    }
    if (allTiles.size() > kit::TileLoader::kMemoryTiles) {
        std::fprintf(stderr, "map_pan: the run needs more tiles (%zu) than memory keeps\n", allTiles.size());
        return 1;
    }

    // Qt: a graphics scene in map points, the tiles of each level as pixmap items and the tags as
    // items that keep their size whatever the view's scale.
    QGraphicsScene scene;
    std::map<int, std::vector<QGraphicsPixmapItem*>> levels;
    for (const auto& [z, x, y] : allTiles) {
        const QImage tile = kit::TileLoader::shared().cached(QUrl(tileUrl(urlTemplate, z, x, y)));
        if (tile.isNull()) {
            std::fprintf(stderr, "map_pan: a tile left memory\n");
            return 1;
        }
        const double side = kit::kMapWorldSize / std::ldexp(1.0, z);
        auto* item = scene.addPixmap(QPixmap::fromImage(tile));
        item->setTransformationMode(Qt::SmoothTransformation);
        item->setPos(x * side, y * side);
        item->setScale(side / tile.width());
        item->setZValue(-1);
        levels[z].push_back(item);
    }
    for (const Tag& tag : tags) {
        const kit::MapPoint p = kit::mapPointForCoordinate(tag.at);
        auto* item = scene.addPixmap(QPixmap::fromImage(tag.image));
        item->setFlag(QGraphicsItem::ItemIgnoresTransformations);
        item->setOffset(-67, -28);
        item->setPos(p.x, p.y);
    }
    QGraphicsView view(&scene);
    view.setFrameShape(QFrame::NoFrame);
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setBackgroundBrush(QColor(242, 239, 233));
    view.setTransformationAnchor(QGraphicsView::NoAnchor);
    view.setRenderHint(QPainter::SmoothPixmapTransform);
    view.resize(kWidth, kHeight);
    int shownLevel = -1;
    auto moveView = [&](const Frame& frame) {
        const int z = static_cast<int>(std::lround(frame.zoom));
        if (z != shownLevel) {
            for (auto& [level, items] : levels) {
                for (QGraphicsPixmapItem* item : items)
                    item->setVisible(level == z);
            }
            shownLevel = z;
        }
        const double scale = std::pow(2.0, frame.zoom - kit::MapView::kMaxZoomLevel);
        view.setTransform(QTransform::fromScale(scale, scale));
        view.centerOn(frame.centre.x, frame.centre.y);
    };

    // The run: each frame on both sides in turn, so a busy machine slows them alike.
    QImage picture(kWidth * 2, kHeight * 2, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(2);
    std::vector<double> kitMs, qtMs, kitLayoutMs, qtLayoutMs, tagsShown;
    QElapsedTimer timer;
    for (int round = 0; round < 2; ++round) {
        for (size_t i = 0; i < frames.size(); ++i) {
            timer.start();
            moveMap(frames[i]);
            const double kitLayout = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            map->render(&picture);
            const double kitFrame = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (round == 1 && i == 150 && !framesDirectory.isEmpty())
                picture.save(framesDirectory + QStringLiteral("/map_pan_kit.png"));
            if (round == 1) {
                int shown = 0;
                for (const kit::AnnotationView* tag : map->findChildren<kit::AnnotationView*>()) {
                    if (!tag->isHidden() && tag->frame().intersects(map->bounds()))
                        ++shown;
                }
                tagsShown.push_back(shown);
            }
            QCoreApplication::sendPostedEvents();
            timer.start();
            moveView(frames[i]);
            const double qtLayout = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            // The widget as the screen would show it (QGraphicsView::render paints only the scene).
            static_cast<QWidget&>(view).render(&picture);
            const double qtFrame = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            if (round == 1 && i == 150 && !framesDirectory.isEmpty())
                picture.save(framesDirectory + QStringLiteral("/map_pan_qt.png"));
            QCoreApplication::sendPostedEvents();
            // The first round warms fonts, pixmap caches and the views' queues.
            if (round == 1) {
                kitMs.push_back(kitFrame);
                qtMs.push_back(qtFrame);
                kitLayoutMs.push_back(kitLayout);
                qtLayoutMs.push_back(qtLayout);
            }
        }
    }

    const Stats k = summarise(kitMs);
    const Stats q = summarise(qtMs);
    std::printf("map_pan: %d price tags over %zu tiles, %zu frames (pans of 20 points, zooms of 0.25 between 13 and "
                "16), %dx%d at 2x\n",
                kTags, allTiles.size(), frames.size(), kWidth, kHeight);
    std::printf("  kit::MapView                  median %.3f ms  p99 %.3f ms  (layout median %.3f ms; annotation views "
                "made %d; tags in view and shown, median %.0f)\n",
                k.median, k.p99, summarise(kitLayoutMs).median, views.viewsMade, summarise(tagsShown).median);
    std::printf("  QGraphicsView + pixmap items  median %.3f ms  p99 %.3f ms  (layout median %.3f ms)\n", q.median,
                q.p99, summarise(qtLayoutMs).median);
    std::printf("  ratio                         median %.2fx  p99 %.2fx\n", q.median > 0 ? k.median / q.median : 0.0,
                q.p99 > 0 ? k.p99 / q.p99 : 0.0);
    std::fflush(stdout);
    map->setDelegate(nullptr);
    delete map;
    kit::testing::SampleServer::shutdownShared();
    return 0;
}

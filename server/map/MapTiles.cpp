#include "MapTiles.h"

#include "server/ApiRequest.h"
#include "server/CityLookup.h"
#include "server/Router.h"

#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QSaveFile>
#include <QSizeF>
#include <QThreadPool>
#include <QTransform>
#include <QtConcurrent/QtConcurrentMap>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <new>
#include <numbers>
#include <set>
#include <stdexcept>
#include <type_traits>

namespace quvan::server {

using kit::Value;

namespace {

const QString kFontFamily = QStringLiteral("Noto Sans CJK SC");

const QColor kLand(238, 235, 226);
const QColor kDistrictBorder(190, 172, 196);
const QColor kWater(166, 205, 238);
const QColor kPark(196, 226, 178);
const QColor kMinorRoad(255, 255, 255);
const QColor kMinorCasing(210, 202, 188);
const QColor kMainRoad(255, 226, 140);
const QColor kMainCasing(226, 190, 110);
const QColor kRingRoad(250, 184, 90);
const QColor kRingCasing(214, 146, 60);
// Districts in turn take these tints, so neighbours tell apart.
const QColor kDistrictTints[] = {
    QColor(244, 236, 226), QColor(233, 238, 226), QColor(240, 232, 240),
    QColor(229, 236, 242), QColor(244, 240, 222), QColor(236, 230, 226),
};
// Room around the tile in which a feature may still reach into it: the widest label.
constexpr double kMarginPx = 160;

HttpAnswer refusal(int status, const QString& message)
{
    return HttpAnswer::json(status,
                            Value::dictionary({{QStringLiteral("status"), 1}, {QStringLiteral("message"), message}}));
}

// Rows on 64-byte boundaries: the raster engine's blending then rounds the same way on every
// drawing, wherever the allocator put the picture.
QImage canvas(int w, int h)
{
    const qsizetype bytesPerLine = (static_cast<qsizetype>(w) * 4 + 63) / 64 * 64;
    const auto size = static_cast<size_t>(bytesPerLine) * static_cast<size_t>(h);
    void* data = std::aligned_alloc(64, std::max<size_t>(size, 64));
    if (!data)
        throw std::bad_alloc();
    QImage image(
        static_cast<uchar*>(data), w, h, bytesPerLine, QImage::Format_RGB32, [](void* p) { std::free(p); }, data);
    image.fill(kLand);
    return image;
}

QFont font(double pixelSize, QFont::Weight weight)
{
    QFont f(kFontFamily);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    f.setWeight(weight);
    return f;
}

// One zoom level's flat world, in pixels, shifted so that the tile's top-left corner is 0, 0.
class Projection {
public:
    Projection(int z, int x, int y) : world_(MapTiles::kTileSize * std::ldexp(1.0, z))
    {
        origin_ = QPointF(static_cast<double>(x) * MapTiles::kTileSize, static_cast<double>(y) * MapTiles::kTileSize);
    }

    QPointF point(const GeoPoint& g) const
    {
        const double lat = std::clamp(g.lat, -85.05112878, 85.05112878) * std::numbers::pi / 180;
        const double px = (g.lng + 180) / 360 * world_;
        const double py = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * world_;
        return QPointF(px, py) - origin_;
    }
    QPolygonF line(const std::vector<GeoPoint>& points) const
    {
        QPolygonF polygon;
        polygon.reserve(static_cast<qsizetype>(points.size()));
        for (const GeoPoint& g : points)
            polygon << point(g);
        return polygon;
    }
    // The latitude of a row of pixels (at the row's middle) and the longitude of a column.
    double latitudeAt(double tileY) const
    {
        const double n = std::numbers::pi * (1 - 2 * (tileY + origin_.y()) / world_);
        return std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    }
    double longitudeAt(double tileX) const { return (tileX + origin_.x()) / world_ * 360 - 180; }
    // Pixels per km at a latitude.
    double pixelsPerKm(double lat) const { return world_ / (40075.016686 * std::cos(lat * std::numbers::pi / 180)); }

private:
    double world_;
    QPointF origin_;
};

const QRectF kReach(-kMarginPx, -kMarginPx, MapTiles::kTileSize + 2 * kMarginPx, MapTiles::kTileSize + 2 * kMarginPx);

bool reaches(const QPolygonF& polygon, double pad = 0)
{
    return polygon.boundingRect().adjusted(-pad, -pad, pad, pad).intersects(kReach);
}

// Whether a label of `text` in `f` around `anchor` may reach into the tile, however it is turned:
// every glyph taken as wide as the font's size and a fifth more, the height as the size, and the
// halo beside. Most of a long road's or river's labels lie far off the tile, and making a label's
// outline costs far more than this.
bool labelMayReach(const QString& text, const QFont& f, const QPointF& anchor)
{
    const double size = f.pixelSize();
    const double extent = std::hypot(0.6 * size * static_cast<double>(text.size()), size) + 3;
    return QRectF(0, 0, MapTiles::kTileSize, MapTiles::kTileSize)
        .adjusted(-extent, -extent, extent, extent)
        .contains(anchor);
}

// Text as outlines around `anchor`, turned by `degrees`, with a light halo to read over roads.
void drawLabel(QPainter& p, const QString& text, const QFont& f, const QPointF& anchor, double degrees,
               const QColor& colour, const QColor& halo = QColor(255, 255, 255, 220))
{
    if (!labelMayReach(text, f, anchor))
        return;
    const QFontMetricsF metrics(f);
    QPainterPath path;
    path.addText(QPointF(-metrics.horizontalAdvance(text) / 2, (metrics.ascent() - metrics.descent()) / 2), f, text);
    QTransform turn;
    turn.translate(anchor.x(), anchor.y());
    turn.rotate(degrees);
    const QPainterPath placed = turn.map(path);
    if (!placed.boundingRect().intersects(QRectF(0, 0, MapTiles::kTileSize, MapTiles::kTileSize)))
        return;
    p.strokePath(placed, QPen(halo, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(placed, colour);
}

// Where along a line its name goes: every `spacing` pixels from its start (half that for the
// first), turned along the line there and kept upright. Measured in the level's whole world, so
// neighbouring tiles agree on where each name sits.
std::vector<std::pair<QPointF, double>> spotsAlong(const QPolygonF& line, double spacing)
{
    std::vector<std::pair<QPointF, double>> spots;
    double next = spacing / 2;
    double walked = 0;
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QLineF segment(line[i - 1], line[i]);
        const double length = segment.length();
        while (length > 0 && next <= walked + length) {
            double angle = -segment.angle();  // QLineF measures counter-clockwise
            while (angle > 90)
                angle -= 180;
            while (angle <= -90)
                angle += 180;
            spots.emplace_back(segment.pointAt((next - walked) / length), angle);
            next += spacing;
        }
        walked += length;
    }
    return spots;
}

void strokeLine(QPainter& p, const QPolygonF& line, bool closed, const QColor& colour, double width)
{
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    if (closed)
        p.drawPolygon(line);
    else
        p.drawPolyline(line);
}

// Each pixel inside a city takes the tint of the nearest district; where two districts are
// about as near, a border.
void tintDistricts(QImage& image, const Projection& projection, const std::vector<const CityMap*>& cities)
{
    // Each district's place in its city, worked out once for every pixel. The loop below runs for
    // every pixel of every tile the build draws: it compares squared distances, on plain doubles.
    struct Place {
        double x = 0;
        double y = 0;
    };
    std::vector<std::vector<Place>> districtsKm;
    for (const CityMap* city : cities) {
        std::vector<Place>& places = districtsKm.emplace_back();
        for (const CityMap::District& d : city->districts) {
            const QPointF km = city->kmFrom(d.centre);
            places.push_back({km.x(), km.y()});
        }
    }
    // kmFrom's scale of a degree of longitude, a cosine of each city's latitude, once a tile; a
    // pixel's km north of a city, once a row. The sums below are kmFrom's own, in its order.
    std::vector<double> kmPerDegreeLongitude;
    kmPerDegreeLongitude.reserve(cities.size());
    for (const CityMap* city : cities)
        kmPerDegreeLongitude.push_back(city->kmPerDegreeLongitude());
    std::vector<double> rowKmNorth(cities.size());
    for (int row = 0; row < image.height(); ++row) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(row));
        const double lat = projection.latitudeAt(row + 0.5);
        const double borderKm = 1.4 / projection.pixelsPerKm(lat);
        for (std::size_t c = 0; c < cities.size(); ++c)
            rowKmNorth[c] = cities[c]->kmFrom(GeoPoint{lat, cities[c]->centre.lng}).y();
        for (int column = 0; column < image.width(); ++column) {
            const double lng = projection.longitudeAt(column + 0.5);
            for (std::size_t c = 0; c < cities.size(); ++c) {
                const CityMap* city = cities[c];
                const double kx = (lng - city->centre.lng) * kmPerDegreeLongitude[c];
                const double ky = rowKmNorth[c];
                if (kx * kx + ky * ky > city->radiusKm * city->radiusKm)
                    continue;
                const Place* places = districtsKm[c].data();
                const std::size_t count = districtsKm[c].size();
                double nearest = std::numeric_limits<double>::infinity();
                double second = nearest;
                std::size_t which = 0, other = 0;
                for (std::size_t i = 0; i < count; ++i) {
                    const double dx = places[i].x - kx;
                    const double dy = places[i].y - ky;
                    const double distance = dx * dx + dy * dy;
                    if (distance < nearest) {
                        second = nearest;
                        other = which;
                        nearest = distance;
                        which = i;
                    } else if (distance < second) {
                        second = distance;
                        other = i;
                    }
                }
                // How far the pixel is from the line halfway between the two nearest districts.
                bool border = false;
                if (std::isfinite(second)) {
                    const double gap = std::hypot(places[which].x - places[other].x, places[which].y - places[other].y);
                    border = gap > 0 && (second - nearest) / (2 * gap) < borderKm / 2;
                }
                line[column] = border ? kDistrictBorder.rgb() : kDistrictTints[which % std::size(kDistrictTints)].rgb();
                break;
            }
        }
    }
}

QString tileFile(const QString& folder, const MapTiles::Tile& t)
{
    return QStringLiteral("%1/%2/%3/%4.png").arg(folder).arg(t.z).arg(t.x).arg(t.y);
}

QByteArray pngOf(const std::vector<CityMap>& cities, const MapTiles::Tile& t)
{
    const QImage image = MapTiles::draw(cities, t.z, t.x, t.y);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        throw std::runtime_error("PNG encoding failed");
    return bytes;
}

// Whole or not at all, whoever else writes or reads the same tile at the same moment.
bool storeTile(const QString& file, const QByteArray& bytes)
{
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSaveFile out(file);
    return out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
}

// The maps the app shows, in points (a tile is 256 of them at its own level): a whole phone
// screen, and the project page's map and map row.
constexpr QSizeF kScreen(320, 568);
constexpr QSizeF kPageMap(300, 170);

// The tiles a map of `size` shows around a point at level z.
void addView(std::set<MapTiles::Tile>& tiles, const GeoPoint& at, int z, const QSizeF& size)
{
    const double n = std::ldexp(1.0, z);
    const double lat = std::clamp(at.lat, -85.05112878, 85.05112878) * std::numbers::pi / 180;
    const double fx = (at.lng + 180) / 360 * n;
    const double fy = (1 - std::log(std::tan(lat) + 1 / std::cos(lat)) / std::numbers::pi) / 2 * n;
    const double halfWidth = size.width() / 2 / MapTiles::kTileSize;
    const double halfHeight = size.height() / 2 / MapTiles::kTileSize;
    for (auto y = static_cast<qint64>(std::floor(fy - halfHeight));
         y <= static_cast<qint64>(std::floor(fy + halfHeight)); ++y) {
        for (auto x = static_cast<qint64>(std::floor(fx - halfWidth));
             x <= static_cast<qint64>(std::floor(fx + halfWidth)); ++x) {
            if (MapTiles::isTile(z, x, y))
                tiles.insert({z, static_cast<int>(x), static_cast<int>(y)});
        }
    }
}

}  // namespace

MapTiles::MapTiles(SQLite::Database& db, QString storeFolder) : db_(db), storeFolder_(std::move(storeFolder)) {}

const std::vector<CityMap>& MapTiles::cities()
{
    if (!cities_) {
        cities_ = CityMap::load(db_);
        if (!storeFolder_.isEmpty()) {
            tileFolder_ = tileFolder(storeFolder_, *cities_);
            if (tileFolder_.isEmpty())
                kit::logWarning(QStringLiteral("map tiles: cannot keep tiles in %1").arg(storeFolder_));
        }
    }
    return *cities_;
}

QString MapTiles::tileFolder(const QString& storeFolder, const std::vector<CityMap>& cities)
{
    // What the tiles are drawn from, to the last bit: the cities' shapes and names.
    QCryptographicHash digest(QCryptographicHash::Sha1);
    const auto add = [&digest](const auto&... parts) {
        const auto one = [&digest](const auto& part) {
            if constexpr (std::is_arithmetic_v<std::decay_t<decltype(part)>>)
                digest.addData(QByteArray::number(part, 'g', 17));
            else
                digest.addData(part.toUtf8());
            digest.addData(QByteArrayView("|"));
        };
        (one(parts), ...);
    };
    const auto addPoints = [&add](const std::vector<GeoPoint>& points) {
        for (const GeoPoint& g : points)
            add(g.lat, g.lng);
    };
    for (const CityMap& city : cities) {
        add(static_cast<double>(city.cityId), city.name, city.centre.lat, city.centre.lng, city.radiusKm);
        for (const CityMap::District& d : city.districts)
            add(d.name, d.centre.lat, d.centre.lng);
        for (const CityMap::Road& road : city.roads) {
            add(static_cast<double>(road.kind), road.name, static_cast<double>(road.closed));
            addPoints(road.points);
        }
        add(city.river.name);
        addPoints(city.river.points);
        for (const CityMap::Park& park : city.parks) {
            add(park.name, park.centre.lat, park.centre.lng);
            addPoints(park.outline);
        }
        for (const CityMap::Metro& metro : city.metro) {
            add(metro.name, static_cast<double>(metro.colour.rgba()));
            addPoints(metro.points);
            addPoints(metro.stations);
        }
    }
    // And how they are drawn: by this build of the server (any change to the drawing rebuilds
    // it), with this Qt.
    const QFileInfo binary(QCoreApplication::applicationFilePath());
    add(static_cast<double>(binary.size()), static_cast<double>(binary.lastModified().toMSecsSinceEpoch()),
        QString::fromLatin1(qVersion()));
    const QString name = QString::fromLatin1(digest.result().toHex().left(16));
    QString folder = QDir(storeFolder).filePath(name);
    if (!QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return QString();
    // The tiles of earlier builds go after a while (a server of one may still be reading them).
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    for (const QFileInfo& entry : QDir(storeFolder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.fileName() != name && entry.fileName().size() == name.size() && entry.lastModified() < old)
            QDir(entry.filePath()).removeRecursively();
    }
    return folder;
}

bool MapTiles::handles(QStringView path)
{
    const QString normal = Router::normalise(path);
    return normal == u"map/tile" || normal.startsWith(QStringLiteral("map/tile/"));
}

bool MapTiles::isTile(qint64 z, qint64 x, qint64 y)
{
    if (z < kMinZoom || z > kMaxZoom)
        return false;
    const qint64 side = qint64(1) << z;
    return x >= 0 && x < side && y >= 0 && y < side;
}

HttpAnswer MapTiles::answer(const ApiRequest& request)
{
    if (request.method != u"GET" && request.method != u"HEAD") {
        HttpAnswer refused = refusal(405, QStringLiteral("只支持 GET"));
        refused.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("GET, HEAD")));
        return refused;
    }
    const QStringList segments = request.path.split(u'/', Qt::SkipEmptyParts);
    if (segments.size() != 5 || !segments[4].endsWith(QStringLiteral(".png")))
        return refusal(400, QStringLiteral("地图块地址应为 map/tile/<z>/<x>/<y>.png"));
    // Plain decimal numbers only: no sign, no spaces, nothing Qt's parser would let through.
    auto number = [](QStringView text) -> std::optional<qint64> {
        if (text.isEmpty() || text.size() > 7)
            return std::nullopt;
        for (const QChar c : text) {
            if (c < u'0' || c > u'9')
                return std::nullopt;
        }
        return text.toLongLong();
    };
    const auto z = number(segments[2]);
    const auto x = number(segments[3]);
    const auto y = number(QStringView(segments[4]).chopped(4));
    if (!z || !x || !y)
        return refusal(400, QStringLiteral("地图块编号无效"));
    if (!isTile(*z, *x, *y))
        return refusal(400, QStringLiteral("地图块超出范围"));
    std::optional<QByteArray> bytes;
    try {
        bytes = png(static_cast<int>(*z), static_cast<int>(*x), static_cast<int>(*y));
    } catch (const std::exception& e) {
        kit::logError(QStringLiteral("map tile %1/%2/%3: %4").arg(*z).arg(*x).arg(*y).arg(QString::fromUtf8(e.what())));
        return refusal(500, QStringLiteral("地图块绘制失败"));
    }
    if (!bytes)
        return refusal(400, QStringLiteral("地图块超出范围"));
    HttpAnswer answer;
    answer.contentType = "image/png";
    answer.body = *bytes;
    answer.cacheControl = "public, max-age=86400";
    answer.headOnly = request.method == u"HEAD";
    return answer;
}

std::optional<QByteArray> MapTiles::png(int z, int x, int y)
{
    if (!isTile(z, x, y))
        return std::nullopt;
    const Key key{z, x, y};
    if (const auto found = cached_.find(key); found != cached_.end()) {
        recent_.splice(recent_.begin(), recent_, found->second);
        return found->second->second;
    }
    const std::vector<CityMap>& drawn = cities();
    const QString file = tileFolder_.isEmpty() ? QString() : tileFile(tileFolder_, {z, x, y});
    QByteArray bytes;
    if (!file.isEmpty()) {
        QFile stored(file);
        if (stored.open(QIODevice::ReadOnly))
            bytes = stored.readAll();
    }
    if (bytes.isEmpty()) {
        bytes = pngOf(drawn, {z, x, y});
        if (!file.isEmpty() && !storeFailed_ && !storeTile(file, bytes)) {
            storeFailed_ = true;
            kit::logWarning(QStringLiteral("map tiles: cannot write %1; tiles are kept in memory only").arg(file));
        }
    }
    recent_.emplace_front(key, bytes);
    cached_[key] = recent_.begin();
    while (recent_.size() > kCachedTiles) {
        cached_.erase(recent_.back().first);
        recent_.pop_back();
    }
    return bytes;
}

std::vector<MapTiles::Tile> MapTiles::neededTiles(SQLite::Database& db, const std::vector<CityMap>& cities)
{
    std::set<Tile> tiles;
    const std::optional<Place> home = CityLookup::defaultPlace(db);
    for (const CityMap& city : cities) {
        for (int z = 10; z <= 14; ++z)
            addView(tiles, city.centre, z, kScreen);
        if (!home || city.cityId != home->cityId)
            continue;
        for (const CityMap::District& district : city.districts) {
            for (const int z : {13, 15})
                addView(tiles, district.centre, z, kScreen);
        }
    }
    if (home && db.tableExists("projects")) {
        SQLite::Statement projects(db, "SELECT lat, lng FROM projects WHERE cityid = ?");
        projects.bind(1, static_cast<int64_t>(home->cityId));
        while (projects.executeStep()) {
            const GeoPoint at{projects.getColumn(0).getDouble(), projects.getColumn(1).getDouble()};
            for (const int z : {15, 16})
                addView(tiles, at, z, kPageMap);
            addView(tiles, at, 17, kScreen);
        }
    }
    return {tiles.begin(), tiles.end()};
}

int MapTiles::drawNeeded(int threads)
{
    const std::vector<CityMap>& drawn = cities();
    if (tileFolder_.isEmpty())
        return -1;
    std::vector<Tile> missing;
    for (const Tile& t : neededTiles(db_, drawn)) {
        if (!QFileInfo::exists(tileFile(tileFolder_, t)))
            missing.push_back(t);
    }
    QThreadPool pool;
    pool.setMaxThreadCount(std::max(1, threads));
    std::atomic<bool> failed = false;
    QtConcurrent::blockingMap(&pool, missing, [&](const Tile& t) {
        try {
            if (!storeTile(tileFile(tileFolder_, t), pngOf(drawn, t)))
                failed = true;
        } catch (const std::exception& e) {
            kit::logError(QStringLiteral("map tile %1/%2/%3: %4").arg(t.z).arg(t.x).arg(t.y).arg(e.what()));
            failed = true;
        }
    });
    return failed ? -1 : static_cast<int>(missing.size());
}

namespace {

// A line's width in pixels: `km` on the ground at the city's latitude, kept between `least` and `most`.
double widthFor(const Projection& projection, const CityMap& city, double km, double least, double most)
{
    return std::clamp(km * projection.pixelsPerKm(city.centre.lat), least, most);
}

// A city's streets, parks, river, roads and metro lines at zoom z.
void drawLines(QPainter& p, const Projection& projection, const CityMap& city, int z)
{
    // Side streets first, each over its casing: the parks and the river then cover them, so
    // that they stop at a park's edge and at the banks instead of running on through as white
    // lines in a grid, which read as seams between the tiles. Main roads cross on bridges.
    if (z >= 14) {
        const double width = widthFor(projection, city, 0.012, 2, 10);
        for (const bool casing : {true, false}) {
            for (const CityMap::Road& road : city.roads) {
                if (road.kind != CityMap::RoadKind::Minor)
                    continue;
                const QPolygonF line = projection.line(road.points);
                if (reaches(line, 20))
                    strokeLine(p, line, false, casing ? kMinorCasing : kMinorRoad, casing ? width + 2 : width);
            }
        }
    }
    if (z >= 11) {
        for (const CityMap::Park& park : city.parks) {
            const QPolygonF outline = projection.line(park.outline);
            if (!reaches(outline))
                continue;
            p.setPen(QPen(kPark.darker(110), 1));
            p.setBrush(kPark);
            p.drawPolygon(outline);
        }
    }
    if (z >= 8) {
        const QPolygonF river = projection.line(city.river.points);
        if (reaches(river, 40))
            strokeLine(p, river, false, kWater, widthFor(projection, city, 0.18, 1.5, 40));
    }
    // Main roads and rings, each over its casing.
    for (const CityMap::RoadKind kind : {CityMap::RoadKind::Main, CityMap::RoadKind::Ring}) {
        const bool ring = kind == CityMap::RoadKind::Ring;
        if (z < (ring ? 10 : 11))
            continue;
        const double width =
            ring ? widthFor(projection, city, 0.03, 2.5, 22) : widthFor(projection, city, 0.022, 2, 16);
        for (const CityMap::Road& road : city.roads) {
            if (road.kind != kind)
                continue;
            const QPolygonF line = projection.line(road.points);
            if (!reaches(line, 20))
                continue;
            strokeLine(p, line, road.closed, ring ? kRingCasing : kMainCasing, width + 1.5);
            strokeLine(p, line, road.closed, ring ? kRingRoad : kMainRoad, width);
        }
    }
    if (z >= 11) {
        for (const CityMap::Metro& metro : city.metro) {
            const QPolygonF line = projection.line(metro.points);
            if (!reaches(line, 20))
                continue;
            strokeLine(p, line, false, metro.colour, z >= 14 ? 4 : 2.5);
            if (z < 13)
                continue;
            p.setPen(QPen(metro.colour, 2));
            p.setBrush(Qt::white);
            for (const GeoPoint& station : metro.stations)
                p.drawEllipse(projection.point(station), 4, 4);
        }
    }
}

// The names over a city's lines at zoom z: the city, its districts, the river, roads, parks and metro lines.
void drawLabels(QPainter& p, const Projection& projection, const CityMap& city, int z)
{
    if (z <= 11) {
        const QPointF centre = projection.point(city.centre);
        p.setPen(QPen(QColor(90, 90, 90), 1.5));
        p.setBrush(Qt::white);
        p.drawEllipse(centre, 4, 4);
        drawLabel(p, city.name, font(z <= 6 ? 13 : 16, QFont::Bold), centre + QPointF(0, -16), 0, QColor(50, 50, 50));
    }
    if (z >= 12 && z <= 15) {
        for (const CityMap::District& d : city.districts)
            drawLabel(p, d.name, font(z >= 13 ? 17 : 14, QFont::Bold), projection.point(d.centre), 0,
                      QColor(112, 92, 124));
    }
    if (z >= 12) {
        const QPolygonF river = projection.line(city.river.points);
        if (reaches(river)) {
            for (const auto& [point, angle] : spotsAlong(river, 420))
                drawLabel(p, city.river.name, font(13, QFont::Normal), point, angle, QColor(50, 110, 170));
        }
    }
    if (z >= 13) {
        for (const CityMap::Road& road : city.roads) {
            if (road.name.isEmpty())
                continue;
            const QPolygonF line = projection.line(road.points);
            if (!reaches(line))
                continue;
            for (const auto& [point, angle] : spotsAlong(line, 300))
                drawLabel(p, road.name, font(12, QFont::Normal), point, angle, QColor(80, 60, 30));
        }
    }
    if (z >= 14) {
        for (const CityMap::Park& park : city.parks)
            drawLabel(p, park.name, font(12, QFont::Normal), projection.point(park.centre), 0, QColor(60, 110, 50));
        for (const CityMap::Metro& metro : city.metro) {
            const QPolygonF line = projection.line(metro.points);
            if (!reaches(line))
                continue;
            for (const auto& [point, angle] : spotsAlong(line, 520))
                drawLabel(p, metro.name, font(11, QFont::Normal), point + QPointF(0, -10), angle, metro.colour);
        }
    }
}

}  // namespace

QImage MapTiles::draw(const std::vector<CityMap>& cities, int z, int x, int y)
{
    QImage image = canvas(kTileSize, kTileSize);
    const Projection projection(z, x, y);

    // The cities that reach into the tile, with the room their labels need.
    std::vector<const CityMap*> near;
    for (const CityMap& city : cities) {
        const QPointF centre = projection.point(city.centre);
        const double radius = city.radiusKm * projection.pixelsPerKm(city.centre.lat) + kMarginPx;
        if (QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius).intersects(kReach))
            near.push_back(&city);
    }
    if (z >= 10)
        tintDistricts(image, projection, near);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);

    for (const CityMap* city : near)
        drawLines(p, projection, *city, z);
    // Labels over everything.
    for (const CityMap* city : near)
        drawLabels(p, projection, *city, z);
    p.end();
    return image;
}

}  // namespace quvan::server

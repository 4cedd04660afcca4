#pragma once

#include "CityMap.h"
#include "server/HttpAnswer.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringView>

#include <list>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace SQLite {
class Database;
}

namespace quvan::server {

class ApiRequest;

// The map tiles: GET (or HEAD) "map/tile/<z>/<x>/<y>.png" answers a 256-pixel PNG of the Web
// Mercator square x, y at zoom z (3..19; x and y from 0 to 2^z - 1), drawn from the seeded
// cities' map. Anything else under "map/tile" is HTTP 400 with {"status": 1, "message"}; other
// methods get 405.
//
// A tile is drawn the same way every time, on any machine (its text is drawn as outlines), so
// clients may keep it: answers say so, and the drawn tiles are kept in memory, the most recently
// asked kCachedTiles of them. With a store folder, a tile is also kept there as a PNG file once
// drawn, and taken from there by any server that draws the same cities with the same build: the
// test servers of a run share one folder of the build (drawn ahead by drawNeeded()), and a
// server's own data folder keeps its tiles from one start to the next.
class MapTiles {
public:
    static constexpr int kTileSize = 256;
    static constexpr int kMinZoom = 3;
    static constexpr int kMaxZoom = 19;
    static constexpr std::size_t kCachedTiles = 512;

    // `storeFolder` empty: the tiles are kept in memory only.
    explicit MapTiles(SQLite::Database& db, QString storeFolder = QString());

    struct Tile {
        int z = 0, x = 0, y = 0;
        bool operator==(const Tile& other) const { return z == other.z && x == other.x && y == other.y; }
        bool operator<(const Tile& other) const { return std::tie(z, x, y) < std::tie(other.z, other.x, other.y); }
    };
    // The tiles the app's map screens show first over the seeded data: a phone screen's worth
    // around each city's middle at the city-wide zoom levels (10 to 14); and in the default city
    // (the one a request naming none gets), around each district's middle at the levels the house
    // finder steps through (13 and 15), and around each project at the levels of its own maps
    // (its page's map and map row at 15 and 16, its surroundings' screen at 17). Every other
    // tile is drawn when first asked for, and kept.
    static std::vector<Tile> neededTiles(SQLite::Database& db, const std::vector<CityMap>& cities);
    // Draws every needed tile that the store folder lacks, on `threads` threads at once, and
    // answers how many it drew (-1: there is no store folder, or it cannot be written).
    int drawNeeded(int threads);
    // Where the tiles of these cities are kept under `storeFolder`: a folder named by the cities'
    // shapes and by this build of the server, as another data set or another drawing makes other
    // tiles. Folders of other builds are removed after an hour. Empty when it cannot be made.
    static QString tileFolder(const QString& storeFolder, const std::vector<CityMap>& cities);

    static bool handles(QStringView path);
    HttpAnswer answer(const ApiRequest& request);

    // The tile as PNG bytes, drawn or from memory; nothing for a square outside the world.
    std::optional<QByteArray> png(int z, int x, int y);
    // The tile drawn from these cities. Text on it needs a QGuiApplication.
    static QImage draw(const std::vector<CityMap>& cities, int z, int x, int y);
    // Whether z, x, y name a tile.
    static bool isTile(qint64 z, qint64 x, qint64 y);

private:
    using Key = std::tuple<int, int, int>;
    const std::vector<CityMap>& cities();
    SQLite::Database& db_;
    QString storeFolder_;
    std::optional<std::vector<CityMap>> cities_;
    QString tileFolder_;  // under storeFolder_, once the cities are known
    bool storeFailed_ = false;
    // Most recently used first.
    std::list<std::pair<Key, QByteArray>> recent_;
    std::map<Key, std::list<std::pair<Key, QByteArray>>::iterator> cached_;
};

}  // namespace quvan::server

#pragma once

#include "CityMap.h"
#include "server/HttpAnswer.h"

#include <QByteArray>
#include <QImage>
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
// asked kCachedTiles of them.
class MapTiles {
public:
    static constexpr int kTileSize = 256;
    static constexpr int kMinZoom = 3;
    static constexpr int kMaxZoom = 19;
    static constexpr std::size_t kCachedTiles = 512;

    explicit MapTiles(SQLite::Database& db);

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
    SQLite::Database& db_;
    std::optional<std::vector<CityMap>> cities_;
    // Most recently used first.
    std::list<std::pair<Key, QByteArray>> recent_;
    std::map<Key, std::list<std::pair<Key, QByteArray>>::iterator> cached_;
};

}  // namespace quvan::server

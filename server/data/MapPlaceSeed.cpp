/*
 * Fills map_places with the points a nearby search returns, then rewrites the projects' metro
 * directions to agree with them. The stations and parks of each city map go in first, and the
 * station names taken are remembered. Each project then gets the hospitals, schools, banks and
 * shops its facts name, plus invented ones, at random points around it. Indexes follow the last
 * insert, and a final pass measures each project against its city's stations. Cities, districts,
 * projects and their facts must be seeded earlier, because they are read here and two of those
 * tables are updated.
 */
#include "MapPlaceSeed.h"

#include "ProjectWords.h"
#include "server/Sql.h"
#include "server/map/CityMap.h"
#include "server/routes/MapRoutes.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QSet>

#include <cmath>
#include <map>
#include <numbers>
#include <optional>

namespace quvan::server {

namespace {

// Taken as constant; the length of a degree of longitude is worked out per point in placeOffset.
constexpr double kPlaceKmPerDegreeLatitude = 110.574;

// Moves a point by kilometres east and north, treating the ground as flat, which is close enough
// over the few kilometres used here.
GeoPoint placeOffset(const GeoPoint& from, double eastKm, double northKm)
{
    // Meridians draw together away from the equator, so a degree of longitude shrinks with the
    // cosine of the latitude. At latitude 30 it is 111.320 * 0.866, about 96.4 km, so 1 km east
    // adds about 0.0104 degrees while 1 km north adds about 0.0090.
    const double kmPerDegreeLongitude = 111.320 * std::cos(from.lat * std::numbers::pi / 180);
    return {from.lat + northKm / kPlaceKmPerDegreeLatitude, from.lng + eastKm / kmPerDegreeLongitude};
}

// "锦江区" -> "锦江", "高新西区" -> "高新西"; short names stay whole.
QString placeStem(const QString& district)
{
    // The two-character ending is tested first because it also ends in 区: 天府新区 becomes 天府, not
    // 天府新.
    QString name = district;
    if (name.endsWith(QStringLiteral("新区")))
        name.chop(2);
    else if (name.endsWith(u'区') || name.endsWith(u'县') || name.endsWith(u'市'))
        name.chop(1);
    // 高新区 ends in 新区 too and would shrink to 高, so a stem under two characters gives back the full
    // name.
    return name.size() < 2 ? district : name;
}

// The first name of a list written "甲、乙" or "甲（约2公里）".
QStringList namesIn(const QString& text)
{
    // Collects each name in the list, not just the first: "甲（约2公里）、乙" gives 甲 and 乙.
    QStringList names;
    for (QString part : text.split(u'、', Qt::SkipEmptyParts)) {
        const qsizetype bracket = part.indexOf(u'（');
        // A bracket at position 0 is left alone, since cutting there would leave no name at all.
        if (bracket > 0)
            part.truncate(bracket);
        part = part.trimmed();
        if (!part.isEmpty())
            names << part;
    }
    return names;
}

// What seeding needs to know of one project, read once and used both to place things around it and
// to rewrite its metro directions.
struct ProjectPlace {
    qint64 hid = 0;
    qint64 cityId = 0;
    QString city;  // "成都"
    QString district;  // "锦江区"
    GeoPoint point;
    QStringList hospitals;
    QStringList schools;
    QStringList banks;
    QStringList supermarkets;
    // Stays empty, as does the line, when the subway text has another form; seed then adds no
    // station for the project.
    QString station;  // "春熙路站", from the facts' "地铁2号线春熙路站"
    QString line;  // "地铁2号线"
};

// Keeps one prepared insert for the whole run, so the SQL is compiled once. The map_places table
// must exist before this is constructed, and the database must outlive it.
class PlaceWriter {
public:
    explicit PlaceWriter(SQLite::Database& db)
        : insert_(db,
                  "INSERT INTO map_places (cityid, category, name, address, lat, lng, hid) "
                  "VALUES (?, ?, ?, ?, ?, ?, ?)")
    {
    }

    // For a metro row the address is the name of the line, which followNearestStations reads back
    // as such.
    void write(qint64 cityId, const QString& category, const QString& name, const QString& address, const GeoPoint& at,
               std::optional<qint64> hid)
    {
        insert_.bind(1, static_cast<int64_t>(cityId));
        Sql::bind(insert_, 2, category);
        Sql::bind(insert_, 3, name);
        Sql::bind(insert_, 4, address);
        insert_.bind(5, at.lat);
        insert_.bind(6, at.lng);
        // A reset keeps old bindings, so a city's own row has to bind null explicitly or it would
        // carry the hid of the row before.
        if (hid)
            insert_.bind(7, static_cast<int64_t>(*hid));
        else
            insert_.bind(7);
        insert_.exec();
        insert_.reset();
    }

private:
    SQLite::Statement insert_;
};

std::vector<ProjectPlace> seededProjects(SQLite::Database& db)
{
    // The inner joins drop a project whose city or district is unknown, while the left join keeps
    // one that has no facts row.
    SQLite::Statement query(db,
                            "SELECT p.hid, p.cityid, c.cityname, d.aname, p.lat, p.lng, f.hospital, f.school, "
                            "f.bank, f.supermarkets, f.subway FROM projects p JOIN cities c ON c.areaid = p.cityid "
                            "JOIN districts d ON d.areaid = p.areaid LEFT JOIN project_facts f ON f.hid = p.hid "
                            "ORDER BY p.hid");
    std::vector<ProjectPlace> projects;
    while (query.executeStep()) {
        ProjectPlace p;
        p.hid = query.getColumn(0).getInt64();
        p.cityId = query.getColumn(1).getInt64();
        p.city = Sql::text(query.getColumn(2));
        p.district = Sql::text(query.getColumn(3));
        p.point = {query.getColumn(4).getDouble(), query.getColumn(5).getDouble()};
        p.hospitals = namesIn(Sql::text(query.getColumn(6)));
        p.schools = namesIn(Sql::text(query.getColumn(7)));
        p.banks = namesIn(Sql::text(query.getColumn(8)));
        p.supermarkets = namesIn(Sql::text(query.getColumn(9)));
        const QString subway = Sql::text(query.getColumn(10));
        // In "地铁2号线春熙路站" the marker 号线 starts at index 3, so the first 5 characters are the line
        // and the rest, 春熙路站, is the station. Text that does not end in 站 leaves both empty.
        const qsizetype lineEnd = subway.indexOf(QStringLiteral("号线"));
        if (lineEnd > 0 && subway.endsWith(u'站')) {
            p.line = subway.left(lineEnd + 2);
            p.station = subway.mid(lineEnd + 2);
        }
        projects.push_back(p);
    }
    return projects;
}

// A street of the district: "光华北路".
QString streetName(SeedRandom& random)
{
    return random.pick(ProjectWords::streetStems()) + random.pick(ProjectWords::streetSuffixes());
}

// Gives addresses such as 锦江区光华北路12号, with house numbers drawn from 1 to 399.
QString streetAddress(const ProjectPlace& p, SeedRandom& random)
{
    return p.district + streetName(random) + QString::number(random.between(1, 399)) + u'号';
}

QStringList wordList(std::initializer_list<const char*> words)
{
    QStringList list;
    for (const char* word : words)
        list << QString::fromUtf8(word);
    return list;
}

// The names a category's places take near one project; %1 is a street, %2 the district's stem.
// Each list is made once, not for every project.
const QStringList& restaurantNames()
{
    // A name without a marker, such as 张记面馆, is used as it stands, so several projects can each
    // have one.
    static const QStringList list =
        wordList({"海底捞火锅(%1店)", "肯德基(%1店)", "麦当劳(%1店)", "西贝莜面村(%1店)", "外婆家(%1店)",
                  "必胜客(%1店)", "星巴克(%1店)", "老码头火锅(%1店)", "张记面馆", "川味小厨", "王记饺子馆",
                  "%2老灶火锅", "喜茶(%1店)", "真功夫(%1店)", "和府捞面(%1店)"});
    return list;
}

const QStringList& entertainmentNames()
{
    static const QStringList list =
        wordList({"万达影城(%1店)", "大地影院(%1店)", "星聚会KTV(%1店)", "好乐迪KTV(%1店)", "%2文化宫",
                  "%2全民健身中心", "金逸影城(%1店)", "%2大剧院", "欢乐迪KTV(%1店)", "%2游泳馆"});
    return list;
}

const QStringList& schoolNames()
{
    static const QStringList list = wordList(
        {"%2实验小学", "%2第二中学", "%2外国语学校", "%1小学", "%2中学", "%2第一幼儿园", "%2师范附属小学", "%1幼儿园"});
    return list;
}

const QStringList& hospitalNames()
{
    static const QStringList list =
        wordList({"%2区人民医院", "%1社区卫生服务中心", "%2口腔医院", "%2中医院", "%2妇幼保健院"});
    return list;
}

const QStringList& shopNames()
{
    static const QStringList list = wordList({"红旗连锁(%1店)", "万达广场", "苏宁易购(%1店)", "屈臣氏(%1店)",
                                              "伊藤洋华堂(%2店)", "舞东风超市(%1店)", "%2百货大楼"});
    return list;
}

const QStringList& nationalBanks()
{
    // No markers here: seed adds the branch in brackets itself.
    static const QStringList list = wordList({"中国银行", "工商银行", "建设银行", "招商银行", "农业银行", "交通银行"});
    return list;
}

const QStringList& parkNames()
{
    static const QStringList list = wordList({"%1社区公园", "%2湿地公园", "%2体育公园", "%1游园"});
    return list;
}

}  // namespace

const QStringList& MapPlaceSeed::categories()
{
    // These are the strings seed writes into the category column, so a new category has to be
    // added in both places.
    static const QStringList list = {QStringLiteral("metro"),      QStringLiteral("school"),
                                     QStringLiteral("hospital"),   QStringLiteral("bank"),
                                     QStringLiteral("restaurant"), QStringLiteral("shop"),
                                     QStringLiteral("park"),       QStringLiteral("entertainment")};
    return list;
}

void MapPlaceSeed::createTables(SQLite::Database& db)
{
    // The inserts leave out id, so SQLite numbers the rows itself.
    db.exec("CREATE TABLE IF NOT EXISTS map_places (id INTEGER PRIMARY KEY, cityid INTEGER NOT NULL, "
            "category TEXT NOT NULL, name TEXT NOT NULL, address TEXT NOT NULL, lat REAL NOT NULL, "
            "lng REAL NOT NULL, hid INTEGER)");
}

namespace {

// Once the places are in: sorting them once costs less than keeping the indexes in order row by row.
void createIndexes(SQLite::Database& db)
{
    // Category comes first because it is matched exactly, which lets the index then narrow by a
    // range of latitudes.
    db.exec("CREATE INDEX IF NOT EXISTS map_places_near ON map_places(category, lat, lng)");
    // For searches by position that name no category, which the index above cannot narrow by
    // latitude.
    db.exec("CREATE INDEX IF NOT EXISTS map_places_at ON map_places(lat, lng)");
}

// The way to the metro that a project's page and its facts give is the station its map shows
// nearest: that station's line and name, at the distance the surroundings measure (whole metres).
void followNearestStations(SQLite::Database& db, const std::vector<ProjectPlace>& projects)
{
    // In metro rows the address column holds the line name, so column 0 is the station and column
    // 1 its line.
    SQLite::Statement stations(
        db, "SELECT name, address, lat, lng FROM map_places WHERE category = 'metro' AND cityid = ?");
    SQLite::Statement current(db, "SELECT traffic FROM projects WHERE hid = ?");
    SQLite::Statement traffic(db, "UPDATE projects SET traffic = ? WHERE hid = ?");
    SQLite::Statement subway(db, "UPDATE project_facts SET subway = ? WHERE hid = ?");
    for (const ProjectPlace& p : projects) {
        if (p.point.lat == 0 && p.point.lng == 0)
            continue;  // a project without a point has no way to measure
        stations.reset();
        stations.bind(1, static_cast<int64_t>(p.cityId));
        // Empty until a first station is seen, so no made-up starting distance is needed.
        std::optional<double> nearest;
        QString line;
        QString station;
        while (stations.executeStep()) {
            const double metres = MapRoutes::distanceKm(p.point.lat, p.point.lng, stations.getColumn(2).getDouble(),
                                                        stations.getColumn(3).getDouble()) *
                1000.0;
            // The strict comparison keeps the station read first when two are equally far.
            if (!nearest || metres < *nearest) {
                nearest = metres;
                station = Sql::text(stations.getColumn(0));
                line = Sql::text(stations.getColumn(1));
            }
        }
        // A city without stations leaves the project's existing directions as they were.
        if (!nearest)
            continue;
        current.reset();
        current.bind(1, static_cast<int64_t>(p.hid));
        const QString before = current.executeStep() ? Sql::text(current.getColumn(0)) : QString();
        // The part from the first full-width semicolon on is kept unchanged; what stands before it
        // is replaced.
        const qsizetype bus = before.indexOf(u'；');
        // A nearest station at 743.6 metres gives "距地铁2号线春熙路站约744米", followed by the kept part if
        // there was one.
        const QString text = QStringLiteral("距%1%2约%3米").arg(line, station).arg(std::llround(*nearest)) +
            (bus < 0 ? QString() : before.mid(bus));
        traffic.reset();
        Sql::bind(traffic, 1, text);
        traffic.bind(2, static_cast<int64_t>(p.hid));
        traffic.exec();
        subway.reset();
        // Line and station are joined without a separator, the same form seededProjects takes
        // apart.
        Sql::bind(subway, 1, line + station);
        subway.bind(2, static_cast<int64_t>(p.hid));
        subway.exec();
    }
}

}  // namespace

void MapPlaceSeed::seed(SeedContext& context) const
{
    // The table has to come first, because PlaceWriter prepares its insert on construction and
    // SQLite refuses to prepare against a missing table.
    createTables(context.db);
    PlaceWriter writer(context.db);

    // Each city's own: the stations where the tiles draw its metro, and its parks.
    const std::vector<CityMap> cities = CityMap::load(context.db);
    // Station names taken so far, by city id and with their 站 ending. The project loop below
    // checks and extends the same sets.
    std::map<qint64, QSet<QString>> stationNames;
    for (const CityMap& city : cities) {
        SeedRandom random = context.random.derive(QStringLiteral("city/%1").arg(city.cityId));
        QStringList candidates;
        for (const CityMap::District& d : city.districts)
            candidates << placeStem(d.name) << placeStem(d.name) + QStringLiteral("广场");
        for (const QString& street : ProjectWords::streetStems())
            candidates << street + QStringLiteral("路") << street + QStringLiteral("桥");
        candidates << QStringLiteral("市政府") << QStringLiteral("体育中心") << QStringLiteral("会展中心")
                   << QStringLiteral("火车站") << QStringLiteral("大学城") << QStringLiteral("天府广场");
        // The sample is as large as the list, so it is drawn for its order: stations take names
        // from the front.
        candidates = random.sample(candidates, static_cast<int>(candidates.size()));
        QSet<QString>& used = stationNames[city.cityId];
        int next = 0;
        for (const CityMap::Metro& line : city.metro) {
            for (const GeoPoint& at : line.stations) {
                // The candidates can repeat, for example when a district stem equals a street
                // name, so names already taken in this city are passed over.
                while (next < candidates.size() && used.contains(candidates[next] + u'站'))
                    ++next;
                // When the candidates run out, the name is the line plus a running number: with 57
                // names taken, the next station is number 58. The count grows with each insert, so
                // the number moves on.
                const QString name = next < candidates.size()
                    ? candidates[next++] + u'站'
                    : QStringLiteral("%1%2号站").arg(line.name).arg(used.size() + 1);
                used.insert(name);
                writer.write(city.cityId, QStringLiteral("metro"), name, line.name, at, std::nullopt);
            }
        }
        for (const CityMap::Park& park : city.parks)
            writer.write(city.cityId, QStringLiteral("park"), park.name, city.name + QStringLiteral("市") + park.name,
                         park.centre, std::nullopt);
    }

    // Around each project, a few of every category.
    const std::vector<ProjectPlace> projects = seededProjects(context.db);
    for (const ProjectPlace& p : projects) {
        // Each project draws from a stream derived under its own hid, not from one stream running
        // through the loop.
        SeedRandom random = context.random.derive(QStringLiteral("project/%1").arg(p.hid));
        const QString stem = placeStem(p.district);
        // Picks a direction in tenths of a degree and a distance in thousandths of the range,
        // never quite reaching maxKm. For near(0.4, 1.2), draws of 900 and 500 give 90 degrees and
        // 0.8 km, which is due north. Distances are spread evenly, so places lie denser close to
        // the project.
        auto near = [&](double minKm, double maxKm) {
            const double angle = static_cast<double>(random.below(3600)) / 3600.0 * 2 * std::numbers::pi;
            const double km = minKm + (maxKm - minKm) * static_cast<double>(random.below(1000)) / 1000.0;
            return placeOffset(p.point, km * std::cos(angle), km * std::sin(angle));
        };
        // The address and the point are drawn separately: the street is in the project's district
        // but says nothing about where the point lies.
        auto place = [&](const QString& category, const QString& name, double minKm, double maxKm) {
            writer.write(p.cityId, category, name, streetAddress(p, random), near(minKm, maxKm), p.hid);
        };
        // Uses replace() rather than arg(), because arg() fills the lowest marker present and
        // would put the street into a pattern that has only %2.
        auto fromPattern = [&](const QString& category, const QStringList& patterns, int count, double maxKm) {
            for (const QString& pattern : random.sample(patterns, count))
                place(category,
                      QString(pattern)
                          .replace(QStringLiteral("%1"), streetName(random))
                          .replace(QStringLiteral("%2"), stem),
                      0.2, maxKm);
        };

        // The station the project's facts name, unless the city's lines already have it.
        if (!p.station.isEmpty() && !stationNames[p.cityId].contains(p.station)) {
            // Recorded so that a later project of the city naming the same station does not add it
            // a second time.
            stationNames[p.cityId].insert(p.station);
            writer.write(p.cityId, QStringLiteral("metro"), p.station, p.line, near(0.4, 1.2), p.hid);
        }
        for (const QString& name : p.hospitals)
            place(QStringLiteral("hospital"), name, 0.5, 3.0);
        fromPattern(QStringLiteral("hospital"), hospitalNames(), 2, 2.5);
        for (const QString& name : p.schools)
            place(QStringLiteral("school"), name, 0.3, 1.5);
        fromPattern(QStringLiteral("school"), schoolNames(), 3, 2.0);
        // A bank from the facts gets a street as its branch name; the sampled national banks below
        // get the district stem, which tells the two apart.
        for (const QString& bank : p.banks)
            place(QStringLiteral("bank"), QStringLiteral("%1(%2支行)").arg(bank, streetName(random)), 0.2, 1.5);
        for (const QString& bank : random.sample(nationalBanks(), 2))
            place(QStringLiteral("bank"), QStringLiteral("%1(%2支行)").arg(bank, stem), 0.3, 2.0);
        for (const QString& market : p.supermarkets)
            place(QStringLiteral("shop"), QStringLiteral("%1(%2店)").arg(market, streetName(random)), 0.2, 1.8);
        fromPattern(QStringLiteral("shop"), shopNames(), 2, 2.0);
        fromPattern(QStringLiteral("restaurant"), restaurantNames(), 5, 1.5);
        fromPattern(QStringLiteral("park"), parkNames(), 2, 2.0);
        fromPattern(QStringLiteral("entertainment"), entertainmentNames(), 3, 2.5);
    }
    // Built before the final pass, whose station query filters on category and can use the first
    // index.
    createIndexes(context.db);
    // Has to wait for the whole project loop, since a station added around a later project may be
    // the nearest one to an earlier project.
    followNearestStations(context.db, projects);
}

std::vector<TimeColumn> MapPlaceSeed::timeColumns() const
{
    // The table has no time column, so there is nothing to report.
    return {};
}

}  // namespace quvan::server

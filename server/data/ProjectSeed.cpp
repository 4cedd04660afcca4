/*
 * Fills the sample database with projects and everything that hangs on them: facts, tags, prices,
 * pictures, unit types, buildings, rooms, news, comments, ratings and bus trips.
 * ProjectSeed::seed() creates the tables, loads the cities with their districts, lets plan() fix
 * the list of projects, and then has one ProjectWriter draw and write each of them. Plans point
 * into the loaded cities, so those must stay alive and unmoved until the last write. Random draws
 * come from streams derived by name, one for each project, so the order of draws within a stream
 * is part of the result. Rooms are held back in batches, which makes the finish() call after the
 * last project necessary.
 */
#include "ProjectSeed.h"

#include "FloorPlans.h"
#include "PictureSeed.h"
#include "ProjectWords.h"
#include "server/ServerTime.h"
#include "server/Sql.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QDate>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace quvan::server {

// Yuan per square metre. Each band starts where the one before ends, and write() draws up to high
// - 1, so a price of 6000 falls in the third band. plan() stores indexes into this table and
// cycles through it with n % 8, so a change in the number of bands has to be made there too.
const ProjectSeed::PriceBand ProjectSeed::kPriceBands[8] = {
    {0, 5000},    {5000, 6000},  {6000, 7000},   {7000, 8000},
    {8000, 9000}, {9000, 11000}, {11000, 15000}, {15000, 999999999},
};

// Types 1 and 2 have their own lists and any other value gets the office list. write() joins the
// tags it picks with a space for the project's features column, so a tag with a space inside could
// not be told from two tags there.
const QStringList& ProjectSeed::featureTags(int htype)
{
    static const QStringList residential = {
        QStringLiteral("品牌开发商"), QStringLiteral("小户型"),     QStringLiteral("LOFT"),
        QStringLiteral("旅游地产"),   QStringLiteral("低首付"),     QStringLiteral("刚需房"),
        QStringLiteral("学区房"),     QStringLiteral("拎包入住"),   QStringLiteral("地铁房"),
        QStringLiteral("花园洋房"),   QStringLiteral("酒店式公寓"), QStringLiteral("宜居生态"),
    };
    static const QStringList shop = {
        QStringLiteral("高回报率"),     QStringLiteral("底层沿街"), QStringLiteral("近地铁口"),
        QStringLiteral("知名商户入驻"), QStringLiteral("繁华地带"), QStringLiteral("独栋"),
        QStringLiteral("可分割两层"),   QStringLiteral("地下商铺"),
    };
    static const QStringList office = {
        QStringLiteral("中心商务区"), QStringLiteral("繁华商圈"), QStringLiteral("创业首选"),
        QStringLiteral("名企入驻"),   QStringLiteral("高回报率"), QStringLiteral("交通便利"),
        QStringLiteral("地标建筑"),   QStringLiteral("总部独栋"),
    };
    return htype == 1 ? residential : (htype == 2 ? shop : office);
}

namespace {

struct Circle {
    qint64 id;
    QString name;
};

// Built by loadCities(), which also shrinks the radius once the centres of all the city's
// districts are known.
struct District {
    qint64 areaid;
    QString name;
    double lat;
    double lng;
    QString street;  // empty: none known
    double radiusKm;  // projects stay this close to the centre
    std::vector<Circle> circles;
};

// Projects keep pointers to a city and to one of its districts, so neither vector may grow or be
// moved from after plan() has run.
struct City {
    qint64 areaid;
    QString name;
    QString code;
    std::vector<District> districts;
};

// Filled by unitTypes() and written by write(). The layout, area and picture come from the same
// floor plan, so a change to one of them must go through the plan.
struct UnitTypePlan {
    // The project's hid times 10 plus a position from 1, which leaves room for nine types in a
    // project.
    qint64 id;
    QString name;
    QString tname;
    QString apartmenttype;
    // 0 for shops and offices.
    int rooms;
    double area;
    double giftarea;
    double roomsize;
    // In yuan, rounded to whole hundreds; 0 when the project has no price.
    qint64 totalprice;
    QString img;  // the floor-plan picture, which states the layout and area above
    QString description;
};

// One building before it is written. Its homes are floors * units * perFloor, and writeRooms()
// creates exactly that many rooms.
struct BuildingPlan {
    qint64 id;
    int number;
    int floors;
    int units;
    int perFloor;
    // Sorted, without duplicates and not empty once buildings() returns; writeRooms() divides by
    // its size.
    std::vector<size_t> types;  // indexes into the project's unit types
};

// What the plan decides for a project before its own stream draws the rest.
struct ProjectPlan {
    // Counted up from kFirstHid over all cities and kinds, and also the name of the project's
    // random stream.
    qint64 hid;
    int htype;
    // Borrowed from the vector loadCities() returned, as is the district below.
    const City* city;
    const District* district;
    QString name;
    int band;  // index into kPriceBands; -1: price not fixed
    bool remaining;
    int ranking;
};

// A fraction from 0 up to but not including 1, in steps of a millionth.
double unit(SeedRandom& r)
{
    return static_cast<double>(r.below(1'000'000)) / 1'000'000.0;
}

// Kilometres between two points, flat-earth: the distances here are a few kilometres.
double distanceKm(double lat1, double lng1, double lat2, double lng2)
{
    constexpr double kPi = 3.14159265358979323846;
    // A degree of latitude counts as 110.57 km everywhere, while a degree of longitude shrinks
    // with the cosine of the mean latitude. At 30 degrees north, 0.01 degrees make about 1.11 km
    // northwards but only 0.96 km eastwards.
    const double dy = (lat1 - lat2) * 110.57;
    const double dx = (lng1 - lng2) * 111.32 * std::cos((lat1 + lat2) / 2 * kPi / 180);
    return std::sqrt(dx * dx + dy * dy);
}

// The metro station named after a place: "营门口站", and "火车北站" as it is.
QString stationOf(const QString& place)
{
    return place.endsWith(u'站') ? place : place + u'站';
}

// The text form that timeColumns() declares as DayText for the columns filled with it, so the
// format and that list have to change together.
QString dayText(const QDate& date)
{
    return date.toString(QStringLiteral("yyyy-MM-dd"));
}

// Writes NULL for an empty text. It suits the nullable columns only, since a NOT NULL column would
// refuse the row.
void bindOptional(SQLite::Statement& statement, int index, const QString& text)
{
    if (text.isEmpty())
        statement.bind(index);
    else
        Sql::bind(statement, index, text);
}

// Reads the cities in their sort order, each with its districts and their business circles. The
// result decides the order in which plan() deals out projects, so a change of sortorder in these
// tables changes the whole sample.
std::vector<City> loadCities(SQLite::Database& db)
{
    std::vector<City> cities;
    // A city without a websitecode is left out and so gets no projects.
    SQLite::Statement cityRows(db,
                               "SELECT areaid, cityname, websitecode FROM cities WHERE websitecode IS NOT NULL "
                               "ORDER BY sortorder");
    while (cityRows.executeStep())
        cities.push_back(
            {cityRows.getColumn(0).getInt64(), Sql::text(cityRows.getColumn(1)), Sql::text(cityRows.getColumn(2)), {}});
    // The inner join drops a district that has no geo point: without a centre, projects could not
    // be placed in it.
    SQLite::Statement districtRows(db,
                                   "SELECT d.areaid, d.aname, g.lat, g.lng, ifnull(g.street, '') FROM districts d "
                                   "JOIN geo_points g ON g.areaid = d.areaid WHERE d.cityid = ? ORDER BY d.sortorder");
    SQLite::Statement circleRows(db, "SELECT id, name FROM business_circles WHERE areaid = ? ORDER BY sortorder");
    for (City& city : cities) {
        districtRows.bind(1, static_cast<int64_t>(city.areaid));
        while (districtRows.executeStep()) {
            // The radius starts at 3 km, the most a district may have, and is cut down below where
            // centres lie close together.
            District district{districtRows.getColumn(0).getInt64(),
                              Sql::text(districtRows.getColumn(1)),
                              districtRows.getColumn(2).getDouble(),
                              districtRows.getColumn(3).getDouble(),
                              Sql::text(districtRows.getColumn(4)),
                              3.0,
                              {}};
            circleRows.bind(1, static_cast<int64_t>(district.areaid));
            while (circleRows.executeStep())
                district.circles.push_back({circleRows.getColumn(0).getInt64(), Sql::text(circleRows.getColumn(1))});
            // Both inner statements are reset after their rows are read, because SQLite refuses to
            // bind new values to a statement that is still running.
            circleRows.reset();
            city.districts.push_back(std::move(district));
        }
        districtRows.reset();
        // A project placed less than half way to the nearest other centre is nearer its own
        // district's centre than any other: "inside its district" as far as centres can tell.
        for (District& d : city.districts) {
            // With the nearest centre 4 km away the radius becomes 0.45 * 4 = 1.8 km; with it 10
            // km away the 3 km from the start stand, as 4.5 is larger.
            for (const District& other : city.districts) {
                // A district is not compared with itself: the distance of 0 would pull its radius
                // to 0 and put all its projects on one point.
                if (other.areaid != d.areaid)
                    d.radiusKm = std::min(d.radiusKm, 0.45 * distanceKm(d.lat, d.lng, other.lat, other.lng));
            }
        }
    }
    return cities;
}

// The districts a city's projects go to: each at least once, the first (central) ones more.
std::vector<const District*> spread(const City& city, int count, SeedRandom& r)
{
    // Ends with exactly count entries, or with none when the city has no districts, a case plan()
    // checks for.
    std::vector<const District*> chosen;
    if (city.districts.empty())
        return chosen;
    std::vector<const District*> weighted;
    for (size_t i = 0; i < city.districts.size(); ++i) {
        // The first five districts are entered three times and the others once. With twelve
        // districts that makes 15 + 7 = 22 entries, so a central one is drawn with a chance of 3
        // in 22 and an outer one with 1 in 22.
        const int weight = i < 5 ? 3 : 1;
        for (int w = 0; w < weight; ++w)
            weighted.push_back(&city.districts[i]);
    }
    // The first round goes through the districts in order, and only projects beyond their number
    // are drawn by weight. When count is smaller than the number of districts, the last ones get
    // no project.
    for (int n = 0; n < count; ++n) {
        if (static_cast<size_t>(n) < city.districts.size())
            chosen.push_back(&city.districts[static_cast<size_t>(n)]);
        else
            chosen.push_back(weighted[r.below(weighted.size())]);
    }
    // The plan's order is the ranking order: mix the districts through it.
    for (size_t i = chosen.size(); i > 1; --i)
        std::swap(chosen[i - 1], chosen[r.below(i)]);
    return chosen;
}

// Joins a brand and a word for the kind, and draws again until the name is new. The used set is
// shared by all cities and kinds, so no two projects of a plan have the same name.
QString uniqueName(int htype, SeedRandom& r, QSet<QString>& used)
{
    const QStringList& brands = ProjectWords::brands();
    const QStringList& bodies = htype == 1 ? ProjectWords::residentialBodies()
                                           : (htype == 2 ? ProjectWords::shopBodies() : ProjectWords::officeBodies());
    // Ends only while an unused combination is left, so the word lists must offer clearly more
    // names than the plan has projects. Each retry takes further draws, so shorter lists also
    // change what the stream gives afterwards.
    for (;;) {
        const QString brand = r.pick(brands);
        QString name = brand + r.pick(bodies);
        // About one residential name in eight gets a suffix for a second or third phase, which
        // also widens the choice of names.
        if (htype == 1 && r.chance(12))
            name += r.chance(50) ? QStringLiteral("二期") : QStringLiteral("三期");
        if (!used.contains(name)) {
            used.insert(name);
            return name;
        }
    }
}

// Decides which projects exist, with their city, district, name, price band and rank, and writes
// nothing. The stream is taken by value, so the draws here do not move the caller's stream.
std::vector<ProjectPlan> plan(const std::vector<City>& cities, SeedRandom r)
{
    std::vector<ProjectPlan> plans;
    QSet<QString> names;
    // One counter for all cities and kinds: a higher count for an early group shifts the hid of
    // every later project, and with it the stream that project draws from.
    qint64 hid = ProjectSeed::kFirstHid;
    int ranking = 0;
    auto add = [&](const City& city, int htype, int count) {
        const std::vector<const District*> districts = spread(city, count, r);
        // The second condition covers a city without districts, for which spread() returns
        // nothing; such a city uses up no hid and no rank.
        for (int n = 0; n < count && static_cast<size_t>(n) < districts.size(); ++n) {
            // Values in a braced list are evaluated from left to right, so hid, name and ranking
            // advance in the order written.
            ProjectPlan p{hid++, htype, &city,    districts[static_cast<size_t>(n)], uniqueName(htype, r, names),
                          0,     false, ++ranking};
            if (htype == 1) {
                // Cycling the bands gives every band of the filter panel several pages.
                p.band = n % 8;
                p.remaining = r.chance(30);
            } else {
                // Shops take the two top bands, from 11000 yuan up, and offices the three top
                // ones, from 9000 up. They have no remaining units, as that flag is set for homes
                // only.
                p.band = htype == 2 ? static_cast<int>(r.between(6, 7)) : static_cast<int>(r.between(5, 7));
            }
            plans.push_back(std::move(p));
        }
    };
    // Chengdu goes first wherever it stands in the table, so its projects have the lowest hids and
    // the best ranks. The second loop then adds the other cities in their sort order.
    for (const City& city : cities) {
        if (city.code == u"cd") {
            add(city, 1, ProjectSeed::kChengduResidential);
            add(city, 2, ProjectSeed::kChengduShops);
            add(city, 3, ProjectSeed::kChengduOffices);
        }
    }
    for (const City& city : cities) {
        if (city.code != u"cd") {
            add(city, 1, ProjectSeed::kResidentialPerOtherCity);
            add(city, 2, ProjectSeed::kShopsPerOtherCity);
            add(city, 3, ProjectSeed::kOfficesPerOtherCity);
        }
    }
    return plans;
}

// The homes of one building of a plan, or of all of them.
int homesIn(const std::vector<BuildingPlan>& buildings, std::optional<std::uint64_t> one = std::nullopt)
{
    // The optional argument is an index into the vector, not the building's number, which is one
    // higher. An empty vector gives 0.
    int homes = 0;
    for (size_t b = 0; b < buildings.size(); ++b) {
        if (!one || *one == b)
            homes += buildings[b].floors * buildings[b].units * buildings[b].perFloor;
    }
    return homes;
}

// One of the plans of a kind; the unit type takes its layout and area.
const FloorPlan& choosePlan(const std::vector<const FloorPlan*>& plans, SeedRandom& r)
{
    // The list must not be empty, as there would be nothing to draw from. The reference is to the
    // plan the pointer leads to, not to the vector, so the callers may pass a temporary vector.
    return *plans[static_cast<size_t>(r.below(plans.size()))];
}

// Returns the types in letter order with their prices already worked out. Homes choose a room
// count first and then a plan for it, while shops and offices choose a layout first and then a
// plan that shows it.
std::vector<UnitTypePlan> unitTypes(qint64 hid, int htype, int averageprice, SeedRandom& r)
{
    std::vector<UnitTypePlan> types;
    static const QStringList letters = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                        QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("F")};
    if (htype == 1) {
        // Distinct room counts, so that the groups of the project page and the comparison differ.
        QList<int> rooms = {1, 2, 3, 4, 5};
        // The count is an upper limit, not a promise: when 5 is drawn and the next step removes
        // the one-room or five-room type, four types remain.
        const int count = static_cast<int>(r.between(3, 5));
        if (r.chance(70))
            rooms.removeAll(r.chance(50) ? 1 : 5);
        // Taking out random entries keeps the rest in ascending order, so type A has the fewest
        // rooms.
        while (rooms.size() > count)
            rooms.removeAt(static_cast<qsizetype>(r.below(static_cast<std::uint64_t>(rooms.size()))));
        for (qsizetype i = 0; i < rooms.size(); ++i) {
            const int n = rooms[i];
            const FloorPlan& plan = choosePlan(FloorPlans::ofHome(n), r);
            const double area = plan.area;
            UnitTypePlan t;
            t.id = hid * 10 + i + 1;
            t.name =
                letters[i] + (r.chance(40) ? QString::number(r.between(1, 3)) : QString()) + QStringLiteral("户型");
            t.tname = FloorPlans::chineseNumber(n) + QStringLiteral("居室");
            t.apartmenttype = plan.layout;
            t.rooms = n;
            t.area = area;
            t.img = PictureSeed::path(PictureKind::FloorPlan, plan.number);
            // In tenths of a square metre, from 2.0 to 15.0; the remaining 40 % of the types have
            // no gift area.
            t.giftarea = r.chance(60) ? static_cast<double>(r.between(20, 150)) / 10.0 : 0.0;
            t.roomsize = static_cast<double>(r.between(33, 45)) / 10.0;
            // The layout goes in along with the two sampled merits, so that the choice of words
            // can depend on the layout the description names.
            const QStringList merits = ProjectWords::meritsFor(plan.layout, r.sample(ProjectWords::layoutMerits(), 2));
            // arg() with several texts replaces the placeholders in one pass, so a percent sign
            // inside an inserted text is left as it is.
            t.description = QStringLiteral("%1，建筑面积约%2平方米，%3。")
                                .arg(t.apartmenttype, QString::number(area), merits.join(QStringLiteral("，")));
            types.push_back(std::move(t));
        }
    } else {
        const int count = static_cast<int>(r.between(2, 4));
        // At most four turns, within the six letters.
        for (int i = 0; i < count; ++i) {
            UnitTypePlan t;
            t.id = hid * 10 + i + 1;
            t.rooms = 0;
            if (htype == 2) {
                t.name = letters[i] + QStringLiteral("铺");
                t.tname = QStringLiteral("商铺");
                t.apartmenttype = r.pick(ProjectWords::shopLayouts());
            } else {
                t.name = letters[i] + QStringLiteral("户型");
                t.tname = QStringLiteral("写字楼");
                t.apartmenttype = r.pick(ProjectWords::officeLayouts());
            }
            // Relies on a floor plan existing for each layout the word lists can give; a layout
            // without one would hand choosePlan() an empty list.
            const FloorPlan& plan = choosePlan(FloorPlans::ofLayout(htype, t.apartmenttype), r);
            t.area = plan.area;
            t.img = PictureSeed::path(PictureKind::FloorPlan, plan.number);
            t.giftarea = 0;
            t.roomsize = static_cast<double>(r.between(40, 90)) / 10.0;
            t.description =
                QStringLiteral("%1，面积约%2平方米，%3。")
                    .arg(t.apartmenttype, QString::number(t.area), r.pick(ProjectWords::commercialMerits()));
            types.push_back(std::move(t));
        }
    }
    // Rounded to whole hundreds of yuan: 89 square metres at 12340 yuan make 1098260, which
    // becomes 1098300. An average price of 0 gives a total of 0.
    for (UnitTypePlan& t : types)
        t.totalprice = static_cast<qint64>(std::llround(t.area * averageprice / 100.0)) * 100;
    return types;
}

// Draws the size of each building, then deals out the unit types and widens the floors where that
// is needed. It needs at least one type; floorClass selects the range of storeys and is used for
// homes only.
std::vector<BuildingPlan> buildings(qint64 hid, int htype, size_t typeCount, int floorClass, SeedRandom& r)
{
    std::vector<BuildingPlan> list;
    int count = 0;
    if (htype == 1)
        count = static_cast<int>(r.between(2, 4));
    else
        count = static_cast<int>(r.between(1, 2));
    for (int b = 0; b < count; ++b) {
        BuildingPlan plan;
        // The hid times 100 plus the number; the ids of units and rooms are built on top of this
        // one.
        plan.id = hid * 100 + b + 1;
        plan.number = b + 1;
        if (htype == 1) {
            // Indexed by floorClass: 6 to 11, 11 to 18 or 18 to 33 storeys. write() uses the same
            // index for the building type in the facts, so the two lists must stay in step.
            static const int low[] = {6, 11, 18};
            static const int high[] = {11, 18, 33};
            plan.floors = static_cast<int>(r.between(low[floorClass], high[floorClass]));
            plan.units = static_cast<int>(r.between(1, 2));
            plan.perFloor = static_cast<int>(r.between(2, 4));
        } else if (htype == 2) {
            plan.floors = static_cast<int>(r.between(1, 3));
            plan.units = 1;
            plan.perFloor = static_cast<int>(r.between(6, 9));
        } else {
            plan.floors = static_cast<int>(r.between(12, 30));
            plan.units = 1;
            plan.perFloor = static_cast<int>(r.between(5, 8));
        }
        list.push_back(plan);
    }
    // Every unit type is in some building, and every type of a building has rooms in it: a floor
    // of a unit has a place for each.
    for (size_t t = 0; t < typeCount; ++t)
        list[t % list.size()].types.push_back(t);
    // A building can still be empty here: with three types and four buildings the fourth got none.
    // Such a building takes a random type for certain, since the search for a duplicate finds
    // nothing in an empty list.
    for (BuildingPlan& plan : list) {
        const size_t places = static_cast<size_t>(plan.units) * static_cast<size_t>(plan.perFloor);
        // A building that has types gets one more with a chance of 40 %, but only while it has
        // fewer than three and a floor still has a place free.
        if (plan.types.empty() || (plan.types.size() < 3 && plan.types.size() < places && r.chance(40))) {
            const size_t extra = r.below(typeCount);
            if (std::find(plan.types.begin(), plan.types.end(), extra) == plan.types.end())
                plan.types.push_back(extra);
        }
        // Division rounded up, so that the units of a floor together have a place for each type.
        // One unit with three types needs (3 + 0) / 1 = 3 places, which raises a drawn 2 to 3; two
        // units with three types need (3 + 1) / 2 = 2.
        const int needed = static_cast<int>((plan.types.size() + static_cast<size_t>(plan.units) - 1) /
                                            static_cast<size_t>(plan.units));
        plan.perFloor = std::max(plan.perFloor, needed);
        // An extra type was appended at the end; sorting puts it back in letter order, the order
        // in which writeRooms() deals out the places of a floor.
        std::sort(plan.types.begin(), plan.types.end());
    }
    return list;
}

// The rooms, written kRows to a statement. A hundred thousand rooms written one statement each
// cost more in running the statement (its cursors and buffers made anew every time) than in the
// rows themselves. A statement of many rows would keep a journal of its own, to undo its first
// rows should a later one fail; OR FAIL keeps none, and a failure undoes the whole module anyway.
class RoomBatch {
public:
    // A room's values as numbers; its room number is made from floor and position when the row is
    // bound.
    struct Row {
        qint64 id;
        qint64 hid;
        qint64 buildingid;
        qint64 unitid;
        qint64 unittypeid;
        int floor;
        int position;
        double area;
        kit::Money totalprice;
        bool sold;
    };

    // The full-size statement is prepared once and reused for every complete batch. db_ is kept as
    // well, because the last batch needs a statement of its own length.
    explicit RoomBatch(SQLite::Database& db) : db_(db), full_(db, insertText(kRows)) { rows_.reserve(kRows); }

    void add(const Row& row)
    {
        // Only holds the row, which reaches the database when the batch is full or flush() is
        // called.
        rows_.push_back(row);
        if (rows_.size() == kRows)
            flush();
    }

    // Writes the rooms still held.
    void flush()
    {
        // A complete batch goes through the prepared statement and a shorter one gets a statement
        // with just as many groups, since parameters left unbound would count as NULL. With
        // nothing held, nothing is run.
        if (rows_.size() == kRows) {
            write(full_);
        } else if (!rows_.empty()) {
            SQLite::Statement rest(db_, insertText(rows_.size()));
            write(rest);
        }
        // Clearing keeps the reserved memory, so the next batch does not allocate it again.
        rows_.clear();
    }

private:
    // 64 rows of 11 values make 704 parameters. SQLite limits the number in one statement, so a
    // larger batch or more columns has to be checked against that limit.
    static constexpr size_t kRows = 64;

    // Needs at least one row; with 0 the text would end after VALUES and not be valid SQL.
    static std::string insertText(size_t rows)
    {
        std::string text =
            "INSERT OR FAIL INTO rooms (id, hid, buildingid, unitid, unittypeid, floor, position, number, area, "
            "totalprice_cents, sold) VALUES ";
        for (size_t n = 0; n < rows; ++n)
            text += n == 0 ? "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)" : ", (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        return text;
    }

    // The statement must have one group for each held row. The index i runs on through all the
    // groups, so the order of the binds has to match the column list in insertText().
    void write(SQLite::Statement& statement)
    {
        char number[32];
        int i = 1;
        for (const Row& row : rows_) {
            // The floor followed by the position in two digits: floor 12, position 3 gives 1203.
            std::snprintf(number, sizeof number, "%d%02d", row.floor, row.position);
            statement.bind(i++, static_cast<int64_t>(row.id));
            statement.bind(i++, static_cast<int64_t>(row.hid));
            statement.bind(i++, static_cast<int64_t>(row.buildingid));
            statement.bind(i++, static_cast<int64_t>(row.unitid));
            statement.bind(i++, static_cast<int64_t>(row.unittypeid));
            statement.bind(i++, row.floor);
            statement.bind(i++, row.position);
            // SQLiteCpp copies a text bound this way, which lets one buffer serve the whole batch.
            // With bindNoCopy() the rows would share the number written last.
            statement.bind(i++, number);
            statement.bind(i++, row.area);
            Sql::bind(statement, i++, row.totalprice);
            statement.bind(i++, row.sold ? 1 : 0);
        }
        statement.exec();
        statement.reset();
    }

    SQLite::Database& db_;
    SQLite::Statement full_;
    std::vector<Row> rows_;
};

// The months of a project's price history, written in one statement (OR FAIL, as the rooms).
constexpr int kPriceMonths = 24;

// One group of three parameters for each month, 72 in all. write() must bind every one of them, as
// the statement is run once for a whole project.
std::string pricesText()
{
    std::string text = "INSERT OR FAIL INTO project_prices (hid, month, price_cents) VALUES (?, ?, ?)";
    for (int m = 1; m < kPriceMonths; ++m)
        text += ", (?, ?, ?)";
    return text;
}

// Writes planned projects through statements prepared once and used again for each project. Call
// write() for every plan, then finish(), and then writeBusTrips(), whose rows refer to the
// projects. The destructor does not write rooms that are still held.
class ProjectWriter {
public:
    // Preparing a statement fails when its table is missing, so the tables must be created before
    // the writer is. today_ is taken from the epoch and not from the clock, so the same epoch
    // gives the same dates.
    ProjectWriter(SQLite::Database& db, qint64 epoch)
        : db_(db), epoch_(epoch),
          today_(QDate::fromString(ServerTime::format(epoch).left(10), QStringLiteral("yyyy-MM-dd"))),
          project_(db,
                   "INSERT INTO projects (hid, htype, name, cityid, areaid, circleid, address, lat, lng, "
                   "averageprice_cents, "
                   "ispoop, openingtime, submittime, listed_at, developer, propertycompany, phone, features, imgurl, "
                   "traffic, allfund, mortgage, staging, favorable, hasdwell, hasshop, hasoffice, issandmap, "
                   "yesmarket, tagtype, dcrc, video, state, ce, hui, qiang, ranking) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                   "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          facts_(db,
                 "INSERT INTO project_facts (hid, propertytype, btype, decorationstate, hnum, volumerate, greenrate, "
                 "parkingnum, propertyage, targetproperty, elevatornum, supporting, level, isdivisible, floors, "
                 "propertycosts, prelicense, construction, completion, bayarea, shoptype, officetype, hospital, "
                 "school, bus, subway, bank, supermarkets, description) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                 "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          tag_(db, "INSERT INTO project_tags (hid, tag, sortorder) VALUES (?, ?, ?)"), prices_(db, pricesText()),
          picture_(db, "INSERT INTO project_pictures (hid, groupname, path, sortorder) VALUES (?, ?, ?, ?)"),
          unitType_(db,
                    "INSERT INTO unit_types (id, hid, name, tname, apartmenttype, rooms, area, giftarea, roomsize, "
                    "totalprice_cents, img, description, sortorder) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
          building_(db, "INSERT INTO buildings (id, hid, name, floors, sortorder) VALUES (?, ?, ?, ?, ?)"),
          buildingUnit_(db, "INSERT INTO building_units (id, buildingid, name) VALUES (?, ?, ?)"), rooms_(db),
          dynamic_(
              db, "INSERT INTO project_dynamics (id, hid, title, content, img, publishtime) VALUES (?, ?, ?, ?, ?, ?)"),
          comment_(db,
                   "INSERT INTO project_comments (hid, unittypeid, userid, username, headimg, content, equipment, "
                   "publishtime) VALUES (?, ?, NULL, ?, ?, ?, ?, ?)"),
          rating_(db,
                  "INSERT INTO project_ratings (hid, userid, total, planning, mating, traffic, environment, rated_at) "
                  "VALUES (?, NULL, ?, ?, ?, ?, ?, ?)")
    {
    }

    // Takes a stream of its own by value; how many draws one project needs has no effect on the
    // next.
    void write(const ProjectPlan& p, SeedRandom r);
    // Writes what write() still holds back; due after the last project.
    void finish() { rooms_.flush(); }
    void writeBusTrips(const std::vector<ProjectPlan>& plans, SeedRandom r);

private:
    void writeRooms(const ProjectPlan& p, const std::vector<UnitTypePlan>& types,
                    const std::vector<BuildingPlan>& plans, int averageprice, int soldPercent, SeedRandom r);
    void writeNews(const ProjectPlan& p, const std::vector<BuildingPlan>& buildings, SeedRandom r);

    SQLite::Database& db_;
    qint64 epoch_;
    QDate today_;
    SQLite::Statement project_;
    SQLite::Statement facts_;
    SQLite::Statement tag_;
    SQLite::Statement prices_;
    SQLite::Statement picture_;
    SQLite::Statement unitType_;
    SQLite::Statement building_;
    SQLite::Statement buildingUnit_;
    RoomBatch rooms_;
    SQLite::Statement dynamic_;
    SQLite::Statement comment_;
    SQLite::Statement rating_;
    // Runs on through all projects, which keeps the ids unique across them.
    qint64 nextDynamicId_ = ProjectSeed::kFirstDynamicId;
};

// Draws one project and writes its row, then the rows that refer to it, and leaves rooms and news
// to the two helpers. Nearly every value comes from the same stream, so a draw added, removed or
// moved changes all that follow it in this project, while other projects stay as they are.
void ProjectWriter::write(const ProjectPlan& p, SeedRandom r)
{
    const District& district = *p.district;
    const City& city = *p.city;

    // Where it stands: uniform in a disc around the district's centre.
    constexpr double kPi = 3.14159265358979323846;
    const double angle = unit(r) * 2 * kPi;
    // The square root spreads the points evenly over the area. Without it half of them would land
    // within half the radius, which is only a quarter of the disc. The factor 0.98 keeps rounding
    // from carrying a point over the edge.
    const double reach = district.radiusKm * std::sqrt(unit(r)) * 0.98;
    // Kilometres back to degrees, with the same two factors as distanceKm().
    const double lat = district.lat + reach * std::sin(angle) / 110.57;
    const double lng = district.lng + reach * std::cos(angle) / (111.32 * std::cos(district.lat * kPi / 180));
    // Null for a district without business circles; the column then gets NULL and the texts name
    // the district instead.
    const Circle* circle = district.circles.empty() ? nullptr : &district.circles[r.below(district.circles.size())];

    // When: remaining units opened one to three years ago; new projects opened in the last year
    // or open in the coming months.
    const QDate opening = p.remaining ? today_.addDays(-r.between(365, 3 * 365)) : today_.addDays(r.between(-330, 120));
    // Remaining units count as opened in every case, as their day lies at least a year back. The
    // price, the listing day, the state and the share of sold rooms depend on this flag.
    const bool opened = opening <= today_;
    const QDate delivery = opening.addMonths(static_cast<int>(r.between(12, 30)));
    const QDate listed = opened ? today_.addDays(-r.between(1, 60)) : today_.addDays(-r.between(1, 20));

    // Stays 0 for about a third of the homes that have not opened yet, and the unit types, rooms
    // and price history then carry 0 too.
    int averageprice = 0;
    if (p.band >= 0 && !(!opened && p.htype == 1 && r.chance(35))) {
        const ProjectSeed::PriceBand band = ProjectSeed::kPriceBands[p.band];
        // Narrows the outermost bands to believable prices: the last one ends at 26000 for homes
        // and at 42000 for shops and offices, and the first one starts at 3800.
        const int high = std::min(band.high, p.htype == 1 ? 26000 : 42000);
        const int low = std::max(band.low, 3800);
        // Drawn in tens, with the upper end left out: the band from 9000 to 11000 gives
        // between(900, 1099) * 10, so 9000 to 10990.
        averageprice = static_cast<int>(r.between(low / 10, (high - 1) / 10)) * 10;
    }

    const QString brand = ProjectWords::brandOf(p.name);
    QString street = district.street;
    // The chance is drawn only for a district with a known street, which is then used in 40 % of
    // the cases; otherwise the name is put together from a stem and a suffix.
    if (street.isEmpty() || !r.chance(40)) {
        street = r.pick(ProjectWords::streetStems());
        street += r.pick(ProjectWords::streetSuffixes());
    }
    const QString address = city.name + QStringLiteral("市") + district.name + street +
        QString::number(r.between(1, 1999)) + QStringLiteral("号");
    const QString phone = ProjectWords::salesPhone(city.code, r);
    // The developer carries the brand from the project's name. When no brand is found in the name,
    // one is drawn.
    const QString developer =
        city.name + (brand.isEmpty() ? r.pick(ProjectWords::brands()) : brand) + QStringLiteral("房地产开发有限公司");
    const QString propertyCompany = !brand.isEmpty() && r.chance(60) ? brand + QStringLiteral("物业服务有限公司")
                                                                     : r.pick(ProjectWords::propertyCompanies());
    const QString circleName = circle ? circle->name : district.name;
    const qint64 line = r.between(1, 10);
    const qint64 walk = r.between(3, 18) * 100;
    // The two ranges do not overlap, so the text cannot name the same bus line twice.
    const qint64 busA = r.between(1, 120);
    const qint64 busB = r.between(121, 360);
    const QString traffic = QStringLiteral("距地铁%1号线%2约%3米；公交%4路、%5路可达")
                                .arg(QString::number(line), stationOf(circleName), QString::number(walk),
                                     QString::number(busA), QString::number(busB));

    // Feature tags: two to four of the kind's set.
    const QStringList tags = r.sample(ProjectSeed::featureTags(p.htype), static_cast<int>(r.between(2, 4)));

    // The three payment plans' discounts in per cent off the total (`allfund` 8: a buyer paying
    // in full pays 92 % of the price); the subscription form's contract total takes them off.
    // Every project offers all three, as the subscription form offers each for every room, and
    // every reply that carries them reads them from here. Most discounts come from the project's
    // stream, the others from a stream of the plans' own, so that what the project's stream draws
    // after them stays the same.
    SeedRandom planDraws = r.derive(QStringLiteral("plans"));
    // The chance is drawn from the project's stream each time, and decides which of the two
    // streams gives the share. The share runs from lowestShare to 99, so a lowest share of 92
    // gives discounts from 1 to 8 per cent.
    const auto discount = [&r, &planDraws](int percent, qint64 lowestShare) {
        SeedRandom& from = r.chance(percent) ? r : planDraws;
        return 100 - static_cast<int>(from.between(lowestShare, 99));
    };
    const int allfund = discount(75, 92);
    const int mortgage = discount(65, 95);
    const int staging = discount(40, 97);
    const QString favorable = r.chance(55) ? r.pick(ProjectWords::offers()) : QString();

    // Unit types and buildings come first: the facts count their rooms.
    const int floorClass = static_cast<int>(r.below(3));
    // The average price must be settled by now, as each type's total is worked out from it.
    const std::vector<UnitTypePlan> types = unitTypes(p.hid, p.htype, averageprice, r);
    const std::vector<BuildingPlan> plans = buildings(p.hid, p.htype, types.size(), floorClass, r);
    const bool hasShop = p.htype == 2 || (p.htype == 1 && r.chance(30));
    int households = 0;
    int floors = 0;
    int elevators = 0;
    for (const BuildingPlan& b : plans) {
        // The same product that homesIn() forms and writeRooms() carries out, so the household
        // count in the facts equals the number of rooms written.
        households += b.floors * b.units * b.perFloor;
        floors = std::max(floors, b.floors);
        // One lift for each unit, or two when the building has more than 11 floors: 18 floors with
        // two units make four lifts.
        elevators += b.units * (b.floors > 11 ? 2 : 1);
    }

    // i follows the column list of the prepared INSERT. A bind added or left out shifts the values
    // behind it into the wrong columns, so the list and this sequence must be changed together.
    int i = 1;
    project_.bind(i++, static_cast<int64_t>(p.hid));
    project_.bind(i++, p.htype);
    Sql::bind(project_, i++, p.name);
    project_.bind(i++, static_cast<int64_t>(city.areaid));
    project_.bind(i++, static_cast<int64_t>(district.areaid));
    if (circle)
        project_.bind(i++, static_cast<int64_t>(circle->id));
    else
        project_.bind(i++);
    Sql::bind(project_, i++, address);
    // Six decimals of a degree, about a tenth of a metre.
    project_.bind(i++, std::round(lat * 1e6) / 1e6);
    project_.bind(i++, std::round(lng * 1e6) / 1e6);
    Sql::bind(project_, i++, kit::Money::fromYuan(averageprice));
    project_.bind(i++, p.remaining ? 1 : 0);
    Sql::bind(project_, i++, dayText(opening));
    Sql::bind(project_, i++, dayText(delivery));
    Sql::bind(project_, i++, dayText(listed));
    Sql::bind(project_, i++, developer);
    Sql::bind(project_, i++, propertyCompany);
    Sql::bind(project_, i++, phone);
    Sql::bind(project_, i++, tags.join(u' '));
    // The id hid * 5 is also the one the first picture of the first group uses below, and both are
    // building photos, so the cover is the first picture of the gallery.
    Sql::bind(project_, i++, PictureSeed::pathFor(PictureKind::Building, p.hid * 5));
    Sql::bind(project_, i++, traffic);
    project_.bind(i++, allfund);
    project_.bind(i++, mortgage);
    project_.bind(i++, staging);
    bindOptional(project_, i++, favorable);
    project_.bind(i++, p.htype == 1 ? 1 : 0);
    project_.bind(i++, hasShop ? 1 : 0);
    project_.bind(i++, p.htype == 3 ? 1 : 0);
    // A site plan exists for homes only, for 85 % of them. The chance is not drawn for shops and
    // offices.
    project_.bind(i++, p.htype == 1 && r.chance(85) ? 1 : 0);
    project_.bind(i++, opened ? 1 : 0);
    project_.bind(i++, 0);
    project_.bind(i++, r.chance(30) ? 1 : 0);
    project_.bind(i++, 0);
    // 1 for a project that has opened, 2 for one that is still to open.
    project_.bind(i++, opened ? 1 : 2);
    project_.bind(i++, r.chance(20) ? 1 : 0);
    project_.bind(i++, 0);
    project_.bind(i++, 0);
    project_.bind(i++, p.ranking);
    // The project's row has to go in before the facts, tags, prices and other rows, which refer to
    // its hid.
    project_.exec();
    project_.reset();

    const QStringList hospitals = ProjectWords::hospitals(city.code, city.name);
    i = 1;
    facts_.bind(i++, static_cast<int64_t>(p.hid));
    if (p.htype == 1) {
        static const QStringList btypes = {QStringLiteral("洋房"), QStringLiteral("小高层"), QStringLiteral("高层")};
        Sql::bind(facts_, i++, hasShop ? QStringLiteral("普通住宅、商业") : QStringLiteral("普通住宅"));
        // The same index chose the range of storeys in buildings(), so a project described as
        // high-rise has 18 to 33 floors.
        Sql::bind(facts_, i++, btypes[floorClass]);
    } else {
        Sql::bind(facts_, i++, p.htype == 2 ? QStringLiteral("商铺") : QStringLiteral("写字楼"));
        Sql::bind(facts_, i++, p.htype == 2 ? QStringLiteral("商业街") : QStringLiteral("超高层"));
    }
    Sql::bind(facts_, i++, r.pick(ProjectWords::decorations()));
    facts_.bind(i++, households);
    Sql::bind(facts_, i++, QString::number(static_cast<double>(r.between(120, 450)) / 100.0, 'f', 2));
    Sql::bind(facts_, i++, QStringLiteral("%1%").arg(r.between(25, 45)));
    // Between 1.0 and 1.3 parking places for each home, rounded down: 200 homes at 115 per cent
    // give 230.
    facts_.bind(i++, static_cast<int>(households * r.between(100, 130) / 100));
    Sql::bind(facts_, i++, p.htype == 1 ? QStringLiteral("70年") : QStringLiteral("40年"));
    // The columns bound through bindOptional() apply to one kind of project and are NULL for the
    // others. The draw behind each is skipped as well when the kind does not match.
    bindOptional(facts_, i++,
                 p.htype == 2 ? r.sample(ProjectWords::shopTrades(), 3).join(QStringLiteral("、")) : QString());
    facts_.bind(i++, elevators);
    Sql::bind(facts_, i++,
              r.sample(ProjectWords::amenities(), static_cast<int>(r.between(2, 4))).join(QStringLiteral("、")));
    bindOptional(facts_, i++, p.htype == 3 ? r.pick(ProjectWords::officeLevels()) : QString());
    facts_.bind(i++, p.htype == 3 && r.chance(50) ? 1 : 0);
    facts_.bind(i++, floors);
    const int costs = p.htype == 1 ? static_cast<int>(r.between(15, 40)) : static_cast<int>(r.between(50, 250));
    // Drawn in tenths: 1.5 to 4.0 for homes and 5.0 to 25.0 for shops and offices, with one
    // decimal kept.
    Sql::bind(facts_, i++, QString::number(costs / 10.0, 'f', 1));
    // The pre-sale licence as its scan: a picture the project page and its basic information show.
    Sql::bind(facts_, i++, PictureSeed::pathFor(PictureKind::Licence, p.hid));
    // Building starts one to two years before the opening and is completed one to three months
    // before the delivery, so the dates stay in order.
    Sql::bind(facts_, i++, dayText(opening.addMonths(-static_cast<int>(r.between(12, 24)))));
    Sql::bind(facts_, i++, dayText(delivery.addMonths(-static_cast<int>(r.between(1, 3)))));
    bindOptional(facts_, i++,
                 p.htype == 2 ? QString::number(static_cast<double>(r.between(40, 90)) / 10.0, 'f', 1) : QString());
    bindOptional(facts_, i++, p.htype == 2 ? r.pick(ProjectWords::shopTypes()) : QString());
    bindOptional(facts_, i++, p.htype == 3 ? r.pick(ProjectWords::officeTypes()) : QString());
    const QString hospital = r.pick(hospitals);
    Sql::bind(facts_, i++, QStringLiteral("%1（约%2公里）").arg(hospital, QString::number(r.between(5, 40) / 10.0)));
    Sql::bind(facts_, i++, QStringLiteral("%1%2").arg(district.name.left(2), r.pick(ProjectWords::schools())));
    Sql::bind(facts_, i++, QStringLiteral("%1路、%2路").arg(r.between(1, 120)).arg(r.between(121, 360)));
    Sql::bind(facts_, i++, QStringLiteral("地铁%1号线%2").arg(r.between(1, 10)).arg(stationOf(circleName)));
    Sql::bind(facts_, i++, r.sample(ProjectWords::banks(city.code), 2).join(QStringLiteral("、")));
    Sql::bind(facts_, i++, r.sample(ProjectWords::supermarkets(city.code), 2).join(QStringLiteral("、")));
    Sql::bind(facts_, i++,
              QStringLiteral("%1位于%2%3，由%4开发，%5。")
                  .arg(p.name, district.name, circleName, developer, r.pick(ProjectWords::projectMerits())));
    facts_.exec();
    facts_.reset();

    // The table's key is hid and tag together, so the sample must not contain a tag twice.
    for (int n = 0; n < tags.size(); ++n) {
        tag_.bind(1, static_cast<int64_t>(p.hid));
        Sql::bind(tag_, 2, tags[n]);
        tag_.bind(3, n + 1);
        tag_.exec();
        tag_.reset();
    }

    // Price history: kPriceMonths months ending with this month at the average price, walked
    // backwards, in one statement.
    double price = averageprice;
    const QDate month(today_.year(), today_.month(), 1);
    // m = 0 is this month at the average price, and each turn goes one month further back. Month m
    // uses parameters 3m + 1 to 3m + 3, so the last month fills 70 to 72.
    for (int m = 0; m < kPriceMonths; ++m) {
        prices_.bind(3 * m + 1, static_cast<int64_t>(p.hid));
        Sql::bind(prices_, 3 * m + 2, month.addMonths(-m).toString(QStringLiteral("yyyy-MM")));
        // Rounded to tens only for the row. The running price keeps its fractions, so rounding
        // errors do not add up over the months.
        Sql::bind(prices_, 3 * m + 3, kit::Money::fromYuan(std::llround(price / 10.0) * 10));
        // The factor lies between 0.970 and 1.015, so prices mostly fall going back and rise
        // towards today. From 10000 a draw of 20 gives 9800 for the month before.
        price *= 1.0 - static_cast<double>(r.between(-15, 30)) / 1000.0;
    }
    prices_.exec();
    prices_.reset();

    // Each group shows what its name says: the towers, the show flat's rooms, the map of the lines.
    struct Group {
        QString name;
        PictureKind kind;
        int low;
        int high;
    };
    // The show flat may be missing for shops and offices, where its lower bound is 0; for homes
    // there is at least one.
    const Group groups[] = {{QStringLiteral("效果图"), PictureKind::Building, 2, 3},
                            {QStringLiteral("实景图"), PictureKind::Building, 1, 3},
                            {QStringLiteral("样板间"), PictureKind::ShowFlat, p.htype == 1 ? 1 : 0, 2},
                            {QStringLiteral("交通图"), PictureKind::TransportMap, 1, 1}};
    int pictureOrder = 0;
    for (const Group& g : groups) {
        const int count = static_cast<int>(r.between(g.low, g.high));
        for (int n = 0; n < count; ++n) {
            picture_.bind(1, static_cast<int64_t>(p.hid));
            Sql::bind(picture_, 2, g.name);
            // pictureOrder runs on over the groups, so neighbouring pictures use consecutive ids.
            // It is raised only in the next bind, so the first picture has the id hid * 5 and the
            // sort order 1.
            Sql::bind(picture_, 3, PictureSeed::pathFor(g.kind, p.hid * 5 + pictureOrder));
            picture_.bind(4, ++pictureOrder);
            picture_.exec();
            picture_.reset();
        }
    }

    int order = 0;
    // Written before the rooms, which refer to these types by id.
    for (const UnitTypePlan& t : types) {
        i = 1;
        unitType_.bind(i++, static_cast<int64_t>(t.id));
        unitType_.bind(i++, static_cast<int64_t>(p.hid));
        Sql::bind(unitType_, i++, t.name);
        Sql::bind(unitType_, i++, t.tname);
        Sql::bind(unitType_, i++, t.apartmenttype);
        unitType_.bind(i++, t.rooms);
        unitType_.bind(i++, t.area);
        unitType_.bind(i++, t.giftarea);
        unitType_.bind(i++, t.roomsize);
        Sql::bind(unitType_, i++, kit::Money::fromYuan(t.totalprice));
        Sql::bind(unitType_, i++, t.img);
        Sql::bind(unitType_, i++, t.description);
        unitType_.bind(i++, ++order);
        unitType_.exec();
        unitType_.reset();
    }

    // No room is sold before the opening; later 15 to 60 per cent are, and 85 to 96 per cent where
    // only remaining units are on offer.
    const int soldPercent =
        !opened ? 0 : (p.remaining ? static_cast<int>(r.between(85, 96)) : static_cast<int>(r.between(15, 60)));
    // Rooms and news get streams of their own, so the number of rooms, each of which takes a draw,
    // has no effect on the news.
    writeRooms(p, types, plans, averageprice, soldPercent, r.derive(QStringLiteral("rooms")));
    writeNews(p, plans, r.derive(QStringLiteral("news")));
}

// Walks through buildings, units, floors and positions. A building and its units are written at
// once while rooms may wait in the batch, so a room never reaches the database before the rows it
// refers to.
void ProjectWriter::writeRooms(const ProjectPlan& p, const std::vector<UnitTypePlan>& types,
                               const std::vector<BuildingPlan>& plans, int averageprice, int soldPercent, SeedRandom r)
{
    for (const BuildingPlan& b : plans) {
        building_.bind(1, static_cast<int64_t>(b.id));
        building_.bind(2, static_cast<int64_t>(p.hid));
        building_.bind(3, std::to_string(b.number));
        building_.bind(4, b.floors);
        building_.bind(5, b.number);
        building_.exec();
        building_.reset();
        for (int u = 1; u <= b.units; ++u) {
            const qint64 unitId = b.id * 10 + u;
            buildingUnit_.bind(1, static_cast<int64_t>(unitId));
            buildingUnit_.bind(2, static_cast<int64_t>(b.id));
            buildingUnit_.bind(3, std::to_string(u));
            buildingUnit_.exec();
            buildingUnit_.reset();
            // The factor below rises evenly to 1.06 on the top floor. In a building of six floors
            // it is 0.96 on the first and 1.00 on the third.
            for (int floor = 1; floor <= b.floors; ++floor) {
                // Higher floors cost a little more.
                const double floorFactor = 0.94 + 0.12 * floor / b.floors;
                for (int position = 1; position <= b.perFloor; ++position) {
                    // Counts the places of a floor through all its units and deals the types out
                    // in turn. With two places in a unit and three types, the first place of unit
                    // 2 is number 2 and gets the third type. The floor plays no part, so homes
                    // above one another have the same type.
                    const UnitTypePlan& t =
                        types[b.types[static_cast<size_t>((u - 1) * b.perFloor + position - 1) % b.types.size()]];
                    // Remaining units are what is left: such a project keeps rooms for sale.
                    const bool sold = static_cast<int>(r.below(100)) < soldPercent && !(p.remaining && floor == 1);
                    // The id holds the room's whole place: unit 5021, floor 12 and position 3 make
                    // 5021123. This stays unique while a floor of a unit has at most nine rooms
                    // and a building fewer than 100 floors. The price is rounded to hundreds after
                    // the floor factor.
                    rooms_.add(
                        {unitId * 1000 + floor * 10 + position, p.hid, b.id, unitId, t.id, floor, position, t.area,
                         kit::Money::fromYuan(std::llround(t.area * averageprice * floorFactor / 100.0) * 100), sold});
                }
            }
        }
    }
}

// Writes the dynamics for every kind of project, and comments and ratings for homes only. The
// ratings come last because a quarter of the homes return before them.
void ProjectWriter::writeNews(const ProjectPlan& p, const std::vector<BuildingPlan>& buildings, SeedRandom r)
{
    const QString& name = p.name;
    // Dynamics, newest first in id order as well as in time.
    const int dynamics = r.chance(10) ? 0 : static_cast<int>(r.between(2, 8));
    qint64 when = epoch_ - r.between(1, 10) * kDay;
    // Times and kinds are drawn for the whole list first, going back 5 to 45 days and part of a
    // day at each step, and the rows are written in a second pass.
    std::vector<std::pair<qint64, int>> items;
    for (int n = 0; n < dynamics; ++n) {
        items.emplace_back(when,
                           static_cast<int>(r.below(static_cast<std::uint64_t>(ProjectWords::dynamicTitles().size()))));
        when -= r.between(5, 45) * kDay + r.between(0, 86399);
    }
    // The homes no dynamic has counted yet: licensed and sold of the project, added of each
    // building. Together the dynamics never count more homes than there are.
    int unlicensed = homesIn(buildings);
    // Licensed and sold homes are counted down separately from the same total, because a home is
    // first licensed and later sold.
    int unsold = unlicensed;
    std::vector<int> notAdded;
    for (size_t b = 0; b < buildings.size(); ++b)
        notAdded.push_back(homesIn(buildings, b));
    for (const auto& [time, kind] : items) {
        dynamic_.bind(1, static_cast<int64_t>(nextDynamicId_++));
        dynamic_.bind(2, static_cast<int64_t>(p.hid));
        // A building it names is one of the project's own.
        const std::uint64_t building = r.below(std::max<std::uint64_t>(buildings.size(), 1));
        // Drawn even for a dynamic that shows no number, so the draws after it do not depend on
        // the kind.
        const qint64 drawn = r.between(20, 300);
        // Points at the count this dynamic takes homes from, and stays null for a kind that counts
        // none.
        int* left = nullptr;
        switch (ProjectWords::homesCounted(kind)) {
        case ProjectWords::HomesCounted::Licensed: left = &unlicensed; break;
        case ProjectWords::HomesCounted::Sold: left = &unsold; break;
        case ProjectWords::HomesCounted::AddedToBuilding:
            left = buildings.empty() ? nullptr : &notAdded[building];
            break;
        case ProjectWords::HomesCounted::None: break;
        }
        // With every home counted already, the dynamic reports the works' progress instead.
        const int shown = left && *left == 0 ? ProjectWords::kProgressDynamic : kind;
        // Not every text has a number: replace rather than arg(), which warns about unused ones.
        QString title = ProjectWords::dynamicTitles()[shown];
        title.replace(QStringLiteral("%1"), name);
        // Without buildings the whole phrase for the building goes, as its number alone would
        // leave a broken title; otherwise only the placeholder is replaced.
        if (buildings.empty())
            title.replace(QStringLiteral("%2号楼"), QString());
        else
            title.replace(QStringLiteral("%2"), QString::number(buildings[building].number));
        int number = static_cast<int>(drawn);
        // The number shown comes off the homes left, so with 100 left and 80 reported, the next
        // dynamic of that kind has 20 to draw on. This relies on dynamicCount() returning no more
        // than is left.
        if (left && *left > 0) {
            number = ProjectWords::dynamicCount(drawn, *left);
            *left -= number;
        }
        QString content = ProjectWords::dynamicContents()[shown];
        content.replace(QStringLiteral("%1"), name).replace(QStringLiteral("%2"), QString::number(number));
        Sql::bind(dynamic_, 3, title);
        Sql::bind(dynamic_, 4, content);
        if (r.chance(70))
            Sql::bind(dynamic_, 5, PictureSeed::pathFor(PictureKind::Building, p.hid * 3 + kind));
        else
            dynamic_.bind(5);
        dynamic_.bind(6, static_cast<int64_t>(time));
        dynamic_.exec();
        dynamic_.reset();
    }

    if (p.htype != 1)
        return;
    const int comments = static_cast<int>(r.between(0, 12));
    for (int n = 0; n < comments; ++n) {
        comment_.bind(1, static_cast<int64_t>(p.hid));
        // The comment is about the project as a whole, so it names no unit type.
        comment_.bind(2);
        // The avatar is drawn before the name, so that the commenter can be given the surname
        // shown on the picture.
        const int avatar = static_cast<int>(r.between(1, PictureSeed::count(PictureKind::Avatar)));
        const ProjectWords::Commenter who =
            ProjectWords::commenter(p.city->name, PictureSeed::avatarSurname(avatar), r);
        Sql::bind(comment_, 3, who.name);
        Sql::bind(comment_, 4, who.hasAvatar ? PictureSeed::path(PictureKind::Avatar, avatar) : QString());
        Sql::bind(comment_, 5, r.pick(ProjectWords::comments()));
        Sql::bind(comment_, 6, r.pick(ProjectWords::devices()));
        comment_.bind(7, static_cast<int64_t>(epoch_ - r.between(1, 300) * kDay - r.between(0, 86399)));
        comment_.exec();
        comment_.reset();
    }
    // Leaves a quarter of the residential projects without any rating, so that this state occurs
    // in the sample as well.
    if (r.chance(25))
        return;
    const int raters = static_cast<int>(r.between(3, 30));
    // Each project has its own character: scores scatter around it.
    const int base = static_cast<int>(r.between(3, 4));
    for (int n = 0; n < raters; ++n) {
        // A base of 4 gives scores from 3 to 5 and a base of 3 gives 2 to 4. The clamp holds them
        // to the scale of 1 to 5 should the base or the scatter be widened.
        auto score = [&] { return static_cast<int>(std::clamp<qint64>(base + r.between(-1, 1), 1, 5)); };
        rating_.bind(1, static_cast<int64_t>(p.hid));
        // The total and the four single scores are drawn alike; the total is not the mean of the
        // others. The user is NULL, and SQLite treats NULLs as different, so many such rows pass
        // the unique key on hid and userid.
        for (int column = 2; column <= 6; ++column)
            rating_.bind(column, score());
        rating_.bind(7, static_cast<int64_t>(epoch_ - r.between(1, 300) * kDay));
        rating_.exec();
        rating_.reset();
    }
}

// Plans six trips in Chengdu, each with three or four stops and a few sign-ups. The projects must
// have been written already, as the stops refer to them.
void ProjectWriter::writeBusTrips(const std::vector<ProjectPlan>& plans, SeedRandom r)
{
    std::vector<const ProjectPlan*> candidates;
    for (const ProjectPlan& p : plans) {
        if (p.htype == 1 && !p.remaining && p.city->code == u"cd")
            candidates.push_back(&p);
    }
    // The loop that fills a trip up to three stops looks for projects not yet on it and would not
    // end with fewer than three candidates.
    if (candidates.size() < 4)
        return;
    SQLite::Statement trip(db_,
                           "INSERT INTO housebus_trips (castid, cityid, title, gathertime, maxnumber, feature, "
                           "favorable, phone, areaid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SQLite::Statement stop(db_, "INSERT INTO housebus_trip_projects (castid, hid, sortorder) VALUES (?, ?, ?)");
    SQLite::Statement signup(db_,
                             "INSERT INTO housebus_signups (castid, userid, name, tel, number, created_at) "
                             "VALUES (?, NULL, ?, ?, ?, ?)");
    for (int castid = 1; castid <= 6; ++castid) {
        const ProjectPlan* first = candidates[r.below(candidates.size())];
        std::vector<const ProjectPlan*> stops = {first};
        // Stops in the first project's district are taken in ranking order, up to four in all.
        // Only when they do not make three does the next loop draw from the other districts.
        for (const ProjectPlan* c : candidates) {
            if (stops.size() >= 4)
                break;
            if (c != first && c->district->areaid == first->district->areaid)
                stops.push_back(c);
        }
        while (stops.size() < 3) {
            const ProjectPlan* c = candidates[r.below(candidates.size())];
            if (std::find(stops.begin(), stops.end(), c) == stops.end())
                stops.push_back(c);
        }
        // Trip 1 leaves in 3 to 5 days, trip 2 in 6 to 8 and so on; the spans do not overlap, so
        // the trips are in date order.
        const QDate day = today_.addDays(castid * 3 + r.between(0, 2));
        trip.bind(1, castid);
        trip.bind(2, static_cast<int64_t>(first->city->areaid));
        Sql::bind(trip, 3,
                  QStringLiteral("%1看房团·%2精品楼盘专线")
                      .arg(day.toString(QStringLiteral("M月d日")), first->district->name));
        // The text has the day and the time, as timeColumns() declares for this column with
        // DayTimeText.
        Sql::bind(trip, 4, dayText(day) + QStringLiteral(" 09:00:00"));
        trip.bind(5, static_cast<int>(r.between(30, 50)));
        Sql::bind(trip, 6, r.pick(ProjectWords::busFeatures()));
        Sql::bind(trip, 7, r.pick(ProjectWords::busOffers()));
        Sql::bind(trip, 8, QStringLiteral("400-819-2345转8"));
        // The trip belongs to the district of its first stop, even when others had to be taken
        // from elsewhere.
        trip.bind(9, static_cast<int64_t>(first->district->areaid));
        trip.exec();
        trip.reset();
        int order = 0;
        for (const ProjectPlan* s : stops) {
            stop.bind(1, castid);
            stop.bind(2, static_cast<int64_t>(s->hid));
            stop.bind(3, ++order);
            stop.exec();
            stop.reset();
        }
        const int people = static_cast<int>(r.between(2, 8));
        for (int n = 0; n < people; ++n) {
            signup.bind(1, castid);
            Sql::bind(signup, 2, ProjectWords::personName(r));
            Sql::bind(signup, 3, ProjectWords::mobile(r));
            signup.bind(4, static_cast<int>(r.between(1, 3)));
            signup.bind(5, static_cast<int64_t>(epoch_ - r.between(1, 10) * kDay));
            signup.exec();
            signup.reset();
        }
    }
}

}  // namespace

// Can be run again on a database that has the tables, since each statement carries IF NOT EXISTS;
// an existing table keeps its old columns. The indexes of the rooms table are not made here but at
// the end of seed(), and favourites is created here without being filled by this module.
void ProjectSeed::createTables(SQLite::Database& db)
{
    // A check of one of a few values is written with OR, not IN: a list of three or more values
    // is looked up in a temporary table built for every row written.
    static const char* const statements[] = {
        "CREATE TABLE IF NOT EXISTS projects (hid INTEGER PRIMARY KEY, htype INTEGER NOT NULL CHECK (htype = 1 OR "
        "htype = 2 OR htype = 3), name TEXT NOT NULL, cityid INTEGER NOT NULL REFERENCES cities(areaid), areaid "
        "INTEGER NOT NULL "
        "REFERENCES districts(areaid), circleid INTEGER REFERENCES business_circles(id), address TEXT NOT NULL, "
        "lat REAL NOT NULL, lng REAL NOT NULL, averageprice_cents INTEGER, ispoop INTEGER NOT NULL, "
        "openingtime TEXT NOT NULL, submittime TEXT NOT NULL, listed_at TEXT NOT NULL, developer TEXT NOT NULL, "
        "propertycompany TEXT NOT NULL, phone TEXT NOT NULL, features TEXT NOT NULL, imgurl TEXT NOT NULL, "
        "traffic TEXT NOT NULL, allfund INTEGER, mortgage INTEGER, staging INTEGER, favorable TEXT, "
        "hasdwell INTEGER NOT NULL, hasshop INTEGER NOT NULL, hasoffice INTEGER NOT NULL, issandmap INTEGER NOT NULL, "
        "yesmarket INTEGER NOT NULL, tagtype INTEGER NOT NULL, dcrc INTEGER NOT NULL, video INTEGER NOT NULL, "
        "state INTEGER NOT NULL, ce INTEGER NOT NULL, hui INTEGER NOT NULL, qiang INTEGER NOT NULL, "
        "ranking INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS projects_list ON projects(cityid, htype, ispoop, ranking)",
        "CREATE INDEX IF NOT EXISTS projects_district ON projects(areaid, htype, ranking)",
        "CREATE TABLE IF NOT EXISTS project_facts (hid INTEGER PRIMARY KEY REFERENCES projects(hid), "
        "propertytype TEXT NOT NULL, btype TEXT NOT NULL, decorationstate TEXT NOT NULL, hnum INTEGER NOT NULL, "
        "volumerate TEXT NOT NULL, greenrate TEXT NOT NULL, parkingnum INTEGER NOT NULL, propertyage TEXT NOT NULL, "
        "targetproperty TEXT, elevatornum INTEGER NOT NULL, supporting TEXT NOT NULL, level TEXT, "
        "isdivisible INTEGER NOT NULL, floors INTEGER NOT NULL, propertycosts TEXT NOT NULL, prelicense TEXT NOT NULL, "
        "construction TEXT NOT NULL, completion TEXT NOT NULL, bayarea TEXT, shoptype TEXT, officetype TEXT, "
        "hospital TEXT NOT NULL, school TEXT NOT NULL, bus TEXT NOT NULL, subway TEXT NOT NULL, bank TEXT NOT NULL, "
        "supermarkets TEXT NOT NULL, description TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS project_tags (hid INTEGER NOT NULL REFERENCES projects(hid), tag TEXT NOT NULL, "
        "sortorder INTEGER NOT NULL, PRIMARY KEY (hid, tag)) WITHOUT ROWID",
        "CREATE INDEX IF NOT EXISTS project_tags_tag ON project_tags(tag, hid)",
        "CREATE TABLE IF NOT EXISTS project_prices (hid INTEGER NOT NULL REFERENCES projects(hid), month TEXT NOT "
        "NULL, "
        "price_cents INTEGER, PRIMARY KEY (hid, month)) WITHOUT ROWID",
        "CREATE TABLE IF NOT EXISTS project_pictures (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES "
        "projects(hid), groupname TEXT NOT NULL, path TEXT NOT NULL, sortorder INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS project_pictures_hid ON project_pictures(hid, sortorder)",
        "CREATE TABLE IF NOT EXISTS unit_types (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES projects(hid), "
        "name TEXT NOT NULL, tname TEXT NOT NULL, apartmenttype TEXT NOT NULL, rooms INTEGER NOT NULL, "
        "area REAL NOT NULL, giftarea REAL NOT NULL, roomsize REAL NOT NULL, totalprice_cents INTEGER, "
        "img TEXT NOT NULL, description TEXT NOT NULL, sortorder INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS unit_types_hid ON unit_types(hid, sortorder)",
        "CREATE TABLE IF NOT EXISTS buildings (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES projects(hid), "
        "name TEXT NOT NULL, floors INTEGER NOT NULL, sortorder INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS buildings_hid ON buildings(hid, sortorder)",
        "CREATE TABLE IF NOT EXISTS building_units (id INTEGER PRIMARY KEY, buildingid INTEGER NOT NULL REFERENCES "
        "buildings(id), name TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS building_units_building ON building_units(buildingid)",
        "CREATE TABLE IF NOT EXISTS rooms (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES projects(hid), "
        "buildingid INTEGER NOT NULL REFERENCES buildings(id), unitid INTEGER NOT NULL REFERENCES building_units(id), "
        "unittypeid INTEGER NOT NULL REFERENCES unit_types(id), floor INTEGER NOT NULL, position INTEGER NOT NULL, "
        "number TEXT NOT NULL, area REAL NOT NULL, totalprice_cents INTEGER, sold INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS project_dynamics (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES "
        "projects(hid), title TEXT NOT NULL, content TEXT NOT NULL, img TEXT, publishtime INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS project_dynamics_hid ON project_dynamics(hid, publishtime)",
        "CREATE TABLE IF NOT EXISTS project_comments (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES "
        "projects(hid), unittypeid INTEGER REFERENCES unit_types(id), userid INTEGER REFERENCES users(userid), "
        "username TEXT NOT NULL, headimg TEXT NOT NULL, content TEXT NOT NULL, equipment TEXT NOT NULL, "
        "publishtime INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS project_comments_hid ON project_comments(hid, unittypeid, publishtime)",
        "CREATE TABLE IF NOT EXISTS project_ratings (id INTEGER PRIMARY KEY, hid INTEGER NOT NULL REFERENCES "
        "projects(hid), userid INTEGER REFERENCES users(userid), total INTEGER NOT NULL, planning INTEGER NOT NULL, "
        "mating INTEGER NOT NULL, traffic INTEGER NOT NULL, environment INTEGER NOT NULL, rated_at INTEGER NOT NULL, "
        "UNIQUE (hid, userid))",
        "CREATE TABLE IF NOT EXISTS favourites (userid INTEGER NOT NULL REFERENCES users(userid), type INTEGER NOT "
        "NULL "
        "CHECK (type = 1 OR type = 2 OR type = 3), targetid INTEGER NOT NULL, hid INTEGER NOT NULL REFERENCES "
        "projects(hid), "
        "created_at REAL NOT NULL, PRIMARY KEY (userid, type, targetid))",
        "CREATE TABLE IF NOT EXISTS housebus_trips (castid INTEGER PRIMARY KEY, cityid INTEGER NOT NULL REFERENCES "
        "cities(areaid), title TEXT NOT NULL, gathertime TEXT NOT NULL, maxnumber INTEGER NOT NULL, feature TEXT NOT "
        "NULL, favorable TEXT NOT NULL, phone TEXT NOT NULL, areaid INTEGER NOT NULL REFERENCES districts(areaid))",
        "CREATE TABLE IF NOT EXISTS housebus_trip_projects (castid INTEGER NOT NULL REFERENCES housebus_trips(castid), "
        "hid INTEGER NOT NULL REFERENCES projects(hid), sortorder INTEGER NOT NULL, PRIMARY KEY (castid, hid))",
        "CREATE TABLE IF NOT EXISTS housebus_signups (id INTEGER PRIMARY KEY, castid INTEGER REFERENCES "
        "housebus_trips(castid), userid INTEGER REFERENCES users(userid), name TEXT NOT NULL, tel TEXT NOT NULL, "
        "number INTEGER NOT NULL, address TEXT, created_at INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS housebus_signups_trip ON housebus_signups(castid, tel)",
    };
    for (const char* statement : statements)
        db.exec(statement);
}

// Needs the tables of cities, districts, geo points and business circles filled, as the plan is
// built from them. The inserts are plain ones with fixed ids, so a second run over the same data
// fails on the existing keys.
void ProjectSeed::seed(SeedContext& context) const
{
    createTables(context.db);
    // Must outlive the plans and the writer, as each plan points into this vector.
    const std::vector<City> cities = loadCities(context.db);
    const std::vector<ProjectPlan> plans = plan(cities, context.random.derive(QStringLiteral("plan")));
    ProjectWriter writer(context.db, context.epoch);
    for (const ProjectPlan& p : plans)
        writer.write(p, context.random.derive(QStringLiteral("project %1").arg(p.hid)));
    // Writes the last, incomplete batch of rooms. Without it up to 63 rooms would be missing from
    // the table.
    writer.finish();
    writer.writeBusTrips(plans, context.random.derive(QStringLiteral("bus")));
    // The rooms' indexes once their rows are in: sorting a hundred thousand rows once costs far less
    // than keeping three indexes in order row by row.
    for (const char* statement :
         {"CREATE INDEX IF NOT EXISTS rooms_project ON rooms(hid, unittypeid, buildingid, unitid)",
          "CREATE INDEX IF NOT EXISTS rooms_unit ON rooms(unitid, floor)",
          "CREATE INDEX IF NOT EXISTS rooms_type ON rooms(unittypeid, sold)"})
        context.db.exec(statement);
}

// Names the columns counted from the epoch together with the form each is stored in. A form must
// match what the writer puts there, such as the year and month alone for prices, and a new column
// with such a time has to be added here.
std::vector<TimeColumn> ProjectSeed::timeColumns() const
{
    // Named in words, this stays as seeded: the day in a bus trip's title ("12月11日看房团"). Delivery, construction
    // and completion are counted in months from the opening day, so at a month's end a moved one can stand a few days
    // from the day a later seed counts (Jan 31 and one month: Feb 28).
    return {
        {"projects", "openingtime", TimeForm::DayText},         {"projects", "submittime", TimeForm::DayText},
        {"projects", "listed_at", TimeForm::DayText},           {"project_facts", "construction", TimeForm::DayText},
        {"project_facts", "completion", TimeForm::DayText},     {"project_prices", "month", TimeForm::MonthText},
        {"project_comments", "publishtime", TimeForm::Seconds}, {"project_ratings", "rated_at", TimeForm::Seconds},
        {"project_dynamics", "publishtime", TimeForm::Seconds}, {"housebus_trips", "gathertime", TimeForm::DayTimeText},
        {"housebus_signups", "created_at", TimeForm::Seconds},
    };
}

}  // namespace quvan::server

/*
 * Creates the two map tables, geo_provinces and geo_points, and copies the constant arrays below
 * into them. The tables come first, since the inserts are prepared against them. Rows are keyed by
 * area id and written with INSERT OR REPLACE, so running the seed again over existing tables
 * refreshes the rows and adds no duplicates. Nothing here uses context.random or context.epoch:
 * the rows are the same on every run, and the draws of other modules are not affected.
 */
#include "GeoSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace quvan::server {

namespace {

// Each point below shares the first two digits of its id with one of these provinces, as 510104
// does with 510000. A point in a new province needs a province entry too, to keep that true.
struct Province {
    int areaid;
    const char* name;
};

// Cities and districts share this one type and one table. In the list below an id ending in 00 is
// a city, as 510100, and the ids after it up to the next blank line are its districts, as 510104.
struct Point {
    int areaid;  // a city's or a district's, as the city seed numbers them
    // Latitude comes before longitude here, in the table and in the insert. Swapping the two would
    // still compile and store, since both are plain doubles.
    double lat;
    double lng;
    const char* street;  // nullptr: none known
};

// Municipalities are their own province, named with "市" as the platform's geocoder names them.
const Province kProvinces[] = {
    {510000, "四川省"}, {110000, "北京市"}, {310000, "上海市"}, {440000, "广东省"}, {500000, "重庆市"},
    {330000, "浙江省"}, {420000, "湖北省"}, {610000, "陕西省"}, {320000, "江苏省"},
};

// Centres in degrees, good to a few hundred metres: enough to tell a city and its districts apart.
// clang-format off
const Point kPoints[] = {
    {510100, 30.6570, 104.0660, nullptr},
    {510104, 30.6561, 104.0832, "红星路"},   {510105, 30.6740, 104.0623, "人民中路"},
    {510106, 30.6915, 104.0521, "人民北路"}, {510107, 30.6421, 104.0431, "人民南路"},
    {510108, 30.6600, 104.1015, "建设路"},   {510112, 30.5567, 104.2746, "驿都大道"},
    {510113, 30.8786, 104.2510, nullptr},    {510114, 30.8233, 104.1588, "新都大道"},
    {510115, 30.6820, 103.8562, "光华大道"}, {510116, 30.5745, 103.9233, nullptr},
    {510117, 30.7951, 103.8875, nullptr},

    {110100, 39.9042, 116.4074, nullptr},
    {110101, 39.9288, 116.4160, "王府井大街"}, {110102, 39.9123, 116.3659, nullptr},
    {110105, 39.9215, 116.4431, "建国路"},     {110106, 39.8585, 116.2867, nullptr},
    {110107, 39.9056, 116.2229, nullptr},      {110108, 39.9593, 116.2981, "中关村大街"},
    {110112, 39.9093, 116.6564, nullptr},      {110114, 40.2207, 116.2312, nullptr},
    {110115, 39.7267, 116.3413, nullptr},

    {310100, 31.2304, 121.4737, nullptr},
    {310101, 31.2317, 121.4847, "南京东路"}, {310104, 31.1884, 121.4365, "衡山路"},
    {310105, 31.2204, 121.4242, nullptr},    {310106, 31.2290, 121.4480, "南京西路"},
    {310107, 31.2496, 121.3970, nullptr},    {310109, 31.2646, 121.5053, nullptr},
    {310110, 31.2595, 121.5260, nullptr},    {310112, 31.1128, 121.3815, nullptr},
    {310113, 31.4051, 121.4895, nullptr},    {310115, 31.2215, 121.5447, "世纪大道"},

    {440100, 23.1291, 113.2644, nullptr},
    {440103, 23.1259, 113.2442, nullptr}, {440104, 23.1290, 113.2668, "北京路"},
    {440105, 23.0835, 113.3172, nullptr}, {440106, 23.1246, 113.3612, "天河路"},
    {440111, 23.1575, 113.2730, nullptr}, {440112, 23.1060, 113.4596, nullptr},
    {440113, 22.9378, 113.3841, nullptr}, {440114, 23.4037, 113.2204, nullptr},

    {440300, 22.5431, 114.0579, nullptr},
    {440303, 22.5484, 114.1315, nullptr}, {440304, 22.5410, 114.0550, "深南大道"},
    {440305, 22.5330, 113.9304, nullptr}, {440306, 22.5550, 113.8830, nullptr},
    {440307, 22.7210, 114.2468, nullptr}, {440308, 22.5570, 114.2364, nullptr},
    {440309, 22.6968, 114.0447, nullptr},

    {500100, 29.5630, 106.5516, nullptr},
    {500103, 29.5567, 106.5690, nullptr}, {500105, 29.6066, 106.5742, nullptr},
    {500106, 29.5411, 106.4568, nullptr}, {500107, 29.5020, 106.5108, nullptr},
    {500108, 29.5231, 106.5634, nullptr}, {500109, 29.8256, 106.3966, nullptr},
    {500112, 29.7182, 106.6311, nullptr}, {500113, 29.4025, 106.5404, nullptr},

    {330100, 30.2741, 120.1551, nullptr},
    {330102, 30.2425, 120.1693, nullptr}, {330105, 30.3197, 120.1421, nullptr},
    {330106, 30.2592, 120.1300, nullptr}, {330108, 30.2084, 120.2119, nullptr},
    {330109, 30.1836, 120.2649, nullptr}, {330110, 30.4190, 120.2995, nullptr},

    {420100, 30.5928, 114.3055, nullptr},
    {420102, 30.6000, 114.3096, nullptr}, {420103, 30.6014, 114.2708, nullptr},
    {420104, 30.5823, 114.2146, nullptr}, {420105, 30.5542, 114.2189, nullptr},
    {420106, 30.5539, 114.3161, nullptr}, {420107, 30.6397, 114.3850, nullptr},
    {420111, 30.5000, 114.3436, nullptr},

    {610100, 34.3416, 108.9398, nullptr},
    {610102, 34.2669, 108.9606, nullptr}, {610103, 34.2304, 108.9341, nullptr},
    {610104, 34.2650, 108.9440, nullptr}, {610111, 34.2727, 109.0644, nullptr},
    {610112, 34.2926, 108.9469, nullptr}, {610113, 34.2140, 108.9481, nullptr},
    {610116, 34.1575, 108.9070, nullptr},

    {320100, 32.0603, 118.7969, nullptr},
    {320102, 32.0486, 118.7979, nullptr}, {320104, 32.0339, 118.7946, nullptr},
    {320105, 32.0034, 118.7316, nullptr}, {320106, 32.0663, 118.7698, nullptr},
    {320113, 32.0961, 118.9093, nullptr}, {320114, 31.9921, 118.7792, nullptr},
    {320115, 31.9527, 118.8400, nullptr},

    {510700, 31.4675, 104.6796, nullptr},
    {510703, 31.4555, 104.7569, nullptr}, {510704, 31.4732, 104.7662, nullptr},
    {510705, 31.5347, 104.5673, nullptr},

    {510600, 31.1270, 104.3979, nullptr},
    {510603, 31.1426, 104.4169, nullptr}, {510604, 31.3172, 104.5103, nullptr},

    {511100, 29.5521, 103.7656, nullptr},
    {511102, 29.5551, 103.7613, nullptr}, {511111, 29.4128, 103.5494, nullptr},
    {511112, 29.4065, 103.8218, nullptr},
};
// clang-format on

}  // namespace

// Existing tables are kept as they are by IF NOT EXISTS, so a changed column list here does not
// reach a database that already has them. Rows whose id has been taken out of the arrays also stay
// in such a database, as nothing is deleted.
void GeoSeed::seed(SeedContext& context) const
{
    // The tables are this module's own, made here so that a data folder from before the map
    // service gets them together with their rows.
    context.db.exec("CREATE TABLE IF NOT EXISTS geo_provinces (areaid INTEGER PRIMARY KEY, name TEXT NOT NULL)");
    // Only street may be NULL; a point without both coordinates is rejected.
    context.db.exec("CREATE TABLE IF NOT EXISTS geo_points (areaid INTEGER PRIMARY KEY, lat REAL NOT NULL, "
                    "lng REAL NOT NULL, street TEXT)");

    // SQLite compiles the statement here and would fail on a missing table, so this has to follow
    // the CREATE statements.
    SQLite::Statement province(context.db, "INSERT OR REPLACE INTO geo_provinces (areaid, name) VALUES (?, ?)");
    for (const Province& p : kProvinces) {
        province.bind(1, p.areaid);
        province.bind(2, p.name);
        province.exec();
        province.reset();
    }
    SQLite::Statement point(context.db,
                            "INSERT OR REPLACE INTO geo_points (areaid, lat, lng, street) VALUES (?, ?, ?, ?)");
    // An id listed twice raises no error: the later entry replaces the earlier one.
    for (const Point& p : kPoints) {
        point.bind(1, p.areaid);
        point.bind(2, p.lat);
        point.bind(3, p.lng);
        // The else branch binds NULL explicitly because reset() keeps the old values. Without it
        // 510113, which has no street, would be stored with 驿都大道 from 510112 just before it.
        if (p.street)
            point.bind(4, p.street);
        else
            point.bind(4);
        point.exec();
        // Needed before the next row can be bound.
        point.reset();
    }
}

std::vector<TimeColumn> GeoSeed::timeColumns() const
{
    // Neither table holds a time, so there is no column to name.
    return {};
}

}  // namespace quvan::server

// The project seed and the project, room, comment, favourite, search and bus endpoints: the
// seeded data holds together, the same seed gives the same data, and what the server refuses.
#include "ServerTestSupport.h"

#include "server/data/CitySeed.h"
#include "server/data/FloorPlans.h"
#include "server/data/GeoSeed.h"
#include "server/data/PictureSeed.h"
#include "server/data/ProjectSeed.h"
#include "server/data/ProjectWords.h"
#include "server/data/Schema.h"
#include "server/data/Seeder.h"
#include "server/data/UserSeed.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QElapsedTimer>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <utility>

using kit::Value;
using namespace servertest;
using namespace servertest::route;
using namespace quvan::server;

namespace {

// A database seeded in this process with the modules the projects stand on; the time it took to
// seed the projects goes to `projectMs`.
std::unique_ptr<SQLite::Database> seededProjects(std::uint64_t seed, qint64* projectMs = nullptr)
{
    // An in-memory database belongs to its connection, so each call gets a fresh, separate one
    // that disappears with the returned pointer.
    auto db = std::make_unique<SQLite::Database>(":memory:", SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    // SQLite leaves foreign keys unchecked unless a connection asks for them. Switched on before
    // any row goes in, this makes seeding fail when a row refers to one that does not exist.
    db->exec("PRAGMA foreign_keys = ON");
    Schema::apply(*db);
    // The cities, points and users go in first because the projects refer to them. They have a
    // seeder of their own, with the same seed and epoch, so that the timer below covers the
    // projects alone.
    Seeder ground(seed);
    ground.add(std::make_unique<CitySeed>());
    ground.add(std::make_unique<GeoSeed>());
    ground.add(std::make_unique<UserSeed>());
    ground.run(*db, kSeedEpoch);
    Seeder projects(seed);
    projects.add(std::make_unique<ProjectSeed>());
    QElapsedTimer timer;
    timer.start();
    projects.run(*db, kSeedEpoch);
    // Callers that do not care about the time leave the pointer null.
    if (projectMs)
        *projectMs = timer.elapsed();
    return db;
}

SQLite::Database& projectData()
{
    // Seeded on first use and then shared by the tests that read it, since seeding is the slow
    // part. Treat it as read-only: a test that changed rows would disturb the others and the
    // comparison in SameSeedSameData.
    static const std::unique_ptr<SQLite::Database> db = [] {
        qint64 ms = 0;
        auto seededDb = seededProjects(Seeder::kDefaultSeed, &ms);
        std::printf("[ seed     ] projects seeded in %lld ms\n", static_cast<long long>(ms));
        return seededDb;
    }();
    return *db;
}

}  // namespace

TEST(ProjectSeed, ProjectsOfEveryServedCity)
{
    SQLite::Database& db = projectData();
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM projects WHERE cityid = 510100 AND htype = 1"),
              ProjectSeed::kChengduResidential);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM projects WHERE cityid = 510100 AND htype = 2"),
              ProjectSeed::kChengduShops);
    EXPECT_EQ(scalar(db, "SELECT count(*) FROM projects WHERE cityid = 510100 AND htype = 3"),
              ProjectSeed::kChengduOffices);
    // Every other city with a site has pages of residential projects, and shops and offices.
    const struct {
        int htype;
        int count;
    } others[] = {{1, ProjectSeed::kResidentialPerOtherCity},
                  {2, ProjectSeed::kShopsPerOtherCity},
                  {3, ProjectSeed::kOfficesPerOtherCity}};
    for (const auto& kind : others) {
        // The query counts the cities whose number of projects differs from the expected one, so 0
        // means that all of them agree. Starting from cities rather than projects matters: a city
        // with no projects at all has a count of 0, differs, and is caught, whereas grouping the
        // projects by city would never mention it.
        SQLite::Statement s(db,
                            "SELECT count(*) FROM cities c WHERE c.websitecode IS NOT NULL AND c.areaid <> 510100 "
                            "AND (SELECT count(*) FROM projects p WHERE p.cityid = c.areaid AND p.htype = ?) <> ?");
        s.bind(1, kind.htype);
        s.bind(2, kind.count);
        s.executeStep();
        EXPECT_EQ(s.getColumn(0).getInt(), 0) << kind.htype;
    }
    EXPECT_GT(ProjectSeed::kResidentialPerOtherCity, 20);
    // The reverse of the check above: a city without a site code has no projects, as no request
    // could ask for them by code.
    EXPECT_EQ(
        scalar(db, "SELECT count(*) FROM projects p JOIN cities c ON c.areaid = p.cityid WHERE c.websitecode IS NULL"),
        0);
    // Every Chengdu district has projects, and every price band and feature tag several pages of them.
    EXPECT_EQ(scalar(db,
                     "SELECT count(*) FROM districts d WHERE d.cityid = 510100 AND NOT EXISTS (SELECT 1 FROM "
                     "projects p WHERE p.areaid = d.areaid)"),
              0);
    // A band includes its low end and excludes its high one, so a price on the border belongs to
    // one band. The bands are in whole units and the column in hundredths: a low end of 8000 is
    // compared as 800000. The test for more than 0 keeps projects without a price out of a band
    // that starts at 0.
    for (const ProjectSeed::PriceBand& band : ProjectSeed::kPriceBands) {
        SQLite::Statement s(
            db,
            "SELECT count(*) FROM projects WHERE cityid = 510100 AND htype = 1 AND "
            "averageprice_cents > 0 AND averageprice_cents >= ? * 100 AND averageprice_cents < ? * 100");
        s.bind(1, band.low);
        s.bind(2, band.high);
        s.executeStep();
        EXPECT_GT(s.getColumn(0).getInt(), 10) << band.low;
    }
    // The argument 1 is the htype of residential projects, the same value the query filters by.
    for (const QString& tag : ProjectSeed::featureTags(1)) {
        SQLite::Statement s(db,
                            "SELECT count(*) FROM project_tags t JOIN projects p ON p.hid = t.hid WHERE "
                            "p.cityid = 510100 AND p.htype = 1 AND t.tag = ?");
        s.bind(1, tag.toStdString());
        s.executeStep();
        EXPECT_GT(s.getColumn(0).getInt(), 10) << tag.toStdString();
    }
    EXPECT_GT(scalar(db, "SELECT count(*) FROM projects WHERE cityid = 510100 AND htype = 1 AND ispoop = 1"), 20);
}

TEST(ProjectSeed, EveryProjectHoldsTogether)
{
    SQLite::Database& db = projectData();
    // Each query counts the rows that break a rule; none may.
    struct Rule {
        // Names the breach, not the rule, because it is printed when offending rows turn up.
        const char* what;
        // Must yield one row with one number, the count of offenders. A new rule has to be phrased
        // that way round, or a seed that keeps it would fail.
        const char* query;
    };
    // Two rules need care. A room id is unitid * 1000 + floor * 10 + position, so floor 8,
    // position 1 of unit 1001011 is 1001011081; a position above 9 would run into the next floor's
    // ids. And a dynamic's title must have a non-digit right before the building's name: otherwise
    // a title about 11号楼 would pass for a project that only has building 1.
    const Rule rules[] = {
        {"a project without unit types",
         "SELECT count(*) FROM projects p WHERE NOT EXISTS (SELECT 1 FROM unit_types t WHERE t.hid = p.hid)"},
        {"a project without buildings",
         "SELECT count(*) FROM projects p WHERE NOT EXISTS (SELECT 1 FROM buildings b WHERE b.hid = p.hid)"},
        {"a project without facts",
         "SELECT count(*) FROM projects p WHERE NOT EXISTS (SELECT 1 FROM project_facts f WHERE f.hid = p.hid)"},
        {"a project missing a picture group",
         "SELECT count(*) FROM projects p, (SELECT '效果图' g UNION SELECT '实景图' UNION SELECT '交通图') g WHERE "
         "NOT EXISTS (SELECT 1 FROM project_pictures x WHERE x.hid = p.hid AND x.groupname = g.g)"},
        {"a main picture that is not a building picture",
         "SELECT count(*) FROM projects WHERE imgurl NOT LIKE '/upload/house/%.jpg'"},
        {"a price history that is not 24 months",
         "SELECT count(*) FROM projects p WHERE (SELECT count(*) FROM project_prices x WHERE x.hid = p.hid) <> 24"},
        {"a price history not ending at the average price",
         "SELECT count(*) FROM projects p WHERE (SELECT price_cents FROM project_prices x WHERE x.hid = p.hid ORDER BY "
         "month DESC LIMIT 1) <> p.averageprice_cents"},
        {"features that are not the tags",
         "SELECT count(*) FROM projects p WHERE p.features <> (SELECT group_concat(tag, ' ') FROM (SELECT tag FROM "
         "project_tags t WHERE t.hid = p.hid ORDER BY sortorder))"},
        {"a business circle of another district",
         "SELECT count(*) FROM projects p JOIN business_circles b ON b.id = p.circleid WHERE b.areaid <> p.areaid"},
        {"a district of another city",
         "SELECT count(*) FROM projects p JOIN districts d ON d.areaid = p.areaid WHERE d.cityid <> p.cityid"},
        {"a unit type without rooms",
         "SELECT count(*) FROM unit_types t WHERE NOT EXISTS (SELECT 1 FROM rooms r WHERE r.unittypeid = t.id)"},
        {"a building without units",
         "SELECT count(*) FROM buildings b WHERE NOT EXISTS (SELECT 1 FROM building_units u WHERE u.buildingid = "
         "b.id)"},
        {"a unit without rooms",
         "SELECT count(*) FROM building_units u WHERE NOT EXISTS (SELECT 1 FROM rooms r WHERE r.unitid = u.id)"},
        {"a room of another project's building, unit or unit type",
         "SELECT count(*) FROM rooms r JOIN buildings b ON b.id = r.buildingid JOIN building_units u ON u.id = "
         "r.unitid "
         "JOIN unit_types t ON t.id = r.unittypeid WHERE b.hid <> r.hid OR t.hid <> r.hid OR u.buildingid <> b.id"},
        {"a room above its building",
         "SELECT count(*) FROM rooms r JOIN buildings b ON b.id = r.buildingid WHERE r.floor > b.floors OR r.floor < "
         "1"},
        {"a room id off its scheme", "SELECT count(*) FROM rooms WHERE id <> unitid * 1000 + floor * 10 + position"},
        {"remaining units without a room for sale",
         "SELECT count(*) FROM projects p WHERE p.ispoop = 1 AND NOT EXISTS (SELECT 1 FROM rooms r WHERE r.hid = p.hid "
         "AND r.sold = 0)"},
        {"a project not yet open with sold rooms",
         "SELECT count(*) FROM projects p WHERE p.state = 2 AND EXISTS (SELECT 1 FROM rooms r WHERE r.hid = p.hid AND "
         "r.sold = 1)"},
        {"a commercial project listed as remaining units",
         "SELECT count(*) FROM projects WHERE htype <> 1 AND ispoop <> 0"},
        {"a dynamic naming a building its project does not have",
         "SELECT count(*) FROM project_dynamics d WHERE d.title GLOB '*号楼*' AND NOT EXISTS (SELECT 1 FROM buildings "
         "b "
         "WHERE b.hid = d.hid AND d.title GLOB '*[^0-9]' || b.name || '号楼*')"},
        {"an article naming a building its project does not have",
         "SELECT count(*) FROM news n JOIN projects p ON p.cityid = n.cityid AND n.title GLOB p.name || '[0-9]*号楼*' "
         "WHERE NOT EXISTS (SELECT 1 FROM buildings b WHERE b.hid = p.hid AND n.title GLOB p.name || b.name || "
         "'号楼*')"},
        {"a project without one of the three payment plans",
         "SELECT count(*) FROM projects WHERE allfund IS NULL OR mortgage IS NULL OR staging IS NULL"},
        {"a room price off its unit type's area",
         "SELECT count(*) FROM rooms r JOIN projects p ON p.hid = r.hid WHERE p.averageprice_cents > 0 AND "
         "abs(r.totalprice_cents - r.area * p.averageprice_cents) > r.area * p.averageprice_cents * 0.07"},
    };
    // The price rule allows a room 7 percent either way: 90 square metres at an average of 1000000
    // cents come to 90000000, so 83700000 to 96300000 passes. Projects with an average price of 0
    // are left out of it. The picture rule asks for three groups and not for 样板间, which a project
    // may lack.
    for (const Rule& rule : rules)
        EXPECT_EQ(scalar(db, rule.query), 0) << rule.what;

    // A commenter's picture shows the surname the commenter's name has.
    SQLite::Statement comments(db,
                               "SELECT username, headimg FROM project_comments WHERE headimg LIKE '/upload/avatar/%'");
    // Counts the comments looked at, because the loop would pass without checking anything if no
    // comment had an avatar from the seed.
    int pictured = 0;
    while (comments.executeStep()) {
        const QString name = QString::fromStdString(comments.getColumn(0).getString());
        const QString path = QString::fromStdString(comments.getColumn(1).getString());
        // The avatar's number is the bare file name, "/upload/avatar/7.jpg" giving 7, and that
        // number leads back to the surname drawn on it.
        const int number = path.section(u'/', -1).section(u'.', 0, 0).toInt();
        EXPECT_TRUE(name.contains(PictureSeed::avatarSurname(number)))
            << name.toStdString() << " " << path.toStdString();
        ++pictured;
    }
    EXPECT_GT(pictured, 0);

    // Inside its district: nearer its own district's centre than any other district's of the city.
    struct Centre {
        qint64 areaid;
        qint64 cityid;
        double lat;
        double lng;
    };
    // Filled completely before the projects are read. The search below keeps pointers into this
    // vector, and a later push_back could move its elements.
    std::vector<Centre> centres;
    SQLite::Statement c(
        db, "SELECT d.areaid, d.cityid, g.lat, g.lng FROM districts d JOIN geo_points g ON g.areaid = d.areaid");
    while (c.executeStep())
        centres.push_back({c.getColumn(0).getInt64(), c.getColumn(1).getInt64(), c.getColumn(2).getDouble(),
                           c.getColumn(3).getDouble()});
    // A flat approximation, good enough within a city: a degree of latitude is about 110.57 km,
    // and a degree of longitude 111.32 km at the equator, shrinking with the cosine of the
    // latitude. At 30 degrees north, 0.01 degrees of longitude come to 0.01 * 111.32 * 0.866,
    // about 0.96 km.
    auto km = [](double lat1, double lng1, double lat2, double lng2) {
        const double dy = (lat1 - lat2) * 110.57;
        const double dx = (lng1 - lng2) * 111.32 * std::cos((lat1 + lat2) / 2 * 3.14159265358979 / 180);
        return std::sqrt(dx * dx + dy * dy);
    };
    SQLite::Statement p(db, "SELECT hid, cityid, areaid, lat, lng FROM projects");
    int checked = 0;
    while (p.executeStep()) {
        const double lat = p.getColumn(3).getDouble();
        const double lng = p.getColumn(4).getDouble();
        const Centre* nearest = nullptr;
        for (const Centre& centre : centres) {
            // Only centres in the project's own city compete, so a close district across the city
            // border does not count. The null test comes before the comparison because nearest is
            // not set until the first centre of that city.
            if (centre.cityid == p.getColumn(1).getInt64() &&
                (!nearest || km(lat, lng, centre.lat, centre.lng) < km(lat, lng, nearest->lat, nearest->lng)))
                nearest = &centre;
        }
        // Must stop the test here, as the next lines read through the pointer. It fails when no
        // district of the project's city has a point in geo_points.
        ASSERT_NE(nearest, nullptr);
        EXPECT_EQ(nearest->areaid, p.getColumn(2).getInt64()) << "project " << p.getColumn(0).getInt64();
        // Being nearest is not enough: in a city with a single district any position at all would
        // be nearest to it, so the distance is limited too.
        EXPECT_LT(km(lat, lng, nearest->lat, nearest->lng), 3.0) << "project " << p.getColumn(0).getInt64();
        ++checked;
    }
    // The number of projects visited is compared with the table, so a loop that ended early or
    // never ran cannot pass.
    EXPECT_EQ(checked, scalar(db, "SELECT count(*) FROM projects"));
}

// A unit type's floor-plan picture states the unit type's own layout and area: the seed takes
// both from the plan it shows, and each plan draws the rooms its layout names.
TEST(ProjectSeed, EveryUnitTypeShowsThePlanOfItsOwnLayoutAndArea)
{
    SQLite::Database& db = projectData();
    SQLite::Statement types(db,
                            "SELECT t.id, t.img, t.apartmenttype, t.rooms, t.area, p.htype FROM unit_types t "
                            "JOIN projects p ON p.hid = t.hid");
    int checked = 0;
    // Collects the distinct plan numbers, to show further down that the seed draws on most of the
    // plans and does not repeat a few.
    QSet<int> shown;
    while (types.executeStep()) {
        const QString img = QString::fromUtf8(types.getColumn(1).getText());
        // Adds the unit type and its picture to any failure in this pass of the loop, so the
        // expectations below need no message of their own.
        SCOPED_TRACE(QStringLiteral("unit type %1, %2").arg(types.getColumn(0).getInt64()).arg(img).toStdString());
        // The number is cut out of this address next, which only makes sense when the address has
        // this shape.
        ASSERT_TRUE(img.startsWith(QStringLiteral("/upload/housetype/")) && img.endsWith(QStringLiteral(".jpg")));
        const int number = img.section(u'/', -1).section(u'.', 0, 0).toInt();
        const FloorPlan* plan = FloorPlans::numbered(number);
        ASSERT_TRUE(plan);
        EXPECT_EQ(plan->layout, QString::fromUtf8(types.getColumn(2).getText()));
        // Comparing doubles exactly is right here: the area is copied from the plan, not
        // calculated, and SQLite keeps a double without loss. A seed that rounded or adjusted it
        // would fail.
        EXPECT_EQ(plan->area, types.getColumn(4).getDouble());
        EXPECT_EQ(plan->htype, types.getColumn(5).getInt());
        // A plan's room count has meaning for homes only. For shops and offices the plan itself
        // must say 0, and the unit type's own column is not looked at.
        EXPECT_EQ(plan->rooms, plan->htype == 1 ? types.getColumn(3).getInt() : 0);
        EXPECT_TRUE(plan->title().startsWith(plan->layout + QStringLiteral("  ")));
        // QString::number drops a needless fraction, so an area of 89 must end the title as 约89㎡
        // and one of 89.5 as 约89.5㎡.
        EXPECT_TRUE(plan->title().endsWith(QStringLiteral("约%1㎡").arg(QString::number(plan->area))));
        shown.insert(number);
        ++checked;
    }
    EXPECT_EQ(checked, scalar(db, "SELECT count(*) FROM unit_types"));
    // More than three quarters of the plans must appear. The multiplication comes first to keep
    // the integer division exact enough: for 24 plans, 24 * 3 / 4 is 18, so 19 would have to be
    // shown.
    EXPECT_GT(shown.size(), static_cast<int>(FloorPlans::all().size()) * 3 / 4) << "the plans are all in use";
    EXPECT_GT(scalar(db, "SELECT count(DISTINCT area) FROM unit_types"), 40);

    // Every plan draws what its layout says: bedrooms and studies, halls, bathrooms.
    EXPECT_EQ(PictureSeed::count(PictureKind::FloorPlan), static_cast<int>(FloorPlans::all().size()));
    struct Home {
        int rooms;
        const char16_t* layout;
        int halls;
        int bathrooms;
    };
    // The numbers repeat what the layout says in words: 三室两厅两卫 is three rooms, two halls and two
    // bathrooms. Keep both in step when changing a row, since the text is compared with the plan's
    // layout and the numbers with its drawn parts.
    const Home homes[] = {{1, u"一室一厅一卫", 1, 1},
                          {2, u"两室一厅一卫", 1, 1},
                          {3, u"三室两厅两卫", 2, 2},
                          {4, u"四室两厅三卫", 2, 3},
                          {5, u"五室两厅三卫", 2, 3}};
    for (const Home& home : homes) {
        const auto plans = FloorPlans::ofHome(home.rooms);
        ASSERT_EQ(static_cast<int>(plans.size()), FloorPlans::kPerHomeSize) << home.rooms;
        for (const FloorPlan* plan : plans) {
            EXPECT_EQ(plan->layout, QString::fromUtf16(home.layout));
            int bedrooms = 0;
            int halls = 0;
            int bathrooms = 0;
            for (const FloorPlanRoom& room : plan->parts()) {
                // Any name with 卧 in it counts as a bedroom, and a study counts as one of the
                // layout's rooms, so a plan for 三室 may draw two bedrooms and a study.
                bedrooms += room.name.contains(u'卧') || room.name == u"书房" ? 1 : 0;
                // The dining room is the second hall: 两厅 means that a living room and a dining
                // room are both drawn.
                halls += room.name == u"客厅" || room.name == u"餐厅" ? 1 : 0;
                bathrooms += room.name == u"卫生间" ? 1 : 0;
            }
            EXPECT_EQ(bedrooms, home.rooms) << plan->number;
            EXPECT_EQ(halls, home.halls) << plan->number;
            EXPECT_EQ(bathrooms, home.bathrooms) << plan->number;
        }
    }
    // Commercial plans are looked up by htype and layout, not by a number of rooms; 2 is shops and
    // 3 is offices. Their titles are checked whole, where for homes only the start and the end
    // are.
    for (const auto& [htype, layouts] :
         {std::pair{2, ProjectWords::shopLayouts()}, std::pair{3, ProjectWords::officeLayouts()}}) {
        for (const QString& layout : layouts) {
            const auto plans = FloorPlans::ofLayout(htype, layout);
            EXPECT_EQ(static_cast<int>(plans.size()), FloorPlans::kPerCommercialLayout) << layout.toStdString();
            for (const FloorPlan* plan : plans)
                EXPECT_EQ(plan->title(), layout + QStringLiteral("  面积约") + QString::number(plan->area) + u'㎡');
        }
    }
}

TEST(ProjectSeed, SameSeedSameData)
{
    // The shared database is compared with ones seeded afresh, query by query. Each query sorts by
    // a key because SQLite promises no order without one, and equal data could otherwise look
    // different. The lambda is there to leave out the second parameter of seededProjects. A table
    // the project seed starts to fill has to be added to this list, or changes in it go unnoticed.
    expectSameSeedSameData(projectData(), [](std::uint64_t seed) { return seededProjects(seed); },
                           {
                               "SELECT * FROM projects ORDER BY hid",
                               "SELECT * FROM project_facts ORDER BY hid",
                               "SELECT * FROM project_tags ORDER BY hid, tag",
                               "SELECT * FROM project_prices ORDER BY hid, month",
                               "SELECT * FROM project_pictures ORDER BY id",
                               "SELECT * FROM unit_types ORDER BY id",
                               "SELECT * FROM buildings ORDER BY id",
                               "SELECT * FROM building_units ORDER BY id",
                               "SELECT * FROM rooms ORDER BY id",
                               "SELECT * FROM project_dynamics ORDER BY id",
                               "SELECT * FROM project_comments ORDER BY id",
                               "SELECT * FROM project_ratings ORDER BY id",
                               "SELECT * FROM housebus_trips ORDER BY castid",
                               "SELECT * FROM housebus_signups ORDER BY id",
                           });
}

// The project page's picture groups show what they are named: building photos for the renderings
// and the site, the show flat's rooms, the map of the lines around it; every address is served.
TEST(ProjectRoutes, EachPictureGroupShowsItsOwnKindOfPicture)
{
    // Group names as the reply spells them. Renderings and site photos both come from the building
    // pictures, so four names share three kinds.
    const QMap<QString, PictureKind> kinds = {{QStringLiteral("效果图"), PictureKind::Building},
                                              {QStringLiteral("实景图"), PictureKind::Building},
                                              {QStringLiteral("样板间"), PictureKind::ShowFlat},
                                              {QStringLiteral("交通图"), PictureKind::TransportMap}};
    QSet<QString> seen;
    // Thirty projects are read because not every one needs to have all groups; the check after the
    // loop wants each group seen at least once.
    for (int hid = 1001; hid <= 1030; ++hid) {
        const Value groups = api(QStringLiteral("newhouse/show"),
                                 params({{QStringLiteral("hid"), QString::number(hid)}}))["data"]["picture"];
        for (const Value& group : groups.elements()) {
            const QString name = group["tname"].toString();
            ASSERT_TRUE(kinds.contains(name)) << qPrintable(name);
            seen.insert(name);
            // The slash at the end matters: the building pictures' folder is house and the floor
            // plans' is housetype, so a prefix of "/upload/house" would let a floor plan pass as a
            // building photo.
            const QString folder = QStringLiteral("/upload/%1/").arg(PictureSeed::folderName(kinds.value(name)));
            for (const Value& path : group["imgurl"].elements()) {
                EXPECT_TRUE(path.toString().startsWith(folder))
                    << hid << " " << qPrintable(name) << " " << qPrintable(path.toString());
            }
        }
        // Only the first picture of each group of the first project is fetched over HTTP. For the
        // other projects the address alone is checked.
        if (hid == 1001) {
            for (const Value& group : groups.elements())
                EXPECT_EQ(request("GET", group["imgurl"].at(0).toString().mid(1)).status, 200);
        }
    }
    EXPECT_EQ(seen.size(), kinds.size());
}

TEST(ProjectRoutes, ListPagesInBothSpellingsAndCoverTheList)
{
    // This request names htype 1 and takes the total from it, while the page requests below leave
    // htype out. The sizes can only agree at the end if residential is what the list answers with
    // when no type is given.
    const Value first =
        api(QStringLiteral("newhouse/list"),
            params({{QStringLiteral("htype"), QStringLiteral("1")}, {QStringLiteral("ispoop"), QStringLiteral("0")}}));
    ASSERT_TRUE(first["result"].boolValue()) << first.toJson().constData();
    const qint64 total = first["data"]["count"].integerValue();
    // More than 30 rows make at least four pages of ten, enough for skipped or repeated rows to
    // show.
    ASSERT_GT(total, 30);
    QSet<QString> seen;
    // Adding 9 before dividing rounds up: 31 rows give 40 / 10 = 4 pages, and 40 rows give 49 / 10
    // = 4 as well.
    for (int page = 1; page <= (total + 9) / 10; ++page) {
        const Value lower = api(QStringLiteral("newhouse/list"),
                                params({{QStringLiteral("ispoop"), QStringLiteral("0")},
                                        {QStringLiteral("currentpage"), QString::number(page)},
                                        {QStringLiteral("pagesize"), QStringLiteral("10")}}));
        // The same page asked for with capital letters in the parameter names. If that spelling
        // were ignored, the server would fall back on its defaults and the lists would part from
        // the second page on.
        const Value upper = api(QStringLiteral("newhouse/list"),
                                params({{QStringLiteral("ispoop"), QStringLiteral("0")},
                                        {QStringLiteral("currentPage"), QString::number(page)},
                                        {QStringLiteral("pageSize"), QStringLiteral("10")}}));
        EXPECT_EQ(lower["data"]["list"].toJson(), upper["data"]["list"].toJson()) << page;
        for (const Value& row : lower["data"]["list"].elements()) {
            // No project may turn up on two pages. Together with the final size check this shows
            // that none is left out either, which requires the list to keep one fixed order from
            // request to request.
            EXPECT_FALSE(seen.contains(row["hid"].toString())) << page;
            seen.insert(row["hid"].toString());
        }
    }
    EXPECT_EQ(seen.size(), total);
}

TEST(ProjectRoutes, RefusesWhatMakesNoSense)
{
    // An empty code stands for a caller who is not signed in, so going on without one would turn
    // the signed-in cases into tests of the wrong refusal.
    const QString code = signedIn();
    ASSERT_FALSE(code.isEmpty());
    struct Case {
        const char* endpoint;
        Value params;
        const char* message;
        bool signedIn;
    };
    // Pasted into a statement between quotes, this text would close the string and add a condition
    // that is true for every row. Taken as a value it is just an id or area that matches nothing.
    const QString quote = QStringLiteral("1001' OR '1'='1");
    // Each case breaks one thing and keeps the rest valid, so the message tells which check spoke.
    // Unit 1002011 is refused for building 100101, whereas 1001011 is accepted there and the reply
    // goes on to refuse unit type 10021: ids that belong elsewhere count as missing. The
    // twenty-digit hid does not fit into 64 bits and must not wrap round to some real project. The
    // comment of 501 characters is one over the limit its message names.
    const Case cases[] = {
        {"newhouse/list", params({{QStringLiteral("htype"), QStringLiteral("9")}}), "楼盘类型不正确", false},
        {"newhouse/list", params({{QStringLiteral("ispoop"), QStringLiteral("2")}}), "楼盘类别不正确", false},
        {"newhouse/list", params({{QStringLiteral("areakey"), quote}}), "未找到该区域", false},
        {"newhouse/list", params({{QStringLiteral("areakey"), QStringLiteral("999999")}}), "未找到该区域", false},
        {"newhouse/list", params({{QStringLiteral("pricekey"), QStringLiteral("9000-5000")}}), "价格区间不正确", false},
        {"newhouse/list", params({{QStringLiteral("pricekey"), QStringLiteral("a-b")}}), "价格区间不正确", false},
        {"newhouse/list", params({{QStringLiteral("websitecode"), QStringLiteral("xx")}}), "未找到该城市", false},
        {"newhouse/show", params({{QStringLiteral("hid"), quote}}), "楼盘不存在", false},
        {"newhouse/show", params({{QStringLiteral("hid"), QStringLiteral("99999999999999999999")}}), "楼盘不存在",
         false},
        {"newhouse/show", params({{QStringLiteral("hid"), QStringLiteral("-1001")}}), "楼盘不存在", false},
        {"newhouse/baseinfo", Value::dictionary(), "楼盘不存在", false},
        {"newhouse/contrast/show", params({{QStringLiteral("hid"), QStringLiteral("1")}}), "楼盘不存在", false},
        {"newhouse/housetype/show", params({{QStringLiteral("id"), QStringLiteral("1001")}}), "户型不存在", false},
        {"newhouse/room/show", params({{QStringLiteral("id"), QStringLiteral("abc")}}), "房源不存在", false},
        {"newhouse/dynamic/show", params({{QStringLiteral("id"), QStringLiteral("1")}}), "动态不存在", false},
        {"newhouse/dynamic/housesforsource",
         params({{QStringLiteral("floorbuildingsid"), QStringLiteral("100101")},
                 {QStringLiteral("floorunitid"), QStringLiteral("1002011")}}),
         "单元不存在", false},
        {"newhouse/dynamic/housesforsource",
         params({{QStringLiteral("floorbuildingsid"), QStringLiteral("100101")},
                 {QStringLiteral("floorunitid"), QStringLiteral("1001011")},
                 {QStringLiteral("apartmentid"), QStringLiteral("10021")}}),
         "户型不存在", false},
        {"collect/add",
         params({{QStringLiteral("type"), QStringLiteral("1")}, {QStringLiteral("id"), QStringLiteral("1001")}}),
         "请先登录", false},
        {"collect/add",
         params({{QStringLiteral("type"), QStringLiteral("1")},
                 {QStringLiteral("id"), QStringLiteral("1001")},
                 {QStringLiteral("userid"), QStringLiteral("10002")}}),
         "用户信息不符，请重新登录", true},
        {"collect/add",
         params({{QStringLiteral("type"), QStringLiteral("4")}, {QStringLiteral("id"), QStringLiteral("1001")}}),
         "收藏类型不正确", true},
        {"collect/add",
         params({{QStringLiteral("type"), QStringLiteral("3")}, {QStringLiteral("id"), QStringLiteral("1001")}}),
         "收藏的对象不存在", true},
        {"collect/cancel",
         params({{QStringLiteral("type"), QStringLiteral("2")}, {QStringLiteral("id"), QStringLiteral("10011")}}),
         "尚未收藏", true},
        {"newhouse/mark",
         params({{QStringLiteral("hid"), QStringLiteral("1001")},
                 {QStringLiteral("total"), QStringLiteral("6")},
                 {QStringLiteral("planning"), QStringLiteral("3")},
                 {QStringLiteral("mating"), QStringLiteral("3")},
                 {QStringLiteral("traffic"), QStringLiteral("3")},
                 {QStringLiteral("environment"), QStringLiteral("3")}}),
         "请为每一项打1到5分", true},
        {"newhouse/comment/add",
         params({{QStringLiteral("hid"), QStringLiteral("1001")}, {QStringLiteral("content"), QStringLiteral("  ")}}),
         "请输入评论内容", true},
        {"newhouse/comment/add",
         params({{QStringLiteral("hid"), QStringLiteral("1001")}, {QStringLiteral("content"), QString(501, u'好')}}),
         "评论内容不能超过500字", true},
        {"newhouse/comment/add",
         params({{QStringLiteral("hid"), QStringLiteral("1001")}, {QStringLiteral("content"), QStringLiteral("好")}}),
         "请先登录", false},
        {"newhouse/seach", params({{QStringLiteral("searchkey"), QString(51, u'a')}}), "关键字太长", false},
        {"newhouse/map",
         params({{QStringLiteral("lat"), QStringLiteral("abc")}, {QStringLiteral("lng"), QStringLiteral("104")}}),
         "坐标不正确", false},
        {"newhouse/map", params({{QStringLiteral("distance"), QStringLiteral("1000")}}), "范围不正确", false},
        {"newhouse/housebus/apply",
         params({{QStringLiteral("name"), QStringLiteral("张伟")}, {QStringLiteral("tel"), QStringLiteral("12345")}}),
         "请输入正确的联系方式！", false},
        {"newhouse/housebus/apply",
         params({{QStringLiteral("name"), QStringLiteral("张伟")},
                 {QStringLiteral("tel"), QStringLiteral("13812345678")},
                 {QStringLiteral("castid"), QStringLiteral("1")},
                 {QStringLiteral("number"), QStringLiteral("0")}}),
         "请输入1到10的报名人数", false},
        {"user/mycoupon/house", Value::dictionary(), "请先登录", false},
        {"user/myrecommend/add", Value::dictionary(), "请先登录", false},
    };
    for (const Case& c : cases) {
        const Value reply = api(QString::fromLatin1(c.endpoint), c.params, c.signedIn ? code : QString());
        EXPECT_FALSE(reply["result"].boolValue()) << c.endpoint << " " << c.params.toJson().constData();
        // The exact text matters as much as the refusal: a request turned down for another reason,
        // such as a missing login, would otherwise pass here.
        EXPECT_EQ(reply["message"].toString(), QString::fromUtf8(c.message))
            << c.endpoint << " " << c.params.toJson().constData();
    }
    // Nothing of the hostile texts reached the statements: the projects are all still there.
    const Value list = api(QStringLiteral("newhouse/list"));
    // With no parameters the list covers the residential projects of Chengdu, and the count must
    // still be the number the seed put in.
    EXPECT_EQ(list["data"]["count"].integerValue(), ProjectSeed::kChengduResidential);
}

TEST(ProjectRoutes, TextsAreTakenLiterally)
{
    const QString code = signedIn();
    // A comment full of SQL and markup is stored and shown as it was written.
    const QString text = QStringLiteral("好'); DELETE FROM project_comments; -- <b>%_</b>");
    const Value added = api(QStringLiteral("newhouse/comment/add"),
                            params({{QStringLiteral("hid"), QStringLiteral("1003")},
                                    {QStringLiteral("content"), text},
                                    {QStringLiteral("equipment"), QStringLiteral("iPhone 6")}}),
                            code);
    ASSERT_TRUE(added["result"].boolValue()) << added.toJson().constData();
    const Value comments =
        api(QStringLiteral("newhouse/comment/list"), params({{QStringLiteral("hid"), QStringLiteral("1003")}}));
    // The new comment is expected first, so the list runs from the newest down. The assertion
    // guards the at(0) calls that follow.
    ASSERT_GT(comments["data"]["count"].integerValue(), 0);
    EXPECT_EQ(comments["data"]["list"].at(0)["content"].toString(), text);
    EXPECT_EQ(comments["data"]["list"].at(0)["username"].toString(), QStringLiteral("小趣"));

    // LIKE's wildcards in a keyword are plain characters.
    const Value all =
        api(QStringLiteral("newhouse/seach"), params({{QStringLiteral("searchkey"), QStringLiteral("")}}));
    const Value percent =
        api(QStringLiteral("newhouse/seach"), params({{QStringLiteral("searchkey"), QStringLiteral("%")}}));
    const Value underscore =
        api(QStringLiteral("newhouse/seach"), params({{QStringLiteral("searchkey"), QStringLiteral("_")}}));
    // The empty keyword is the yardstick: it finds every residential project, just as an unescaped
    // % or _ would. Finding none for those two shows they were looked for as characters, which
    // holds as long as no searched text contains one.
    EXPECT_EQ(all["data"]["count"].integerValue(), ProjectSeed::kChengduResidential);
    EXPECT_EQ(percent["data"]["count"].integerValue(), 0);
    EXPECT_EQ(underscore["data"]["count"].integerValue(), 0);
}

// The city of a list, search or screening request is its site code's; the empty code is the
// default city's, and an unknown one is refused rather than answered with another city.
TEST(ProjectRoutes, ListsAndSearchesAnswerWithTheCityOfTheSiteCode)
{
    const Value sites = api(QStringLiteral("app/website/list"))["data"];
    ASSERT_GT(sites.count(), 2);
    // Returns the ids of a city's districts as text. description() is used here and for the rows
    // below, so an id compares equal whether a reply sends it as a number or as a string.
    auto districtsOf = [](const Value& cityId) {
        QSet<QString> ids;
        for (const Value& d :
             api(QStringLiteral("app/cityarea/list"), params({{QStringLiteral("cityid"), cityId}}))["data"].elements())
            ids << d["areaid"].description();
        return ids;
    };
    auto rowsOf = [](const Value& reply) { return reply["data"]["list"]; };
    const struct {
        const char* endpoint;
        // The endpoints do not agree on the name of the project type: the two newhouse searches
        // call it housetype, the others htype. A wrong name would leave the type unset.
        const char* kindKey;
        // What the request sends besides city and type. It is shared by all passes of the loops
        // and is also sent as it stands later on, so it must not be changed.
        Value extra;
    } requests[] = {
        {"newhouse/list", "htype", params({{QStringLiteral("pagesize"), 50}})},
        {"newhouse/list", "htype", params({{QStringLiteral("ispoop"), QStringLiteral("0")}})},
        {"subhouse/seach", "htype", params({{QStringLiteral("searchkey"), QStringLiteral("")}})},
        {"newhouse/seach", "housetype", params({{QStringLiteral("searchkey"), QStringLiteral("")}})},
        {"newhouse/seach/list", "housetype", params({})},
    };
    // First residential project of each reply. If every site were answered with the default city's
    // projects, this set could hold no more than five ids, one for each request in the table.
    QSet<QString> firstRows;
    for (const Value& site : sites.elements()) {
        const QString code = site["websitecode"].toString();
        const QSet<QString> districts = districtsOf(site["areaid"]);
        ASSERT_FALSE(districts.isEmpty()) << code.toStdString();
        for (const auto& r : requests) {
            for (const int htype : {1, 2, 3}) {
                // Works on a deep copy because set changes the value it is called on. Writing the
                // site code into the shared parameters would carry it over to the next pass, and
                // the check without a city further down would then name one.
                Value p = r.extra.mutableDeepCopy();
                p.set(QStringLiteral("websitecode"), code);
                p.set(QString::fromLatin1(r.kindKey), QString::number(htype));
                const Value reply = api(QString::fromLatin1(r.endpoint), p);
                ASSERT_TRUE(reply["result"].boolValue()) << r.endpoint << " " << code.toStdString();
                const Value rows = rowsOf(reply);
                // A realistic list in every city: pages of homes, a few shops and offices.
                EXPECT_GE(rows.count(), htype == 1 ? 10 : 3) << r.endpoint << " " << code.toStdString();
                // Being in one of the city's districts is what ties a row to the city, since the
                // rows are checked by areaid and not by a city id of their own.
                for (const Value& row : rows.elements())
                    EXPECT_TRUE(districts.contains(row["areaid"].description()))
                        << r.endpoint << " " << code.toStdString() << " " << row["name"].toString().toStdString();
                if (htype == 1 && !rows.isEmpty())
                    firstRows << rows.at(0)["hid"].description();
            }
        }
    }
    EXPECT_GE(firstRows.size(), sites.count());  // every city its own projects

    // No city named: the default city's; a code no city has: refused.
    const QSet<QString> chengduDistricts = districtsOf(Value(QStringLiteral("510100")));
    ASSERT_FALSE(chengduDistricts.isEmpty());
    for (const auto& r : requests) {
        const Value none = api(QString::fromLatin1(r.endpoint), r.extra);
        ASSERT_TRUE(none["result"].boolValue()) << r.endpoint;
        for (const Value& row : rowsOf(none).elements())
            EXPECT_TRUE(chengduDistricts.contains(row["areaid"].description())) << r.endpoint;
        // The code is the only thing added to parameters that have just been accepted, so the
        // refusal can come from nothing else.
        Value unknown = r.extra.mutableDeepCopy();
        unknown.set(QStringLiteral("websitecode"), QStringLiteral("zz"));
        route::expectRefused(api(QString::fromLatin1(r.endpoint), unknown), QStringLiteral("未找到该城市"));
    }
}

// A keyword finds projects by their name, their address, and the names of their district and
// business circle, within the city asked for.
TEST(ProjectRoutes, AKeywordFindsProjectsByDistrictAndBusinessCircleToo)
{
    // The keywords are taken from a listed project, not written out, so the test does not depend
    // on the names the seed happens to use. The site is not the default one, which shows that the
    // search stays in the city asked for.
    const Value listed = api(QStringLiteral("newhouse/list"),
                             params({{QStringLiteral("websitecode"), QStringLiteral("my")},
                                     {QStringLiteral("pagesize"), 50}}))["data"]["list"];
    ASSERT_GT(listed.count(), 0);
    const QString district = listed.at(0)["areaname"].toString();
    const QString circle = listed.at(0)["business"].toString();
    ASSERT_FALSE(district.isEmpty());
    ASSERT_FALSE(circle.isEmpty());
    for (const QString& keyword : {district, circle}) {
        for (const char* endpoint : {"subhouse/seach", "newhouse/seach"}) {
            const Value reply = api(QString::fromLatin1(endpoint),
                                    params({{QStringLiteral("searchkey"), keyword},
                                            {QStringLiteral("websitecode"), QStringLiteral("my")}}));
            ASSERT_TRUE(reply["result"].boolValue()) << endpoint;
            // At least the project the keyword was taken from has to be found.
            EXPECT_GE(reply["data"]["count"].integerValue(), 1) << endpoint << " " << keyword.toStdString();
            for (const Value& row : reply["data"]["list"].elements()) {
                // A row may match by any of these four texts, so they are checked as one. The
                // spaces between them prevent a match made of the end of one field and the start
                // of the next.
                const QString where = row["areaname"].toString() + u' ' + row["business"].toString() + u' ' +
                    row["name"].toString() + u' ' + row["address"].toString();
                EXPECT_TRUE(where.contains(keyword)) << where.toStdString();
            }
        }
    }
}

TEST(ProjectRoutes, BusSignUpsStopAtTheTripsCapacity)
{
    const Value trip =
        api(QStringLiteral("newhouse/housebus/show"), params({{QStringLiteral("castid"), QStringLiteral("2")}}));
    ASSERT_TRUE(trip["result"].boolValue()) << trip.toJson().constData();
    EXPECT_GE(trip["data"]["house"].count(), 3);
    // The places still free, kept up to date below without asking the server again; the comparison
    // at the end shows whether both counts agree.
    qint64 left = trip["data"]["maxnumber"].integerValue() - trip["data"]["number"].integerValue();
    ASSERT_GT(left, 0);
    // People sign up one phone each; an account holds ten seats at most, and those not signed in
    // twenty from their address, so the five callers fill the trip.
    int phone = 0;
    // Signs up one caller for trip 2. The phone counter is captured by reference and moves on with
    // every call, refused ones included, so a number is never used twice and no refusal can be due
    // to a repeated phone.
    auto signUp = [&phone](Value caller, qint64 people) {
        caller.set(QStringLiteral("castid"), QStringLiteral("2"));
        caller.set(QStringLiteral("name"), QStringLiteral("王磊"));
        // Pads the counter to four digits with zeros: the first call gives 13912340001, an
        // ordinary number of eleven digits.
        caller.set(QStringLiteral("tel"), QStringLiteral("1391234%1").arg(++phone, 4, 10, QLatin1Char('0')));
        caller.set(QStringLiteral("number"), QString::number(people));
        return api(QStringLiteral("newhouse/housebus/apply"), caller);
    };
    // The empty name is the caller without an account. With 20 places for it and 10 for each of
    // the four accounts, the callers can fill at most 60 places; a trip with more left would need
    // more of them.
    for (const char* user : {"", "demo", "buyer01", "buyer02", "曾雯"}) {
        // Asks for as many places as possible and lowers the number by one after each refusal. An
        // account that already holds 4 places is refused 10, 9, 8 and 7, gets 6, and is then
        // refused down to 0, which ends its turn. After a success the number stays, so a caller
        // with room for more asks again.
        for (qint64 people = 10; left > 0 && people > 0;) {
            const Value reply = signUp(*user ? as(user) : params({}), std::min(people, left));
            if (reply["result"].boolValue()) {
                left -= std::min(people, left);
            } else {
                // A request never exceeds the places left, so the caller's own limit is the only
                // acceptable reason for a refusal here.
                EXPECT_EQ(reply["message"].toString(),
                          *user ? QStringLiteral("每人最多为一个看房团报名10人")
                                : QStringLiteral("当前网络报名人数已达上限，请登录后报名"))
                    << user;
                --people;
            }
        }
    }
    ASSERT_EQ(left, 0);
    // One person more is too many. The message must speak of the trip's places even though this
    // account may have reached its own limit as well.
    const Value full = signUp(as("曾雯"), 1);
    EXPECT_FALSE(full["result"].boolValue());
    EXPECT_EQ(full["message"].toString(), QStringLiteral("报名人数已超过剩余名额"));
    // Read again from the server: the trip ends exactly full, neither past its maximum nor short
    // of the places that were confirmed.
    const Value after =
        api(QStringLiteral("newhouse/housebus/show"), params({{QStringLiteral("castid"), QStringLiteral("2")}}));
    EXPECT_EQ(after["data"]["number"].integerValue(), after["data"]["maxnumber"].integerValue());
}

TEST(ProjectRoutes, TheProjectPageCarriesItsOfferAndItsQueue)
{
    // The offer row opens the offer's own page by `fid`, and the booking screen books by the
    // queue's `id`: both must name something the server knows. A project without either gets
    // null, which hides its section (an absent key would show it empty).
    const char* const offerPages[] = {nullptr, "coupon/show", "grouppurchase/show", "seckill/show", "seckill/show"};
    QSet<int> kinds;
    int queues = 0;
    for (int hid = 1001; hid <= 1013; ++hid) {
        const Value reply =
            api(QStringLiteral("newhouse/show"), params({{QStringLiteral("hid"), QString::number(hid)}}));
        ASSERT_TRUE(reply["result"].boolValue()) << hid;
        const Value offer = reply["data"]["newfavorable"];
        ASSERT_TRUE(offer.isNull() || offer.isDictionary()) << hid;
        if (offer.isDictionary()) {
            // The type is the index into offerPages, whose entry 0 is null because types start at
            // 1. The range check must therefore come before the lookup, and must stop the test.
            // Types 3 and 4 share one page.
            const int ftype = offer["ftype"].intValue();
            ASSERT_TRUE(ftype >= 1 && ftype <= 4) << hid;
            kinds.insert(ftype);
            EXPECT_FALSE(offer["title"].toString().isEmpty()) << hid;
            // An offer on the project page has to be still running, so some time must remain.
            EXPECT_GT(offer["surplustime"].integerValue(), 0) << hid;
            EXPECT_TRUE(offer["endtime"].toString().contains(u'-')) << hid;
            EXPECT_TRUE(offer["price"].isNumber()) << hid;
            EXPECT_TRUE(offer["privilegeinfo"].isString()) << hid;
            // The fid goes back exactly as the reply sent it, the way the offer row would use it,
            // so an id of the wrong kind or of an offer that is gone fails here.
            const Value page =
                api(QString::fromLatin1(offerPages[ftype]), params({{QStringLiteral("id"), offer["fid"]}}));
            EXPECT_TRUE(page["result"].boolValue()) << hid << " " << page.toJson().constData();
        }
        const Value queue = reply["data"]["rownumber"];
        ASSERT_TRUE(queue.isNull() || queue.isDictionary()) << hid;
        if (queue.isDictionary()) {
            ++queues;
            EXPECT_FALSE(queue["title"].toString().isEmpty()) << hid;
            EXPECT_GT(queue["id"].toString().toLongLong(), 0) << hid;
            EXPECT_GE(queue["price"].integerValue(), 0) << hid;
            EXPECT_GE(queue["number"].integerValue(), 0) << hid;
            // rtype 1 is a queue that is open and 2 one that has yet to open; other values are
            // refused by the next line, and isstart must say the same as rtype.
            const bool open = queue["rtype"].intValue() == 1;
            EXPECT_TRUE(open || queue["rtype"].intValue() == 2) << hid;
            EXPECT_EQ(queue["isstart"].boolValue(), open) << hid;
            // The remaining time is a countdown to the opening: above 0 for a queue of type 2, and
            // not above 0 once it is open.
            EXPECT_EQ(queue["surplustime"].integerValue() > 0, !open) << hid;
        }
        if (hid == 1002) {  // seeded with no offer of any kind
            EXPECT_TRUE(offer.isNull());
            EXPECT_TRUE(queue.isNull());
        }
    }
    // Most checks above run only when an offer or a queue is present. Requiring two kinds of offer
    // and one queue keeps the loop from passing on projects that have neither.
    EXPECT_GE(kinds.size(), 2u);
    EXPECT_GT(queues, 0);
}

// The payment plans of a project, as each reply that carries them states them: the project page,
// its comparison, a unit type, a room and the subscription's cost all agree with the project's row,
// and none leaves a plan out (the subscription form offers all three). Room 801 of 启航香颂 is the
// room a buyer walks to.
TEST(ProjectRoutes, EveryReplyStatesTheProjectsOwnPaymentPlans)
{
    // The expected figures come from the server's own database file, not from a reply, so an error
    // common to all endpoints still shows. Several units of building 1 can have a room 801; the
    // lowest id is taken to make the choice fixed.
    const QStringList rows =
        dump(sharedDatabasePath(),
             "SELECT p.hid, r.id, r.unittypeid, p.allfund, p.mortgage, p.staging FROM rooms r "
             "JOIN projects p ON p.hid = r.hid JOIN buildings b ON b.id = r.buildingid "
             "WHERE p.name = '启航香颂' AND b.name = '1' AND r.number = '801' ORDER BY r.id LIMIT 1");
    ASSERT_EQ(rows.size(), 1);
    // dump joins the columns of a row with a bar, so the fields follow the order of the SELECT:
    // project, room, unit type, then the three plans from index 3 on.
    const QStringList row = rows.front().split(u'|');
    const QString& hid = row[0];
    const QString& rid = row[1];
    const QString& unitType = row[2];
    // Must stay in the order of the last three columns of the query, because plan k is compared
    // with row[3 + k].
    const char* const keys[] = {"allfund", "mortgage", "staging"};
    struct Reply {
        const char* endpoint;
        Value params;
        const char* within;  // the object of `data` that holds the plans, or nothing
    };
    // Each endpoint is reached by a different id of the same room's chain: the project, its unit
    // type or the room itself. The comparison page nests the plans in its price object, and the
    // subscription's cost needs the demo account.
    const Reply replies[] = {
        {"newhouse/show", params({{QStringLiteral("hid"), hid}}), nullptr},
        {"newhouse/contrast/show", params({{QStringLiteral("hid"), hid}}), "price"},
        {"newhouse/housetype/show", params({{QStringLiteral("id"), unitType}}), nullptr},
        {"newhouse/room/show", params({{QStringLiteral("id"), rid}}), nullptr},
        {"user/payhouse/payadd", demo({{QStringLiteral("rid"), rid}}), nullptr},
    };
    for (const Reply& reply : replies) {
        const Value answer = api(QString::fromLatin1(reply.endpoint), reply.params);
        ASSERT_TRUE(answer["result"].boolValue()) << reply.endpoint << " " << answer.toJson().constData();
        const Value data = reply.within ? answer["data"][QString::fromLatin1(reply.within)] : answer["data"];
        for (int k = 0; k < 3; ++k) {
            const Value plan = data[QString::fromLatin1(keys[k])];
            EXPECT_TRUE(plan.isNumber()) << reply.endpoint << " " << keys[k] << " " << plan.description().toStdString();
            // Compared as text, so the reply has to print the very figure the database holds; a
            // plan that was rounded or converted to another unit would differ.
            EXPECT_EQ(plan.description(), row[3 + k]) << reply.endpoint << " " << keys[k];
            // A plan of 0 would agree with a row of 0 and still leave the buyer without that
            // choice, so it is ruled out separately.
            EXPECT_GT(plan.integerValue(), 0) << reply.endpoint << " " << keys[k];
        }
    }
}

// The project operations of the client against the sample server, as the screens use them: the
// lists with their filters page by page, the project page, unit types, the building and room grid,
// favourites, the comparison, comments and ratings, and the map search.
#include "ScenarioSupport.h"

#include <QSet>

#include <functional>

using kit::Value;
using kit::testing::pumpUntil;
using Callback = QVHttpClientDlegate::Callback;

namespace {

// Fixture that adds one helper to ScenarioTest. It gathers a paged list into one QList, so that a
// test can compare whole filter results with each other instead of judging single pages.
class ProjectScenario : public ScenarioTest {
protected:
    // Every row of the screening list for the keys, page by page as a list screen asks for them.
    QList<Value> screen(const Value& area, const Value& price, const Value& feature, const QString& htype,
                        const QString& ispoop, qint64* count = nullptr)
    {
        QList<Value> rows;
        // The loop has no end condition of its own, because the number of pages isn't known
        // beforehand; the return at its foot ends it.
        for (int page = 1;; ++page) {
            const Value d = data([&](QVHttpClient& c) {
                c.postGetBuildingScreening(area, price, feature, page, 10, htype, "2", ispoop);
            });
            // Overwritten on every page, so the caller ends up with the total that came with the
            // last page. Callers that don't need it leave the pointer null.
            if (count)
                *count = d["count"].integerValue();
            const Value list = d["list"];
            for (const Value& row : list.elements())
                rows << row;
            // A page with fewer than ten rows is the last one. 35 rows take four requests (10, 10,
            // 10, 5), while 40 rows take a fifth that comes back empty. The page limit stops the
            // walk after page 41, so a server that kept answering with full pages could not hang
            // the test.
            if (list.count() < 10 || page > 40)
                return rows;
        }
    }
};

}  // namespace

TEST_F(ProjectScenario, EachFilterNarrowsTheListPageByPage)
{
    qint64 count = 0;
    // The unfiltered list is the baseline for the whole test: the filtered lists must be parts of
    // it, and the list of remaining units must not overlap it.
    const QList<Value> all = screen(Value(), Value(), Value(), "1", "0", &count);
    ASSERT_GT(all.size(), 30);
    // Rows collected over all pages must add up to the server's own total; a page that was skipped
    // or cut short would show here.
    EXPECT_EQ(all.size(), count);
    // Matches the "2" that screen() passes with every request; the client is expected to have
    // stored it.
    EXPECT_EQ(stored(UserDefaultKey::BuildingDishScreening).toString(), "2");
    QSet<QString> hids;
    for (const Value& row : all) {
        hids.insert(row["hid"].toString());
        EXPECT_EQ(row["htype"].intValue(), 1);
        EXPECT_EQ(row["ispoop"].intValue(), 0);
        EXPECT_FALSE(row["name"].toString().isEmpty());
        EXPECT_TRUE(row["imgurl"].toString().startsWith("/upload/house/"));
        EXPECT_EQ(row["coord"].toString().split(',').size(), 2);
    }
    // The set keeps one entry per hid, so it's smaller than the list if paging returned any
    // project a second time.
    EXPECT_EQ(hids.size(), all.size()) << "a project listed twice";

    // Keys that certainly hold for one project, alone and together, so no filter can come out empty.
    Value one;
    // Takes the first row that has both a price and a business circle; the isAbsent() test keeps
    // later rows from replacing it. The filter keys below are all read from this row.
    for (const Value& row : all) {
        if (row["averageprice"].intValue() > 0 && !row["business"].toString().isEmpty() && one.isAbsent())
            one = row;
    }
    ASSERT_FALSE(one.isAbsent());
    const int price = one["averageprice"].intValue();
    QString band;
    // The bands are half open: the lower bound belongs to the band, the upper one to the next. A
    // price of 6000 fails "5000-6000" and gives "6000-7000", so no price falls into two bands.
    for (const char* b : {"0-5000", "5000-6000", "6000-7000", "7000-8000", "8000-9000", "9000-11000", "11000-15000",
                          "15000-999999999"}) {
        const QStringList bounds = QString::fromLatin1(b).split('-');
        if (price >= bounds[0].toInt() && price < bounds[1].toInt())
            band = QString::fromLatin1(b);
    }
    const QString tag = one["features"].toString().split(' ').front();
    // Pairs the keys handed to screen() with the test that each returned row must pass. A key left
    // as Value() means that filter isn't applied.
    struct Filter {
        const char* what;
        Value area, price, feature;
        std::function<bool(const Value&)> holds;
    };
    // The lambdas hold one, band and tag by reference, so those locals must outlive this array and
    // stay unchanged while it's in use. District and business circle share the area argument:
    // either id goes in the same place, and the rows are then judged by name.
    const Filter filters[] = {
        {"district", one["areaid"], Value(), Value(),
         [&](const Value& r) { return r["areaname"].toString() == one["areaname"].toString(); }},
        {"business circle", one["businessid"], Value(), Value(),
         [&](const Value& r) { return r["business"].toString() == one["business"].toString(); }},
        {"price band", Value(), band, Value(),
         [&](const Value& r) {
             const QStringList bounds = band.split('-');
             return r["averageprice"].intValue() >= bounds[0].toInt() &&
                 r["averageprice"].intValue() < bounds[1].toInt();
         }},
        {"feature", Value(), Value(), tag,
         [&](const Value& r) { return r["features"].toString().split(' ').contains(tag); }},
        {"all three", one["areaid"], band, tag,
         [&](const Value& r) {
             return r["areaname"].toString() == one["areaname"].toString() &&
                 r["features"].toString().split(' ').contains(tag);
         }},
    };
    // Three checks work together here. A filter the server ignored would return the full list and
    // fail the size check; one that matched nothing would pass the row loop without a single
    // check, but fail because the chosen project wasn't found.
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.what);
        const QList<Value> narrowed = screen(f.area, f.price, f.feature, "1", "0");
        EXPECT_LT(narrowed.size(), all.size());
        bool found = false;
        for (const Value& row : narrowed) {
            EXPECT_TRUE(f.holds(row)) << row.toJson().constData();
            EXPECT_TRUE(hids.contains(row["hid"].toString()));
            found = found || row["hid"].toString() == one["hid"].toString();
        }
        EXPECT_TRUE(found);
    }

    // Remaining units are another list; offices and shops another kind.
    const QList<Value> remaining = screen(Value(), Value(), Value(), "1", "1");
    EXPECT_GT(remaining.size(), 10);
    // Not one project may appear in both lists, so the ispoop key has to select a different set
    // and not merely reorder the same one.
    for (const Value& row : remaining)
        EXPECT_FALSE(hids.contains(row["hid"].toString()));
    const QList<Value> offices = screen(Value(), Value(), QStringLiteral("名企入驻"), "3", "0");
    // Without this, an empty answer would let the loop below pass with nothing checked.
    EXPECT_GT(offices.size(), 0);
    for (const Value& row : offices)
        EXPECT_EQ(row["htype"].intValue(), 3);

    // The same list through the older operation, with the other spelling of the page keys.
    const Value page2 = data([](QVHttpClient& c) { c.postNewHouseListWithUserName("", "", 2, 10, "", "", "1"); });
    EXPECT_EQ(page2["currentpage"].intValue(), 2);
    EXPECT_EQ(page2["list"].count(), 10);
}

TEST_F(ProjectScenario, ProjectPageUnitTypesBuildingsAndRooms)
{
    // The project page asks for the detail and the basic information.
    const Value detail = data([](QVHttpClient& c) { c.postHouseDetailWithUserName("", "", "1001", "", "", 1); });
    EXPECT_EQ(detail["hid"].toString(), "1001");
    EXPECT_FALSE(detail["title"].toString().isEmpty());
    EXPECT_EQ(detail["coordinate"].toString().split(',').size(), 2);
    EXPECT_EQ(detail["averagepricechats"].count(), 24);
    // Index 23 is the last of the 24 points, so the price curve must end at the project's current
    // average. The reply spells the key "averageprive", and it has to be read that way.
    EXPECT_EQ(detail["averagepricechats"].at(23)["AveragePrice"].intValue(), detail["averageprive"].intValue());
    EXPECT_TRUE(detail["picture"].count() >= 3);
    EXPECT_TRUE(detail["newfavorable"].isDictionary());  // the seed gives this project a coupon and a flash sale
    EXPECT_FALSE(detail["iscollect"].boolValue());
    ASSERT_GT(detail["housetype"].count(), 0);
    const Value basic = data([](QVHttpClient& c) { c.postHouseBasicInfoWithHid("1001", 1); });
    for (const char* field :
         {"htype", "btype", "decorationstate", "developers", "propertycompany", "propertycosts", "prelicense"})
        EXPECT_FALSE(basic[QString::fromLatin1(field)].description().isEmpty()) << field;

    // A unit-type tile opens the unit-type page, which hands the project on to the room grid.
    const Value tile = detail["housetype"].at(0)["data"].at(0);
    const Value unitType = data([&](QVHttpClient& c) { c.postHousetypeDetailWithHid(tile["aid"], 1); });
    EXPECT_EQ(unitType["name"].toString(), tile["name"].toString());
    EXPECT_EQ(unitType["hid"].toString(), "1001");
    EXPECT_EQ(unitType["lineuse"].count(), 1);

    // The grid: unit types with their buildings and units, then a unit's floors.
    const Value types = data([](QVHttpClient& c) { c.postGetBuildingDistributionControl("1001"); });
    // The expected number is the sum over the groups of the project page: groups of two and three
    // tiles call for five entries here. It's an ASSERT because the lines below go on to read the
    // first entry.
    ASSERT_EQ(types.count(), [&] {
        qint64 n = 0;
        for (const Value& group : detail["housetype"].elements())
            n += group["data"].count();
        return n;
    }());
    const Value building = types.at(0)["BuildingsList"].at(0);
    const Value unit = building["UnitsList"].at(0);
    // An apartment id of "0" asks for the rooms of all unit types; the second request names one
    // type for the same building and unit, so the two grids can be compared.
    const Value allTypes =
        data([&](QVHttpClient& c) { c.postGetBuildingRoomControl("0", building["BuildingsId"], unit["UnitId"]); });
    const Value oneType = data([&](QVHttpClient& c) {
        c.postGetBuildingRoomControl(types.at(0)["ApartmentId"], building["BuildingsId"], unit["UnitId"]);
    });
    EXPECT_FALSE(server().lastRequest("housesforsource").isAbsent());
    ASSERT_GT(allTypes.count(), 1);
    qint64 rooms = 0;
    qint64 typed = 0;
    // Starts above any expected floor, so the first one passes. The comparison is strict: 18, 17,
    // 17 fails at the third floor, which catches a repeated floor as well as a wrong order.
    int previousFloor = 1000;
    for (const Value& floor : allTypes.elements()) {
        EXPECT_LT(floor["FloorName"].intValue(), previousFloor) << "floors from the top";
        previousFloor = floor["FloorName"].intValue();
        rooms += floor["RoomsList"].count();
    }
    for (const Value& floor : oneType.elements()) {
        for (const Value& room : floor["RoomsList"].elements()) {
            EXPECT_EQ(room["ApartmentId"].toString(), types.at(0)["ApartmentId"].toString());
            ++typed;
        }
    }
    // At least one room must have been looked at, or the type check above proved nothing. One type
    // can't have more rooms than all types together in the same unit.
    EXPECT_GT(typed, 0);
    EXPECT_LE(typed, rooms);

    // A room of the grid opens the room page.
    const Value gridRoom = allTypes.at(0)["RoomsList"].at(0);
    const Value room =
        data([&](QVHttpClient& c) { c.postRoomDetailWithUserName("", "", gridRoom["HouseSourceId"], "", ""); });
    // The grid and the room page name the same facts differently, such as RentalStatus and sold,
    // so each pair is compared by value.
    EXPECT_EQ(room["roomnumber"].toString(), gridRoom["RoomNumber"].toString());
    EXPECT_EQ(room["sold"].boolValue(), gridRoom["RentalStatus"].boolValue());
    EXPECT_EQ(room["hid"].toString(), "1001");
    EXPECT_EQ(room["building"].toString(), building["BuildingName"].toString());
    EXPECT_GT(room["totalprice"].integerValue(), 0);

    // A room that is not there: the room page hears the server's refusal.
    const auto missing = run([](QVHttpClient& c) { c.postRoomDetailWithUserName("", "", "42", "", ""); });
    // status tells whether a usable reply arrived, result inside it what the server decided. A
    // refusal is therefore a true status with a false result.
    EXPECT_TRUE(missing.status);
    EXPECT_FALSE(missing.result["result"].boolValue());
}

TEST_F(ProjectScenario, FavouriteAProjectUnitTypeAndRoomThenCancel)
{
    signIn();
    // The user may already have favourites, so the count is taken first and only differences from
    // it are checked.
    const Value before = data([](QVHttpClient& c) { c.postMyMarksCountWithUserName("", "", "", "", code()); });
    for (const int type : {1, 2, 3}) {
        // The type decides what the id refers to: 1 is the project 1004, 2 its unit type 10041, 3
        // its room 1004011011. The pages read further down use the same three ids.
        const QString id = type == 1 ? "1004" : (type == 2 ? "10041" : "1004011011");
        SCOPED_TRACE(type);
        const auto added = run([&](QVHttpClient& c) { c.postFavoriteHouseWithHid(id, 1, type); });
        EXPECT_TRUE(added.result["result"].boolValue()) << added.result.toJson().constData();
        EXPECT_EQ(added.result["message"].toString(), "收藏成功");
        const auto again = run([&](QVHttpClient& c) { c.postFavoriteHouseWithHid(id, 1, type); });
        EXPECT_EQ(again.result["message"].toString(), "已收藏");
    }
    // The pages show them as favourites, and the count has them.
    EXPECT_TRUE(data([](QVHttpClient& c) { c.postHouseDetailWithUserName("", "", "1004", "", code(), 1); })["iscollect"]
                    .boolValue());
    EXPECT_TRUE(data([](QVHttpClient& c) { c.postHousetypeDetailWithHid("10041", 1); })["iscollect"].boolValue());
    EXPECT_TRUE(data([](QVHttpClient& c) { c.postRoomDetailWithUserName("", "", "1004011011", "", ""); })["iscollect"]
                    .boolValue());
    const Value after = data([](QVHttpClient& c) { c.postMyMarksCountWithUserName("", "", "", "", code()); });
    // Each item was sent twice but may count once, so the total rises by three and not six; just
    // one of the three is a room.
    EXPECT_EQ(after["count"].integerValue(), before["count"].integerValue() + 3);
    EXPECT_EQ(after["room"].integerValue(), before["room"].integerValue() + 1);

    for (const int type : {1, 2, 3}) {
        const QString id = type == 1 ? "1004" : (type == 2 ? "10041" : "1004011011");
        SCOPED_TRACE(type);
        const auto cancelled = run([&](QVHttpClient& c) { c.posCancelCollectHouseTypeWithHid(id, 1, type); });
        EXPECT_TRUE(cancelled.result["result"].boolValue()) << cancelled.result.toJson().constData();
        const auto twice = run([&](QVHttpClient& c) { c.posCancelCollectHouseTypeWithHid(id, 1, type); });
        EXPECT_TRUE(twice.status);
        EXPECT_FALSE(twice.result["result"].boolValue()) << "a cancel of nothing is refused, not reported as done";
    }
    EXPECT_FALSE(
        data([](QVHttpClient& c) { c.postHouseDetailWithUserName("", "", "1004", "", code(), 1); })["iscollect"]
            .boolValue());
    // Back to the starting count: every cancel took away one favourite, and the refused second
    // cancels took away nothing.
    EXPECT_EQ(
        data([](QVHttpClient& c) { c.postMyMarksCountWithUserName("", "", "", "", code()); })["count"].integerValue(),
        before["count"].integerValue());
}

TEST_F(ProjectScenario, ComparisonOfTwoProjects)
{
    // Signed out: the credentials go empty, and the comparison still answers.
    const Value left = data([](QVHttpClient& c) { c.postHouseContrastWithHid("1001", 0); });
    const Value right = data([](QVHttpClient& c) { c.postHouseContrastWithHid("1002", 1); });
    // The last request is the one for project 1002, so the htype of "1" checked below comes from
    // that call and not from the first, which passed 0.
    const Value request = server().lastRequest("newhouse/contrast/show");
    EXPECT_TRUE(request["path"].toString().contains("//newhouse/contrast/show"));
    EXPECT_EQ(request["params"]["htype"].toString(), "1");
    // Both sides go through the same checks, so that every section the comparison shows is filled
    // for either project. The image key is "iamge" in the reply.
    for (const Value& side : {left, right}) {
        EXPECT_FALSE(side["name"].toString().isEmpty());
        EXPECT_TRUE(side["iamge"].toString().startsWith("/upload/house/"));
        EXPECT_FALSE(side["general"]["companyname"].toString().isEmpty());
        EXPECT_EQ(side["price"]["pricetrends"].count(), 6);
        EXPECT_FALSE(side["progress"]["opening"].toString().isEmpty());
        EXPECT_FALSE(side["periphery"]["school"].toString().isEmpty());
        ASSERT_GT(side["apartment"].count(), 0);
        EXPECT_GT(side["apartment"].at(0)["data"].at(0)["builtupbrea"].doubleValue(), 0);
    }
    // Guards against both requests being answered with the same project.
    EXPECT_NE(left["name"].toString(), right["name"].toString());
}

TEST_F(ProjectScenario, CommentsAndRatingsReachTheProjectPage)
{
    signIn();
    // Read before the new comment is added, since the project may already have some; the later
    // count must be exactly one higher.
    const Value before =
        data([](QVHttpClient& c) { c.postHouseCommentListWithHid("1005", 1, 1, 5, "newhouse/comment/list"); });
    const auto added = run([](QVHttpClient& c) {
        c.postHouseCommentAddWithHid("1005", "交通方便，配套齐全。", 1, "newhouse/comment/add");
    });
    EXPECT_TRUE(added.result["result"].boolValue()) << added.result.toJson().constData();
    EXPECT_TRUE(server().lastRequest("newhouse/comment/add")["params"].contains("hid"));
    const Value list =
        data([](QVHttpClient& c) { c.postHouseCommentListWithHid("1005", 1, 1, 5, "newhouse/comment/list"); });
    EXPECT_EQ(list["count"].integerValue(), before["count"].integerValue() + 1);
    // The new comment must come first in the list, and also first on the project page.
    EXPECT_EQ(list["list"].at(0)["content"].toString(), "交通方便，配套齐全。");
    const Value detail = data([](QVHttpClient& c) { c.postHouseDetailWithUserName("", "", "1005", "", code(), 1); });
    EXPECT_EQ(detail["comment"].at(0)["content"].toString(), "交通方便，配套齐全。");

    // A rating counts once per user: rating again replaces it.
    const qint64 raters = detail["grade"].isNull() ? 0 : detail["grade"]["number"].integerValue();
    const Value graded = data([](QVHttpClient& c) { c.postStarRatingWithHid("1005", 1, 5, 5, 5, 5, 5); });
    EXPECT_EQ(graded["number"].integerValue(), raters + 1);
    const Value regraded = data([](QVHttpClient& c) { c.postStarRatingWithHid("1005", 1, 1, 1, 1, 1, 1); });
    // The number of raters stays the same while the total drops from the fives to the ones, which
    // shows that the second rating took the place of the first.
    EXPECT_EQ(regraded["number"].integerValue(), raters + 1);
    EXPECT_LT(regraded["total"].doubleValue(), graded["total"].doubleValue());
    // Five was accepted above, so a single aspect at 6 is just past the upper limit and is enough
    // to have the whole rating refused.
    const auto outOfRange = run([](QVHttpClient& c) { c.postStarRatingWithHid("1005", 1, 6, 5, 5, 5, 5); });
    EXPECT_FALSE(outOfRange.result["result"].boolValue());
    // An aspect may be left at 0, but not all of them.
    const auto unrated = run([](QVHttpClient& c) { c.postStarRatingWithHid("1005", 1, 0, 0, 0, 0, 0); });
    EXPECT_FALSE(unrated.result["result"].boolValue());

    // Signed out, a comment is refused by the server, and sent with no user.
    UserDefaults::writeUserDefaultObjectValue(false, UserDefaultKey::islogin);
    const auto signedOut =
        run([](QVHttpClient& c) { c.postHouseCommentAddWithHid("1005", "路过。", 1, "newhouse/comment/add"); });
    EXPECT_FALSE(signedOut.result["result"].boolValue());
    EXPECT_EQ(server().lastRequest("newhouse/comment/add")["params"]["userid"].toString(), "");
}

TEST_F(ProjectScenario, MapSearchGroupsProjectsByDistrictWithTheirPoints)
{
    const Value map = data([](QVHttpClient& c) { c.postMapFinderWithUserName("", "", 1, 0, "", code()); });
    EXPECT_EQ(map["cityname"].toString(), "成都");
    qint64 buildings = 0;
    for (const Value& area : map["arealist"].elements()) {
        ASSERT_GT(area["buildings"].count(), 0);
        for (const Value& b : area["buildings"].elements()) {
            const QStringList point = b["point"].toString().split(',');
            ASSERT_EQ(point.size(), 2);
            // The tolerances tell the two coordinates apart: the first must lie between 103.5 and
            // 104.5, the second between 30.4 and 31.0, so a point with latitude first fails both.
            EXPECT_NEAR(point[0].toDouble(), 104.0, 0.5) << "longitude first";
            EXPECT_NEAR(point[1].toDouble(), 30.7, 0.3);
            EXPECT_EQ(b["types"]["hid"].toString(), b["hid"].toString());
            EXPECT_EQ(b["types"]["areaname"].toString(), area["areaname"].toString());
            ++buildings;
        }
    }
    // The server's total must equal the projects counted across all districts, so none is left out
    // of the grouping.
    EXPECT_EQ(map["count"].integerValue(), buildings);
    // Only the fourth argument differs from the first search: 1 instead of 0 asks for remaining
    // units, which must be some of the projects but fewer than all.
    const Value remaining = data([](QVHttpClient& c) { c.postMapFinderWithUserName("", "", 1, 1, "", code()); });
    EXPECT_GT(remaining["count"].integerValue(), 0);
    EXPECT_LT(remaining["count"].integerValue(), buildings);

    // Near a point: the city there, and only projects within the distance.
    const Value near = server().call(
        "app/v1/newhouse/map",
        Value::dictionary({{"htype", "1"}, {"lat", "39.9042"}, {"lng", "116.4074"}, {"distance", "30000"}}));
    // This search goes straight to the server without the client, so the result flag is checked
    // here before the data is read.
    ASSERT_TRUE(near["result"].boolValue()) << near.toJson().constData();
    EXPECT_EQ(near["data"]["cityname"].toString(), "北京");
    EXPECT_GT(near["data"]["count"].integerValue(), 0);
    const Value beijing =
        server().call("app/v1/newhouse/map", Value::dictionary({{"htype", "1"}, {"websitecode", "bj"}}));
    // The whole city is the upper bound for the search by distance. Equality is allowed, because
    // every project of the city may lie within the radius.
    EXPECT_LE(near["data"]["count"].integerValue(), beijing["data"]["count"].integerValue());
}

// The city page's rules without widgets: the lists by section, the located-city row and what a
// tap on a row chooses, the search over the names, which city and site a choice binds and the
// district and circle rows of the replies.
#include "House/WebCityViewControllerModel.h"

#include <gtest/gtest.h>

#include <functional>

using kit::Value;
using CityModel = WebCityViewControllerModel;
using Tap = WebCityViewControllerModel::Tap;

namespace {

// city() and listed() build the sample that the first four tests query by section and row, by
// search text or by region name. In that model section 0 is the located city, section 1 the hot
// cities, and the letters start at section 2. The last test needs no model: it calls the static
// readers that turn reply lists into Websitemanagement rows.
Websitemanagement city(const QString& areaid, const QString& name, const QString& letter)
{
    return Websitemanagement::initWebsitemanagementWithAreaid(areaid, QStringLiteral("0"), name, letter);
}

CityModel listed(bool withHotCities = true)
{
    CityModel model;
    std::vector<Websitemanagement> hot;
    if (withHotCities)
        hot = {city("510100", "成都", "C")};
    // The letters arrive as C, B, C, M, so the expected B, C, M needs sorting. Within C the given
    // order stays: 重庆 is row 0 and 成都 row 1. The two sites share areaid 510100, so that siteFor()
    // has to pick one.
    model.setLists({city("500100", "重庆", "C"), city("110100", "北京", "B"), city("510100", "成都", "C"),
                    city("510700", "绵阳", "M")},
                   hot,
                   {Website::initWebsiteWithAreaid("510100", "成都站", "cd-old", "1", 1),
                    Website::initWebsiteWithAreaid("510100", "成都站", "cd", "2", 1)});
    return model;
}

}  // namespace

TEST(CityChoiceModel, SectionsFollowTheLettersInOrderAndNameEachRow)
{
    CityModel model = listed();
    EXPECT_TRUE(model.hasLoadedCities());
    EXPECT_EQ(model.letterArr(), QStringList({"B", "C", "M"}));
    // Two fixed sections and three letters make 5, numbered 0 to 4. Section 5 is the first past
    // the end and has 0 rows.
    EXPECT_EQ(model.numberOfSections(), 5);
    EXPECT_EQ(model.numberOfRows(0), 1);
    EXPECT_EQ(model.numberOfRows(1), 1);
    EXPECT_EQ(model.numberOfRows(3), 2);
    EXPECT_EQ(model.numberOfRows(5), 0);
    EXPECT_EQ(model.cityName(1, 0), "成都");
    EXPECT_EQ(model.cityName(2, 0), "北京");
    EXPECT_EQ(model.cityName(3, 0), "重庆");
    EXPECT_EQ(model.cityName(3, 1), "成都");
    // A position without a listed city gives empty text: the located row, a row past the two in
    // section 3, an unknown section and a negative row.
    for (const auto& [section, row] : {std::pair{0, 0}, {3, 2}, {9, 0}, {1, -1}})
        EXPECT_EQ(model.cityName(section, row), "") << section << "," << row;
    EXPECT_EQ(CityModel::sectionForIndex(2), 4);

    struct Header {
        int section;
        QString caption;
        QString letter;
        double height;
    };
    // Section 2 carries both a caption and its letter and is 70 high; section 3 has just a letter
    // and takes 46. Section 5, past the end, still gets a height.
    const Header headers[] = {{0, "当前定位城市", "", 46},
                              {1, "热门城市", "", 46},
                              {2, "全部城市", "B", 70},
                              {3, "", "C", 46},
                              {5, "", "", 46}};
    for (const Header& h : headers) {
        const CityModel::Header shown = model.header(h.section);
        EXPECT_EQ(shown.caption, h.caption) << h.section;
        EXPECT_EQ(shown.letter, h.letter) << h.section;
        EXPECT_DOUBLE_EQ(shown.height, h.height) << h.section;
    }
    EXPECT_FALSE(model.marksListedCities());
    EXPECT_FALSE(model.showsLocateButton());
    // The button needs loaded cities and no hot ones, so a model with nothing loaded does not show
    // it.
    EXPECT_TRUE(listed(false).showsLocateButton());
    EXPECT_FALSE(CityModel().showsLocateButton());
}

TEST(CityChoiceModel, TheLocatedRowChoosesOnlyALocatedCity)
{
    CityModel model = listed();
    struct Step {
        const char* name;
        std::function<void(CityModel&)> change;
        QString text;
        Tap::Kind tap;
        double fontSize;
    };
    // The steps run in order on one model, so each state must fully replace the last: the font
    // drops to 14 for location off and returns to 16 when locating starts again.
    const Step steps[] = {
        {"locating", [](CityModel& m) { m.startLocating(); }, CityModel::kLocating, Tap::Kind::StillLocating, 16},
        {"located", [](CityModel& m) { m.located("成都市"); }, "成都市", Tap::Kind::Choose, 16},
        {"geocoder failed", [](CityModel& m) { m.geocodeFailed(); }, CityModel::kGeocodeFailed, Tap::Kind::Nothing, 16},
        {"location off", [](CityModel& m) { m.locationFailed(); }, CityModel::kLocationOff, Tap::Kind::Nothing, 14},
        {"located again", [](CityModel& m) { m.startLocating(); }, CityModel::kLocating, Tap::Kind::StillLocating, 16},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.change(model);
        EXPECT_EQ(model.locatedRowText(), step.text);
        EXPECT_EQ(model.tapAt(0, 0).kind, step.tap);
        EXPECT_DOUBLE_EQ(model.locatedRowFontSize(), step.fontSize);
    }
    model.located("绵阳市");
    EXPECT_EQ(model.tapAt(0, 0).name, "绵阳市");
    EXPECT_EQ(model.tapAt(3, 1).kind, Tap::Kind::Choose);
    EXPECT_EQ(model.tapAt(3, 1).name, "成都");
    EXPECT_EQ(model.tapAt(3, 7).kind, Tap::Kind::Nothing);
}

TEST(CityChoiceModel, SearchFindsEveryNameHoldingTheTextByLetter)
{
    const CityModel model = listed();
    EXPECT_EQ(model.matches("成"), QStringList({"成都"}));
    EXPECT_EQ(model.matches("阳"), QStringList({"绵阳"}));
    EXPECT_EQ(model.matches("京"), QStringList({"北京"}));
    EXPECT_TRUE(model.matches("").isEmpty());
    EXPECT_TRUE(model.matches("上海").isEmpty());
    EXPECT_FALSE(CityModel::acceptsTyped(" "));
    EXPECT_TRUE(CityModel::acceptsTyped("成 都"));
}

TEST(CityChoiceModel, AChoiceBindsTheListedCityItsStemBeginsAndItsLastSite)
{
    const CityModel model = listed();
    // 成都市 finds the listed 成都 despite its extra 市. 市 alone and the empty text must give no id:
    // every name begins with an empty text, so a plain prefix test would pick a city.
    const std::pair<QString, std::optional<QString>> regions[] = {
        {"成都", "510100"},   {"成都市", "510100"},   {"重庆市", "500100"},
        {"市", std::nullopt}, {"上海", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& [region, areaid] : regions)
        EXPECT_EQ(model.areaIdFor(region), areaid) << region.toStdString();
    ASSERT_TRUE(model.siteFor("510100"));
    // The later of the two sites wins, "cd" over "cd-old". 重庆 is a listed city without a site, so
    // it gets none.
    EXPECT_EQ(model.siteFor("510100")->websitecode, "cd");
    EXPECT_FALSE(model.siteFor("500100"));
}

TEST(CityChoiceModel, DistrictAndCircleRowsReadNumbersAndNullsAsText)
{
    const Value districts =
        Value::array({Value::dictionary({{"areaid", 510104}, {"cityid", "510100"}, {"aname", "锦江区"}}),
                      Value::dictionary({{"areaid", Value::null()}, {"aname", "高新区"}})});
    const std::vector<Websitemanagement> rows = CityModel::districts(districts);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].areaid, "510104");
    EXPECT_EQ(rows[0].pid, "510100");
    EXPECT_EQ(rows[0].cityname, "锦江区");
    EXPECT_EQ(rows[1].areaid, "");
    EXPECT_EQ(rows[1].citysort, "");

    const std::vector<Websitemanagement> circles =
        CityModel::circles(Value::array({Value::dictionary({{"areaid", "510104"}, {"id", 31}, {"name", "春熙路"}})}));
    ASSERT_EQ(circles.size(), 1u);
    EXPECT_EQ(circles[0].areaid, "510104");
    // A circle row keeps the district in areaid and its own id, 31, in pid, whereas a district row
    // has the cityid in pid.
    EXPECT_EQ(circles[0].pid, "31");
    EXPECT_EQ(circles[0].cityname, "春熙路");
}

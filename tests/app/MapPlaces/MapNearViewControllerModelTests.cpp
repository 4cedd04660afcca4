// The nearby map's model: the project's point from its record, the search a category's tap sends,
// and what an answer (places, none, or a failure) puts on the map.
#include "Map/MapNearViewControllerModel.h"

#include <gtest/gtest.h>

#include <cmath>

using kit::Value;

TEST(MapNearModel, TheProjectsPointIsLatitudeAfterTheComma)
{
    MapNearViewControllerModel model;
    // The record writes the longitude first, so "104.0657,30.657" gives latitude 30.657, the part
    // after the comma.
    model.setHouseInfoDic(Value::dictionary({{"title", "A"}, {"coordinate", "104.0657,30.657"}}));
    EXPECT_EQ(model.title(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(model.projectCoordinate().latitude, 30.657);
    EXPECT_DOUBLE_EQ(model.projectCoordinate().longitude, 104.0657);
    // Text without a comma, empty text and a null value each make the latitude NaN. One model is
    // reused throughout, so the point of the earlier record must not survive a new one.
    for (const Value& coordinate : {Value("104.0657"), Value(""), Value::null()}) {
        model.setHouseInfoDic(Value::dictionary({{"coordinate", coordinate}}));
        EXPECT_TRUE(std::isnan(model.projectCoordinate().latitude)) << coordinate.description().toStdString();
    }
}

TEST(MapNearModel, ATapSearchesItsCategoryNearTheProject)
{
    MapNearViewControllerModel model;
    model.setHouseInfoDic(Value::dictionary({{"coordinate", "104.0657,30.657"}}));
    EXPECT_EQ(model.chosen(), -1);
    // The model hands back the search instead of sending it, so its keyword, center and paging can
    // be checked here without a server.
    const auto banks = model.choose(3);
    ASSERT_TRUE(banks);
    EXPECT_EQ(model.chosen(), 3);
    EXPECT_EQ(banks->keyword, QStringLiteral("银行"));
    EXPECT_DOUBLE_EQ(banks->center.latitude, 30.657);
    EXPECT_DOUBLE_EQ(banks->center.longitude, 104.0657);
    EXPECT_EQ(banks->pageIndex, 1);
    EXPECT_EQ(banks->pageCapacity, 10);
    // A tap outside the bar chooses nothing and keeps the last choice.
    EXPECT_FALSE(model.choose(-1));
    // The size is one past the last index, so this call and the one with -1 try both edges of the
    // bar.
    EXPECT_FALSE(model.choose(MapNearViewControllerModel::itemArr().size()));
    EXPECT_EQ(model.chosen(), 3);
}

TEST(MapNearModel, AnAnswerPinsItsPlacesAndAFailurePinsNone)
{
    MapNearViewControllerModel model;
    kit::NearbySearchResult result;
    kit::MapPoi poi;
    poi.location = kit::Location{30.6, 104.1, 0, 0};
    // The same place twice must give two pins, as equal places are not merged.
    result.pois = {poi, poi};

    model.sent(true);
    EXPECT_TRUE(model.searching());
    const auto places = model.answered(result, kit::mapsearch::kNoError);
    EXPECT_FALSE(model.searching());
    ASSERT_EQ(places.size(), 2u);
    EXPECT_DOUBLE_EQ(places[0].latitude, 30.6);
    EXPECT_DOUBLE_EQ(places[0].longitude, 104.1);

    model.sent(true);
    // The same two places come with an error code this time, so the empty answer shows that the
    // code decides and not the list.
    EXPECT_TRUE(model.answered(result, kit::mapsearch::kAmbiguousKeyword).empty());
    EXPECT_FALSE(model.searching());
    EXPECT_EQ(MapNearViewControllerModel::failureText(kit::mapsearch::kAmbiguousKeyword),
              QStringLiteral("起始点有歧义"));
    EXPECT_EQ(MapNearViewControllerModel::failureText(99), QStringLiteral("抱歉，未找到结果"));
}

// The rating's scores without widgets: a control's report becomes whole stars of its aspect, and
// a rating with no star at all is no score.
#include "House/ProjectComments/HouseStarRatingVCModel.h"

#include <gtest/gtest.h>

#include <limits>

TEST(StarRatingModel, AReportBecomesWholeStarsOfItsAspect)
{
    struct Case {
        double rating;
        int stars;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{3.7, 3}, Case{5, 5}, Case{9, 5}, Case{-2, 0}, Case{nan, 0},
                          Case{inf, 0}, Case{-inf, 0}}) {
        HouseStarRatingVCModel model;
        model.setRating(HouseStarRatingVCModel::kTrafficTag, c.rating);
        EXPECT_EQ(model.traffic(), c.stars) << c.rating;
        EXPECT_EQ(model.hasScore(), c.stars != 0) << c.rating;
        EXPECT_EQ(model.total() + model.housetype() + model.mating() + model.environment(), 0) << c.rating;
    }
}

TEST(StarRatingModel, EachTagSetsItsOwnAspectAndOthersChangeNothing)
{
    HouseStarRatingVCModel model;
    model.setRating(HouseStarRatingVCModel::kTotalTag, 1);
    model.setRating(HouseStarRatingVCModel::kHousetypeTag, 2);
    model.setRating(HouseStarRatingVCModel::kMatingTag, 3);
    model.setRating(HouseStarRatingVCModel::kTrafficTag, 4);
    model.setRating(HouseStarRatingVCModel::kEnvironmentTag, 5);
    model.setRating(100, 1);
    model.setRating(106, 1);
    EXPECT_EQ(model.total(), 1);
    EXPECT_EQ(model.housetype(), 2);
    EXPECT_EQ(model.mating(), 3);
    EXPECT_EQ(model.traffic(), 4);
    EXPECT_EQ(model.environment(), 5);

    // Back to no star on every aspect: no score again.
    model.setRating(HouseStarRatingVCModel::kTotalTag, 0);
    EXPECT_TRUE(model.hasScore());
    model.reset();
    EXPECT_FALSE(model.hasScore());
    model.setRating(106, 4);
    EXPECT_FALSE(model.hasScore());
}

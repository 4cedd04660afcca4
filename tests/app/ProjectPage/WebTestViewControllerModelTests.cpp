// The building page's bridge without its widgets: the title it takes from the page and the
// alert's text for the page's answer, whatever the page hands back.
#include "House/ProjectPage/WebTestViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

TEST(BuildingPageModel, OnlyATextIsATitleAndTheAnswerIsShownAsItCame)
{
    WebTestViewControllerModel model;
    model.titleArrived(Value("选楼"));
    EXPECT_EQ(model.title(), "选楼");
    for (const Value& none : {Value(), Value::null(), Value(3), Value::array({"选楼"})}) {
        model.titleArrived(none);
        EXPECT_EQ(model.title(), "") << none.description().toStdString();
    }
    EXPECT_EQ(WebTestViewControllerModel::chosenBuildingText(Value("3栋")), "选中的楼栋:3栋");
    EXPECT_EQ(WebTestViewControllerModel::chosenBuildingText(Value(3)), "选中的楼栋:3");
}

// The sand map's rules without its widgets: the title it shows, the page it loads and the phone
// the room grid receives.
#include "House/ProjectRooms/FloorChooseHouseVCModel.h"

#include <gtest/gtest.h>

using kit::Value;

TEST(SandMapModel, TheGridsPhoneIsTheOpenersWithoutBlanksAndNoneWhenNoneWasGiven)
{
    const struct {
        const char* name;
        Value dataDic;
        Value phone;
    } cases[] = {
        {"a phone with an extension", Value::dictionary({{"phone", "028 8666 8888转2"}}), Value("02886668888,2")},
        {"a number", Value::dictionary({{"phone", 4008001234LL}}), Value("4008001234")},
        // The grid answers the null word with "暂无电话".
        {"JSON null", Value::dictionary({{"phone", Value::null()}}), Value("<null>")},
        {"no phone", Value::dictionary({{"hid", "3"}}), Value()},
    };
    for (const auto& c : cases) {
        FloorChooseHouseVCModel model;
        model.setDataDic(c.dataDic);
        EXPECT_EQ(model.gridPhone(), c.phone) << c.name;
    }
}

TEST(SandMapModel, TheTitleFallsBackToTheNameAndThePageEscapesWhatItSends)
{
    FloorChooseHouseVCModel model;
    model.setDataDic(Value::dictionary({{"hid", "3&bid=9"}, {"name", "锦城"}, {"htype", "2"}}));
    EXPECT_EQ(model.screenTitle(), "锦城");
    EXPECT_EQ(model.htype(), 2);
    EXPECT_EQ(model.hid(), "3&bid=9");
    EXPECT_TRUE(model.pageAddress().contains("hid=3%26bid%3D9&ios=1&islink=ios&bid="))
        << model.pageAddress().toStdString();
    EXPECT_TRUE(model.pageAddress().endsWith("&bid=")) << "no building given";

    // A title given as JSON null shows nothing rather than the name.
    model.setDataDic(Value::dictionary({{"title", Value::null()}, {"name", "锦城"}}));
    EXPECT_EQ(model.screenTitle(), "");
}

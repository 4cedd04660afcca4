// The basic facts' rules without their widgets: each caption shows its own key's value, a missing
// or null fact shows nothing, and the licence picture's address joins the server root once.
#include "House/ProjectPage/HouseBasicInfoViewControllerModel.h"

#include "AppShell/Shell/ApiConfig.h"

#include <gtest/gtest.h>

using kit::Value;
using BasicInfo = HouseBasicInfoViewControllerModel;

TEST(BasicInfoModel, EachRowShowsItsKeysValueAndNothingBeforeTheReply)
{
    // Nothing has been handed to this model yet, so the checks down to the facts describe the
    // state the page shows while it waits.
    BasicInfo model;
    EXPECT_FALSE(model.complete());
    EXPECT_EQ(model.valueAt(0), "");
    EXPECT_EQ(model.captionWidth(BasicInfo::kLicenceRow), 70);
    EXPECT_TRUE(model.licencePictureAddress().isEmpty());
    ASSERT_EQ(BasicInfo::captions().size(), BasicInfo::kRows);
    // Row numbers index captions and keys alike, so a list shorter or longer than kRows would put
    // values beside the wrong captions.
    ASSERT_EQ(BasicInfo::keys().size(), BasicInfo::kRows);

    // Only five keys are sent, and one of them is null. The number 1200 has to come out as text.
    model.factsArrived(Value::dictionary({{"opentime", "2016-05-01"},
                                          {"htype", Value::null()},
                                          {"hnum", 1200},
                                          {"developers", "锦城置业"},
                                          {"prelicense", "upload/licence.jpg"}}));
    EXPECT_TRUE(model.complete());
    EXPECT_EQ(model.valueAt(0), "2016-05-01");
    EXPECT_EQ(model.valueAt(1), "") << "absent";
    EXPECT_EQ(model.valueAt(2), "") << "JSON null";
    EXPECT_EQ(model.valueAt(5), "1200");
    EXPECT_EQ(model.valueAt(10), "锦城置业");
    // kRows is one past the last row, and such an index gives an empty text.
    EXPECT_EQ(model.valueAt(BasicInfo::kRows), "");
    EXPECT_EQ(model.captionWidth(BasicInfo::kLicenceRow), 80);
    EXPECT_EQ(model.captionWidth(0), 70);
}

TEST(BasicInfoModel, TheLicencePictureJoinsTheServerRootWithOneSlash)
{
    // The root's last character is taken to be its slash. With it chopped off, both spellings of
    // the path must give one and the same address.
    QString root = ApiServerRoot();
    root.chop(1);
    for (const char* path : {"upload/licence.jpg", "/upload/licence.jpg"}) {
        BasicInfo model;
        model.factsArrived(Value::dictionary({{"prelicense", path}}));
        EXPECT_EQ(model.licencePictureAddress(), root + "/upload/licence.jpg") << path;
    }
}

// The dynamics list's rules without its widgets: the rows a reply gives, what a row opens and
// what the call button dials.
#include "House/ProjectPage/DynamicListViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

TEST(DynamicListModel, TheRowsAreTheReplysListAndNothingElse)
{
    // One id is a number and the other a string; dynamicIdAt must give both back as text.
    const Value two = Value::array({Value::dictionary({{"id", 31}}), Value::dictionary({{"id", "32"}})});
    // Only an array under "list" makes rows. The count of 2 in the second case adds none, and the
    // string "31,32" is not split into ids.
    const struct {
        const char* name;
        Value data;
        int rows;
    } cases[] = {
        {"a list", Value::dictionary({{"list", two}}), 2},
        {"no list", Value::dictionary({{"count", 2}}), 0},
        {"a list that is none", Value::dictionary({{"list", "31,32"}}), 0},
        {"JSON null", Value::dictionary({{"list", Value::null()}}), 0},
    };
    for (const auto& c : cases) {
        DynamicListViewControllerModel model;
        model.dynamicsArrived(c.data);
        EXPECT_EQ(model.rowCount(), c.rows) << c.name;
    }

    DynamicListViewControllerModel model;
    model.dynamicsArrived(Value::dictionary({{"list", two}}));
    EXPECT_EQ(model.dynamicIdAt(0), "31");
    EXPECT_EQ(model.dynamicIdAt(1), "32");
    EXPECT_EQ(model.dynamicIdAt(2), "") << "a row past the end opens nothing";
    EXPECT_FALSE(model.isLastRow(0));
    // With two rows the last is index 1, since rows count from zero.
    EXPECT_TRUE(model.isLastRow(1));
    // A second reply replaces the first.
    model.dynamicsArrived(Value::dictionary({{"list", Value::array()}}));
    EXPECT_EQ(model.rowCount(), 0);
}

TEST(DynamicListModel, TheCallDialsTheConsultantWithoutBlanksAndNeedsOne)
{
    DynamicListViewControllerModel model;
    model.setTitle1("锦城湖岸");
    EXPECT_EQ(model.screenTitle(), "锦城湖岸动态列表");
    // The literal text "<null>" counts as no phone number, just like an empty string, and leaves
    // the call button without a title.
    for (const char* none : {"", "<null>"}) {
        model.setPhone(none);
        EXPECT_TRUE(model.callTitle().isEmpty()) << none;
    }
    model.setPhone("028 8666 8888转2");
    // The title keeps the number as it was set, blanks and 转 included; only the dialled address is
    // rewritten.
    EXPECT_EQ(model.callTitle(), "028 8666 8888转2");
    // The blanks are dropped and 转, which marks an extension, becomes a comma, the dialling pause
    // before the 2.
    EXPECT_EQ(model.dialAddress(), "tel:02886668888,2");
}

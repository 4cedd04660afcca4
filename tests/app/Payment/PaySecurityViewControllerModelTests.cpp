// The pay security menu's rows and where each leads, without widgets.
#include "Deal/Payment/PaySecurityViewControllerModel.h"

#include <gtest/gtest.h>

namespace {

TEST(PaySecurityViewControllerModel, EachRowOpensItsScreenAndNoOtherRowOpensAny)
{
    using PaySecurityViewControllerModel::Opens;
    // Besides the three working rows, the table probes just past each edge: one row too many in
    // sections 0 and 1, one section too many, and section -1. All must give Nothing.
    const struct {
        int section;
        int row;
        Opens opens;
    } cases[] = {
        {0, 0, Opens::SetPassword}, {0, 1, Opens::ChangePassword}, {1, 0, Opens::RecoverPassword},
        {0, 2, Opens::Nothing},     {1, 1, Opens::Nothing},        {2, 0, Opens::Nothing},
        {-1, 0, Opens::Nothing},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PaySecurityViewControllerModel::opens(c.section, c.row), c.opens) << c.section << "," << c.row;
    // This walks the titles the menu really lists, so a title added without a matching case in
    // opens() fails here even if the table above is left as it was.
    for (int section = 0; section < PaySecurityViewControllerModel::kSections; ++section)
        for (int row = 0; row < PaySecurityViewControllerModel::rowTitles(section).size(); ++row)
            EXPECT_NE(PaySecurityViewControllerModel::opens(section, row), Opens::Nothing)
                << "a row that opens nothing";
}

}  // namespace

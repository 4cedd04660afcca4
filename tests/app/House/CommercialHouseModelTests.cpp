// What the commercial list's tabs list and what it sends for a page, without widgets.
#include "House/CommercialHouseModel.h"
#include "AppShell/Stores/ProjectSummary.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

// Flattens six filter fields in a fixed order, so that one list comparison checks them all. A
// field holding Nothing becomes the word "none" while an empty string stays "", which keeps a
// filter never chosen apart from one that was cleared.
QStringList texts(const ScreeningQuery& query)
{
    QStringList out;
    for (const Value* value :
         {&query.areakey, &query.pricekey, &query.featurekey, &query.htypes, &query.marker, &query.ispoop})
        out << (value->isNothing() ? QStringLiteral("none") : value->toString());
    return out;
}

}  // namespace

TEST(CommercialListModel, EachTabListsItsKindAndFiltersNotChosenGoAsNothing)
{
    EXPECT_EQ(CommercialHouseModel::kindOf(CommercialHouseModel::Tab::Offices).htypes, "3");
    EXPECT_EQ(CommercialHouseModel::kindOf(CommercialHouseModel::Tab::Offices).featureType, ProjectKindOffice);
    EXPECT_EQ(CommercialHouseModel::kindOf(CommercialHouseModel::Tab::Shops).htypes, "2");
    EXPECT_EQ(CommercialHouseModel::kindOf(CommercialHouseModel::Tab::Shops).featureType, ProjectKindShop);

    // The kind passes through as htypes; the marker "1" and ispoop "0" come out the same whatever
    // is chosen.
    EXPECT_EQ(texts(CommercialHouseModel::query(std::nullopt, std::nullopt, std::nullopt, "3")),
              (QStringList{"none", "none", "none", "3", "1", "0"}));
    // The empty price must come out as "", not as "none".
    EXPECT_EQ(texts(CommercialHouseModel::query(QString("12"), QString(""), QString("4"), "2")),
              (QStringList{"12", "", "4", "2", "1", "0"}));
}

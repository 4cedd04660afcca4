// What the residential list's kind decides and what it sends for a page, without widgets.
#include "House/ScreenHouesViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;

namespace {

// Lists the six fields in a fixed order: area, price, feature, htypes, marker, ispoop. A missing
// value reads "none", so it can't pass for the empty strings expected below.
QStringList queryTexts(const ScreeningQuery& query)
{
    QStringList out;
    for (const Value* value :
         {&query.areakey, &query.pricekey, &query.featurekey, &query.htypes, &query.marker, &query.ispoop})
        out << (value->isNothing() ? QStringLiteral("none") : value->toString());
    return out;
}

}  // namespace

TEST(ResidentialListModel, TheListsKindChoosesItsEventMapAndWhatItAsksFor)
{
    const struct {
        int ispoop;
        QString event;
        bool map;
        // The expected last field of the query, which is not the kind itself: kind 2 sends 1,
        // while kinds 1 and 0 both send 0.
        QString remaining;
    } kinds[] = {
        {1, "quvanapp_xinfang", true, "0"}, {2, "quvanapp_weifang", true, "1"}, {0, "quvanapp_weifang", false, "0"}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.ispoop);
        EXPECT_EQ(ScreenHouesViewControllerModel::openingEvent(kind.ispoop), kind.event);
        EXPECT_EQ(ScreenHouesViewControllerModel::offersMap(kind.ispoop), kind.map);
        // With nothing chosen, area falls back to "0" but price and feature go out as empty
        // strings.
        EXPECT_EQ(
            queryTexts(ScreenHouesViewControllerModel::query(std::nullopt, std::nullopt, std::nullopt, kind.ispoop)),
            (QStringList{"0", "", "", "1", "2", kind.remaining}));
    }
    EXPECT_EQ(ScreenHouesViewControllerModel::mapIsNew(1), 0);
    EXPECT_EQ(ScreenHouesViewControllerModel::mapIsNew(2), 1);
    // Chosen keys replace those defaults in argument order, and the last three fields stay as for
    // kind 1.
    EXPECT_EQ(queryTexts(ScreenHouesViewControllerModel::query(QString("7"), QString("3"), QString("9"), 1)),
              (QStringList{"7", "3", "9", "1", "2", "0"}));
}

// The room subscription entry's rules without widgets: the cards of the list reply, what a card
// opens and when a search goes out.
#include "Deal/Booking/ChooseHouseSubscriptionViewControllerModel.h"

#include <gtest/gtest.h>

using kit::Value;
using Model = ChooseHouseSubscriptionViewControllerModel;

namespace {

TEST(SubscriptionEntryModel, CardsFromTheListAndWhatACardOpens)
{
    Model model;
    model.setProjects(Value::dictionary({{"hid", 1}}));
    EXPECT_EQ(model.count(), 0);

    const Value projects = Value::array(
        {Value::dictionary({{"hid", 1001},
                            {"name", "锦城"},
                            {"address", "高新区"},
                            {"averageprice", 12800.6},
                            {"imgurl", "/pictures/1001.jpg"}}),
         Value::dictionary({{"hid", 1002}, {"name", Value::null()}, {"averageprice", Value::null()}}), Value("x")});
    model.setProjects(projects);
    ASSERT_EQ(model.count(), 3);
    for (const QString& root : {QStringLiteral("http://127.0.0.1:8080/"), QStringLiteral("http://127.0.0.1:8080")}) {
        const Model::Card card = model.card(0, root);
        EXPECT_EQ(card.name, QStringLiteral("锦城"));
        EXPECT_EQ(card.address, QStringLiteral("高新区"));
        EXPECT_EQ(card.price, QStringLiteral("12800"));
        EXPECT_EQ(card.imageUrl, QStringLiteral("http://127.0.0.1:8080/pictures/1001.jpg"));
    }
    const Model::Card bare = model.card(1, QString());
    EXPECT_TRUE(bare.name.isEmpty());
    EXPECT_EQ(Model::shownPrice(bare.price), QStringLiteral("待定"));

    // The building choice gets the card's project as a subscription's, and the list keeps its own.
    const Value opened = model.projectOpened(0);
    EXPECT_EQ(opened["htype"].toString(), QStringLiteral("1"));
    EXPECT_EQ(opened["hid"].intValue(), 1001);
    EXPECT_TRUE(model.projects().at(0)["htype"].isAbsent());
    // Nothing outside the list, nor for an entry that is no project.
    for (const int index : {-1, 2, 3})
        EXPECT_FALSE(model.projectOpened(index).isDictionary()) << index;
}

TEST(SubscriptionEntryModel, OnlyAKeywordIsSearchedFor)
{
    const std::pair<const char*, bool> cases[] = {{"锦城", true}, {" 锦城 ", true}, {"", false}, {"   ", false}};
    for (const auto& [keyword, searched] : cases)
        EXPECT_EQ(Model::searches(QString::fromUtf8(keyword)), searched) << keyword;
}

}  // namespace

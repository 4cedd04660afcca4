// The openers a lower area opens a higher screen through: each makes the screen its caller asks
// for, set up as asked, and a caller that asks what a screen is hears it of that screen alone.
#include "AppShell/Shell/Screens.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"

#include <gtest/gtest.h>

TEST(ScreenOpeners, TheProjectPageGetsWhatItsCallerHandsOn)
{
    const kit::Value building = kit::Value::dictionary({{QStringLiteral("hid"), QStringLiteral("7")}});
    auto page = std::dynamic_pointer_cast<HouseDetailViewController>(
        Screens::opener().projectPage(QStringLiteral("7"), 2, building));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->hid(), QStringLiteral("7"));
    EXPECT_EQ(page->htype(), 2);
    EXPECT_EQ(page->buildingDic(), building);
}

TEST(ScreenOpeners, AScreenIsKnownByItsKindAlone)
{
    const Screens::Openers& o = Screens::opener();
    auto subscription = o.roomSubscription(QStringLiteral("7"), 1, kit::Value());
    auto project = o.projectPage(QStringLiteral("7"), 1, kit::Value());
    auto keeper = std::make_shared<BuyHouseKeeperVC>();
    ASSERT_TRUE(std::dynamic_pointer_cast<HouseRoomsubscribeVC>(subscription));
    EXPECT_TRUE(o.isRoomSubscription(subscription.get()));
    EXPECT_FALSE(o.isRoomSubscription(project.get()));
    EXPECT_FALSE(o.isRoomSubscription(nullptr));
    EXPECT_TRUE(o.isKeeperTab(keeper.get()));
    EXPECT_FALSE(o.isKeeperTab(subscription.get()));
    EXPECT_FALSE(o.isKeeperTab(nullptr));
}

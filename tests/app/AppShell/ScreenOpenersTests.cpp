// The openers a lower area opens a higher screen through: the launch installs every one, each
// makes the screen its caller asks for, set up as asked, a caller that asks what a screen is hears
// it of that screen alone, and an opener nobody installed opens nothing, says so, and stops a caller
// that asks for the sign-in first.
#include "AppShell/Shell/Screens.h"
#include "Assistant/Keeper/BuyHouseKeeperVC.h"
#include "Deal/Booking/HouseRoomsubscribeVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "Start/ScreenOpeners.h"
#include "User/Account/LoginViewController.h"
#include "kit/foundation/Log.h"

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

TEST(ScreenOpeners, TheLaunchInstallsEveryOpener)
{
    Screens::install({});
    ASSERT_FALSE(Screens::missing().isEmpty());
    ScreenOpeners::install();
    EXPECT_EQ(Screens::missing(), QStringList());
}

TEST(ScreenOpeners, AnOpenerTheCheckLeavesOutIsNamedMissing)
{
    Screens::Openers openers = Screens::opener();
    // As an opener added to Openers and not to missing()'s list.
    const Screens::Opener<void()> forgotten{openers.names, "forgotten"};
    Screens::install(std::move(openers));
    EXPECT_EQ(Screens::missing(), QStringList{QStringLiteral("forgotten")});
    ScreenOpeners::install();
}

TEST(ScreenOpeners, AnOpenerNotInstalledOpensNothingAndSaysSo)
{
    QStringList logged;
    const int sink = kit::addLogSink([&](const QString& line) { logged << line; });
    Screens::install({});
    const Screens::Openers& o = Screens::opener();
    EXPECT_EQ(o.signIn(Screens::SignInThen::ResumeOpener, {}), nullptr);
    EXPECT_EQ(o.offerInfo(Screens::OfferKind::Coupon, kit::Value()), nullptr);
    EXPECT_FALSE(o.isKeeperTab(nullptr));
    // Signed out or not, the caller stops: no sign-in stands behind the answer.
    const auto page = std::make_shared<kit::ViewController>();
    EXPECT_EQ(o.signInFirst(*page, {}), Screens::SignInState::Needed);
    o.connectChat();
    ScreenOpeners::install();
    kit::removeLogSink(sink);
    ASSERT_EQ(logged.size(), 5);
    EXPECT_TRUE(logged.at(0).contains(QStringLiteral("\"signIn\"")));
    EXPECT_TRUE(logged.at(3).contains(QStringLiteral("\"signInFirst\"")));
    EXPECT_TRUE(logged.at(4).contains(QStringLiteral("\"connectChat\"")));

    // Installed again, the sign-in leaves as it was asked to.
    auto login = std::dynamic_pointer_cast<LoginViewController>(
        Screens::opener().signIn(Screens::SignInThen::OpenAssistantThread, {}));
    ASSERT_TRUE(login);
    EXPECT_EQ(login->fromFlag(), Screens::SignInThen::OpenAssistantThread);
}

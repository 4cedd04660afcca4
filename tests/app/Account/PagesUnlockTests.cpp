// The unit-type and room pages' favourites: signed out, the tap opens the sign-in screen, which
// brings the buyer back to the page; the same tap then keeps the favourite on the server.
#include "../ProjectRooms/RoomsTestSupport.h"
#include "../ProjectUnitTypes/UnitTypeTestSupport.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "User/LoginViewController.h"

namespace {

namespace kt = kit::testing;
using kit::Value;

// Signs buyer01 in on the sign-in screen on top of `navigation`, typing as a person, and waits
// until the screen has brought the buyer back to `page`.
void signInThroughTheScreen(kit::NavigationController& navigation, kit::ViewController* page)
{
    LoginViewController* login = nullptr;
    ASSERT_TRUE(kt::pumpUntil([&] {
        login = dynamic_cast<LoginViewController*>(navigation.topViewController());
        return login != nullptr;
    }));
    EXPECT_EQ(login->fromFlag(), 0) << "the page asks for no resume";
    ASSERT_TRUE(kt::pumpUntil([] { return !kit::StatusHUD::isVisible(); }));
    login->userNameField->setText(QString());
    kt::typeText(login->userNameField, QStringLiteral("buyer01"));
    kt::typeText(login->pwdField, QStringLiteral("123456"));
    ASSERT_TRUE(kt::tap(login->btn_login));
    ASSERT_TRUE(kt::pumpUntil(
        [&] { return UserDefaults::readBool(UserDefaultKey::islogin) && navigation.topViewController() == page; }));
    ASSERT_TRUE(kt::pumpUntil([] { return !kit::StatusHUD::isVisible(); }));
}

class UnitTypeUnlock : public unittypetest::UnitTypeScreenTest {};

TEST_F(UnitTypeUnlock, TheFavouriteWorksOnceTheSignInBringsTheBuyerBack)
{
    const unittypetest::UnitType t = richUnitType();
    const Value detail = projectDetail(t);
    Value row;
    for (const Value& group : detail["housetype"].elements())
        for (const Value& entry : group["data"].elements())
            if (textOf(entry["aid"]) == t.aid)
                row = entry;
    ASSERT_TRUE(row.isDictionary());
    auto page = std::make_shared<HouseModelDetailViewController>();
    page->setHid(textOf(row["aid"]));
    page->setHtype(t.htype);
    page->setHouseDic(Value::dictionary({{"hid", t.hid}, {"htype", t.htype}, {"name", detail["title"]}}));
    page->setGetDic(row);
    push(page);
    ASSERT_TRUE(kt::pumpUntil([&] { return page->mainTable && !page->mainTable->isHidden(); }, 20000));
    ASSERT_TRUE(kt::pumpUntil([] {
        kit::AttachedHUD* hud = BlackHUDHelper::shareInstance().progressHUD();
        return !hud || !hud->isVisible();
    }));

    ASSERT_TRUE(kt::tap(page->favouriteButton()));
    signInThroughTheScreen(*navigation, page.get());
    EXPECT_TRUE(server().lastRequest("collect/add").isAbsent());

    ASSERT_TRUE(kt::tap(page->favouriteButton()));
    ASSERT_TRUE(kt::pumpUntil([&] { return page->iscollect(); }));
    EXPECT_EQ(page->favouriteButton()->currentTitle(), "已收藏");
    EXPECT_EQ(server().lastRequest("collect/add")["params"]["username"].toString(), "buyer01");
}

class RoomUnlock : public roomtest::RoomScreenTest {};

TEST_F(RoomUnlock, TheFavouriteWorksOnceTheSignInBringsTheBuyerBack)
{
    const auto [floor, index] = floorWithRoom(false);
    ASSERT_GE(index, 0);
    auto page = std::make_shared<HousingDetailsVC>();
    page->setRoomDic(floor);
    page->setRoomIndex(index);
    page->setRoomLocationDic(Value::dictionary({{"BuildingName", "1"}, {"UnitName", "1"}, {"HouseName", "锦城湖岸"}}));
    push(page);
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->mainScrollView->isHidden(); }));
    ASSERT_TRUE(busyOverlayGone());

    ASSERT_TRUE(kt::tap(page->markBtn));
    signInThroughTheScreen(*navigation, page.get());
    EXPECT_TRUE(server().lastRequest("collect/add").isAbsent());

    ASSERT_TRUE(kt::tap(page->markBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return page->iscollect(); }));
    EXPECT_TRUE(page->markBtn->isSelected());
    const Value add = server().lastRequest("collect/add")["params"];
    EXPECT_EQ(add["username"].toString(), "buyer01");
    EXPECT_EQ(add["type"].toString(), "3");
}

}  // namespace

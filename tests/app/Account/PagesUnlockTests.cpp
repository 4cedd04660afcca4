// The unit-type and room pages' favourites: signed out, the tap opens the sign-in screen, which
// brings the buyer back to the page; the page then asks again as the account and shows the
// favourite the account keeps, without repeating the tap, and the next tap changes it.
#include "../ProjectRooms/RoomsTestSupport.h"
#include "../ProjectUnitTypes/UnitTypeTestSupport.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "House/ProjectUnitTypes/RecommendHousesCell.h"
#include "House/ProjectUnitTypes/HouseModelDetailViewController.h"
#include "User/Account/LoginViewController.h"
#include "User/Account/RegistViewController.h"

#include <QDateTime>

namespace {

namespace kt = kit::testing;
using kit::Value;

constexpr int kUnitTypeFavourite = 2;
constexpr int kRoomFavourite = 3;

// buyer01 as the server knows it, through a session of the test's own (not the app's).
class BuyerOnServer {
public:
    BuyerOnServer()
    {
        const Value reply = call(
            QStringLiteral("user/login"),
            Value::dictionary({{"username", "buyer01"}, {"password", DataTypeManipulation::myThreedMD5("123456")}}));
        EXPECT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
        code_ = reply["usercod"].toString();
    }

    // Makes the target a favourite of the buyer, or not, whatever an earlier test left.
    void setFavourite(int type, const QString& id, bool kept) const
    {
        call(kept ? QStringLiteral("collect/add") : QStringLiteral("collect/cancel"),
             Value::dictionary({{"type", type}, {"id", id}}));
        EXPECT_EQ(isFavourite(type, id), kept);
    }

    // Whether the server shows the target to the buyer as a favourite.
    bool isFavourite(int type, const QString& id) const
    {
        const QString path =
            type == kRoomFavourite ? QStringLiteral("newhouse/room/show") : QStringLiteral("newhouse/housetype/show");
        return call(path, Value::dictionary({{"id", id}, {"htype", 1}}))["data"]["iscollect"].boolValue();
    }

    // How many favourites of the kind the buyer has.
    qint64 count(int type) const
    {
        const Value data = call(QStringLiteral("user/favorable/count"), Value::dictionary())["data"];
        return data[type == kRoomFavourite ? "room" : "typehouse"].integerValue();
    }

private:
    Value call(const QString& path, Value params) const
    {
        params.set(QStringLiteral("i"), 123456);
        params.set(QStringLiteral("k"), ClientKey());
        if (!code_.isEmpty())
            params.set(QStringLiteral("usercod"), code_);
        return kt::SampleServer::shared().call(QStringLiteral("app/v1/") + path, params);
    }

    QString code_;
};

int requestsTo(const QString& pathEnd)
{
    int n = 0;
    for (const Value& r : kt::SampleServer::shared().requests().elements())
        n += r["path"].toString().endsWith(pathEnd) ? 1 : 0;
    return n;
}

bool busyOverlayGone()
{
    return kt::pumpUntil([] {
        kit::AttachedHUD* hud = BlackHUDHelper::shareInstance().progressHUD();
        return !hud || !hud->isVisible();
    });
}

// Signs buyer01 in on the sign-in screen that `page` pushed, typing as a person, and waits until
// the screen has brought the buyer back to `page` and the page has asked for `detailPath` again.
void signInThroughTheScreen(kit::NavigationController& navigation, kit::ViewController* page, const QString& detailPath)
{
    LoginViewController* login = nullptr;
    ASSERT_TRUE(kt::pumpUntil([&] {
        login = dynamic_cast<LoginViewController*>(navigation.topViewController());
        return login != nullptr;
    }));
    EXPECT_EQ(login->fromFlag(), Screens::SignInThen::ResumeOpener) << "back to the page, which hears of the sign-in";
    EXPECT_EQ(dynamic_cast<kit::ViewController*>(login->delegate().get()), page);
    ASSERT_TRUE(kt::statusOverlayGone());
    const int asked = requestsTo(detailPath);
    login->userNameField->setText(QString());
    kt::typeText(login->userNameField, QStringLiteral("buyer01"));
    kt::typeText(login->pwdField, QStringLiteral("123456"));
    ASSERT_TRUE(kt::tap(login->btn_login));
    ASSERT_TRUE(kt::pumpUntil(
        [&] { return UserDefaults::readBool(UserDefaultKey::islogin) && navigation.topViewController() == page; }));
    ASSERT_TRUE(kt::pumpUntil([&] { return requestsTo(detailPath) == asked + 1; }));
    ASSERT_TRUE(busyOverlayGone());
    ASSERT_TRUE(kt::statusOverlayGone());
}

// Whether the account already keeps the favourite when the buyer, signed out, taps it.
const struct {
    const char* name;
    bool kept;
} kAccountStates[] = {{"already a favourite", true}, {"not yet a favourite", false}};

class UnitTypeUnlock : public unittypetest::UnitTypeScreenTest {};

TEST_F(UnitTypeUnlock, BackFromTheSignInThePageShowsTheAccountsFavourite)
{
    const unittypetest::UnitType t = richUnitType();
    const Value detail = projectDetail(t);
    Value row;
    for (const Value& group : detail["housetype"].elements())
        for (const Value& entry : group["data"].elements())
            if (textOf(entry["aid"]) == t.aid)
                row = entry;
    ASSERT_TRUE(row.isDictionary());
    const BuyerOnServer buyer;

    for (const auto& state : kAccountStates) {
        SCOPED_TRACE(state.name);
        clearSettings();
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        buyer.setFavourite(kUnitTypeFavourite, t.aid, state.kept);
        const qint64 favourites = buyer.count(kUnitTypeFavourite);
        server().reset();

        auto page = std::make_shared<HouseModelDetailViewController>();
        page->setHid(textOf(row["aid"]));
        page->setHtype(t.htype);
        page->setHouseDic(Value::dictionary({{"hid", t.hid}, {"htype", t.htype}, {"name", detail["title"]}}));
        page->setGetDic(row);
        push(page);
        ASSERT_TRUE(kt::pumpUntil([&] { return page->mainTable && !page->mainTable->isHidden(); }));
        ASSERT_TRUE(busyOverlayGone());
        EXPECT_EQ(page->favouriteButton()->currentTitle(), "收藏") << "signed out, nobody's favourite";
        const int sections = page->mainTable->numberOfSections();

        ASSERT_TRUE(kt::tap(page->favouriteButton()));
        signInThroughTheScreen(*navigation, page.get(), QStringLiteral("newhouse/housetype/show"));
        EXPECT_EQ(server().lastRequest("newhouse/housetype/show")["params"]["username"].toString(), "buyer01");
        EXPECT_EQ(page->iscollect(), state.kept);
        EXPECT_EQ(page->favouriteButton()->currentTitle(), state.kept ? "已收藏" : "收藏");
        // The tap that asked for the account is not repeated, and the reload shows the page once.
        EXPECT_TRUE(server().lastRequest("collect/add").isAbsent());
        EXPECT_TRUE(server().lastRequest("collect/cancel").isAbsent());
        EXPECT_EQ(buyer.isFavourite(kUnitTypeFavourite, t.aid), state.kept);
        EXPECT_EQ(buyer.count(kUnitTypeFavourite), favourites);
        // The reload replaces the lists the page shows instead of adding to them.
        EXPECT_EQ(page->mainTable->numberOfSections(), sections);
        const int last = sections - 1;
        ASSERT_EQ(page->sectionKind(last), HouseModelDetailViewController::Section::SameArea);
        const auto sameAreaRow = kit::IndexPath::forRow(0, last);
        page->mainTable->scrollToRowAtIndexPath(sameAreaRow, kit::TableView::ScrollPosition::Middle, false);
        page->mainTable->layoutIfNeeded();
        auto* sameArea = qobject_cast<RecommendHousesCell*>(page->mainTable->cellForRowAtIndexPath(sameAreaRow));
        ASSERT_NE(sameArea, nullptr);
        EXPECT_EQ(sameArea->equalhouse().count(), page->houseTypeDetailDic()["equalhouse"].count());
        page->mainTable->setContentOffset(page->mainTable->minimumContentOffset());
        kt::settle();
        if (state.kept) {
            kt::pumpUntil([&] { return kt::picturesLoaded(page->view()); });
            kt::screenshot(window.get(), "unit_type_page_favourite_after_sign_in");
        }

        // The next tap changes the favourite.
        ASSERT_TRUE(kt::tap(page->favouriteButton()));
        ASSERT_TRUE(kt::pumpUntil([&] { return page->iscollect() != state.kept; }));
        EXPECT_EQ(page->favouriteButton()->currentTitle(), state.kept ? "收藏" : "已收藏");
        EXPECT_EQ(buyer.isFavourite(kUnitTypeFavourite, t.aid), !state.kept);
        EXPECT_EQ(buyer.count(kUnitTypeFavourite), favourites + (state.kept ? -1 : 1));
    }
}

class RoomUnlock : public roomtest::RoomScreenTest {};

// The room page of a room on sale, as the grid opens it, signed out.
std::shared_ptr<HousingDetailsVC> roomPage(const Value& floor, int index)
{
    auto page = std::make_shared<HousingDetailsVC>();
    page->setRoomDic(floor);
    page->setRoomIndex(index);
    page->setRoomLocationDic(Value::dictionary({{"BuildingName", "1"}, {"UnitName", "1"}, {"HouseName", "锦城湖岸"}}));
    return page;
}

TEST_F(RoomUnlock, BackFromTheSignInTheRoomIsTheAccountsFavourite)
{
    const auto [floor, index] = floorWithRoom(false);
    ASSERT_GE(index, 0);
    const QString rid = floor["RoomsList"].at(index)["HouseSourceId"].description();
    const BuyerOnServer buyer;

    for (const auto& state : kAccountStates) {
        SCOPED_TRACE(state.name);
        clearSettings();
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        buyer.setFavourite(kRoomFavourite, rid, state.kept);
        const qint64 favourites = buyer.count(kRoomFavourite);
        server().reset();

        auto page = push(roomPage(floor, index));
        ASSERT_TRUE(kt::pumpUntil([&] { return !page->mainScrollView->isHidden(); }));
        ASSERT_TRUE(busyOverlayGone());
        EXPECT_FALSE(page->markBtn->isSelected()) << "signed out, nobody's favourite";

        // The tap that asked for the sign-in is done once the buyer is back: the room is kept,
        // and asked for only when the account did not keep it already.
        ASSERT_TRUE(kt::tap(page->markBtn));
        signInThroughTheScreen(*navigation, page.get(), QStringLiteral("newhouse/room/show"));
        ASSERT_TRUE(kt::pumpUntil([&] { return page->iscollect(); }));
        EXPECT_TRUE(page->markBtn->isSelected());
        EXPECT_TRUE(page->immediatelySubscribeBtn->isEnabled()) << "the reloaded room can be subscribed to";
        EXPECT_EQ(server().lastRequest("collect/add").isAbsent(), state.kept);
        EXPECT_TRUE(server().lastRequest("collect/cancel").isAbsent());
        EXPECT_TRUE(buyer.isFavourite(kRoomFavourite, rid));
        EXPECT_EQ(buyer.count(kRoomFavourite), favourites + (state.kept ? 0 : 1));
        ASSERT_TRUE(kt::statusOverlayGone());
        if (state.kept) {
            kt::pumpUntil([&] { return kt::picturesLoaded(page->view()); });
            kt::screenshot(window.get(), "room_page_favourite_after_sign_in");
        }

        // The next tap takes it back.
        ASSERT_TRUE(kt::tap(page->markBtn));
        ASSERT_TRUE(kt::pumpUntil([&] { return !page->iscollect(); }));
        EXPECT_FALSE(page->markBtn->isSelected());
        const Value sent = server().lastRequest("collect/cancel")["params"];
        EXPECT_EQ(sent["username"].toString(), "buyer01");
        EXPECT_EQ(sent["type"].toString(), "3");
        EXPECT_FALSE(buyer.isFavourite(kRoomFavourite, rid));
        EXPECT_EQ(buyer.count(kRoomFavourite), favourites - (state.kept ? 1 : 0));
    }
}

// A newcomer who taps 收藏 registers on the sign-in screen's way: the registration goes back to
// that sign-in with the new account, which signs in and returns to the room, and the tap that
// asked for the account is done, as after a direct sign-in.
TEST_F(RoomUnlock, ANewcomerWhoRegistersOnTheWayIsBackOnTheRoomWithItKept)
{
    const auto [floor, index] = floorWithRoom(false);
    ASSERT_GE(index, 0);
    clearSettings();
    auto page = push(roomPage(floor, index));
    const std::size_t depth = navigation->viewControllers().size();
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->mainScrollView->isHidden(); }));
    ASSERT_TRUE(busyOverlayGone());

    ASSERT_TRUE(kt::tap(page->markBtn));
    LoginViewController* login = nullptr;
    ASSERT_TRUE(
        kt::pumpUntil([&] { return (login = dynamic_cast<LoginViewController*>(navigation->topViewController())); }));
    ASSERT_TRUE(kt::statusOverlayGone());
    ASSERT_TRUE(kt::tap(login->btn_register));
    RegistViewController* regist = nullptr;
    ASSERT_TRUE(
        kt::pumpUntil([&] { return (regist = dynamic_cast<RegistViewController*>(navigation->topViewController())); }));

    const QString number =
        QStringLiteral("182%1").arg(QDateTime::currentSecsSinceEpoch() % 100000000, 8, 10, QLatin1Char('0'));
    kt::typeText(regist->reUserNameField, number);
    ASSERT_TRUE(kt::tap(regist->sendEmailBtn));
    QString code;
    ASSERT_TRUE(kt::pumpUntil([&] {
        const Value sent = server().call("__test__/codes", Value::dictionary({{"to", number}}));
        code = sent.count() > 0 ? sent.at(sent.count() - 1)["code"].toString() : QString();
        return !code.isEmpty();
    }));
    ASSERT_TRUE(kt::statusOverlayGone());
    kt::typeText(regist->reEmailCodeField, code);
    kt::typeText(regist->rePwdField, QStringLiteral("abcdef"));
    ASSERT_TRUE(kt::tap(regist->registButton));

    ASSERT_TRUE(kt::pumpUntil([&] {
        return UserDefaults::readBool(UserDefaultKey::islogin) && navigation->topViewController() == page.get();
    }));
    EXPECT_EQ(navigation->viewControllers().size(), depth) << "the sign-in and the registration are gone";
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), number);
    ASSERT_TRUE(kt::pumpUntil([&] { return page->iscollect(); }));
    EXPECT_TRUE(page->markBtn->isSelected());
    EXPECT_EQ(server().lastRequest("collect/add")["params"]["username"].toString(), number);
    EXPECT_TRUE(page->immediatelySubscribeBtn->isEnabled());
    ASSERT_TRUE(kt::statusOverlayGone());
    ASSERT_TRUE(busyOverlayGone());
    kt::screenshot(window.get(), "room_page_favourite_after_registration");
}

}  // namespace

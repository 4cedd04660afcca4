// The room page against the server's rooms: its figures, the fixed mortgage estimate, the site
// plan with the room's building, the actions (sign-in first where an account is needed), the
// favourite, the share and the failures.
#include "RoomsTestSupport.h"
#include "../SignInSupport.h"

#include "AppShell/Shell/AppConfig.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "Deal/TheRulesViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "Tools/FangDaiViewController.h"
#include "User/Account/LoginViewController.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/ShareSheet.h"

#include <algorithm>

#include <gtest/gtest.h>

using namespace roomtest;
using Fault = kit::testing::SampleServer::Fault;

namespace {

// Checks the room page in two ways: the pure figure and text functions with fixed inputs, and the
// live page against the sample server. A screen test opens a page on a sold or unsold room, waits
// until its content is visible and the busy overlay is gone, and then reads labels or taps. Its
// expected texts largely come from the same model functions run on the loaded data, so those tests
// check the wiring while the fixed inputs pin the numbers. Sign-in and injected faults must be set
// up before the action whose request they affect, and a pushed screen is popped before the page
// below is used again.
class RoomDetail : public RoomScreenTest {
protected:
    std::shared_ptr<HousingDetailsVC> open(bool sold)
    {
        const auto [floor, index] = floorWithRoom(sold);
        // A function that returns a value cannot use a fatal gtest assertion, so a missing room is
        // recorded as a failure here and the page is still pushed.
        EXPECT_GE(index, 0);
        auto page = std::make_shared<HousingDetailsVC>();
        // The page gets its floor, the room's index in it and the location before it is pushed,
        // the same three things the grid hands over.
        page->setRoomDic(floor);
        page->setRoomIndex(index);
        page->setRoomLocationDic(
            Value::dictionary({{"BuildingName", "1"}, {"UnitName", "1"}, {"HouseName", "锦城湖岸"}}));
        return push(page);
    }
    static bool filled(const std::shared_ptr<HousingDetailsVC>& page)
    {
        // The overlay is looked at only once the content is visible. A time-out gives false, so
        // callers assert the result before they read any label.
        return kt::pumpUntil([&] { return !page->mainScrollView->isHidden(); }) && busyOverlayGone();
    }
    // Signs the demo account in as the sign-in screen does.
    static void signIn() { apptest::signInOnServer(QStringLiteral("demo")); }
};

}  // namespace

TEST(RoomDetailFigures, PlansEstimateAndShareText)
{
    struct PlanCase {
        Value data;
        QString text;
    };
    // A discount of 0, an empty string, null or the null word drops out. Each percentage that is
    // present is followed by four blanks, so "98" alone still ends in blanks, while the free text
    // comes last with none.
    const PlanCase plans[] = {
        {Value::dictionary({{"allfund", 0}, {"mortgage", 98}, {"staging", ""}, {"favorable", Value::null()}}),
         "按揭98%    "},
        {Value::dictionary({{"allfund", "95"}, {"staging", 98}, {"favorable", "送车位"}}),
         "全款95%    分期98%    送车位"},
        {Value::dictionary({{"favorable", "<null>"}}), ""},
    };
    for (const PlanCase& c : plans)
        EXPECT_EQ(HousingDetailsVCModel::preferentialText(c.data), c.text);

    // A price of 1000000 splits into a 30% down payment, 300000 or 30.00万, and a 70% loan, 700000
    // or 70.00万. The monthly figure keeps one decimal, the other two keep two.
    const auto e = HousingDetailsVCModel::estimate(1000000);
    EXPECT_EQ(e.monthly, "5076.0元");
    EXPECT_EQ(e.payment, "30.00万元");
    EXPECT_EQ(e.loan, "70.00万元");
    EXPECT_EQ(HousingDetailsVCModel::priceText(Value::dictionary({{"totalprice", 1000000}})), "100.00");
    // 1234567 divided by 10000 is 123.4567, which shows that the price is rounded to two decimals
    // and not cut to 123.45.
    EXPECT_EQ(HousingDetailsVCModel::priceText(Value::dictionary({{"totalprice", 1234567}})), "123.46");

    // Blanks go and 转 becomes a comma, so the extension 12 follows the number in a form that can
    // be dialled.
    EXPECT_EQ(HousingDetailsVCModel::salesPhone(Value::dictionary({{"phone", "028 8666 8888转 12"}})),
              "02886668888,12");
    EXPECT_EQ(HousingDetailsVCModel::salesPhone(Value::dictionary({{"phone", Value::null()}})), "");

    // The floor is a number and the building a string on purpose: both kinds must come out as
    // plain digits in the sentence.
    Value data = Value::dictionary({{"hname", "锦城湖岸"},
                                    {"building", "3"},
                                    {"unit", "1"},
                                    {"floor", 12},
                                    {"roomnumber", "1203"},
                                    {"areaname", "高新区"},
                                    {"totalprice", 1000000},
                                    {"shareurl", Value::null()}});
    // The share gives the price in whole yuan, not in units of ten thousand as the price label
    // does, and a null address adds nothing, not even a blank.
    EXPECT_EQ(HousingDetailsVCModel::shareText(data), "锦城湖岸3栋1单元12层1203号，位于高新区，总价为1000000元");
    data.set("shareurl", "http://s/r/1");
    // Without a price the text says "--" and leaves out the unit 元.
    data.set("totalprice", Value::null());
    EXPECT_EQ(HousingDetailsVCModel::shareText(data), "锦城湖岸3栋1单元12层1203号，位于高新区，总价为-- http://s/r/1");
    // A name of 300 characters forces the cut. Only the sentence is shortened, here to 235
    // characters; with the blank and the 12 characters of the address that makes 248, and the
    // address stays whole so that it can still be opened.
    data.set("hname", QString(300, QChar(u'湖')));
    const QString cut = HousingDetailsVCModel::shareText(data);
    EXPECT_EQ(cut, QString(235, QChar(u'湖')) + " http://s/r/1");
}

TEST(RoomDetailFigures, TheTitleIsTheProjectsName)
{
    // The two sources carry different project names, so a title taken from the wrong one cannot
    // pass unnoticed.
    const Value grid = Value::dictionary({{"BuildingName", "5"}, {"UnitName", "2"}, {"HouseName", "锦城湖岸"}});
    const Value loaded =
        Value::dictionary({{"building", "5"}, {"unit", "2"}, {"roomnumber", "1002"}, {"hname", "锦城湖岸·二期"}});
    struct Case {
        const char* name;
        int flag;
        Value data;
        Value location;
        const char* title;
    };
    const Case cases[] = {
        {"from the grid, loaded", 0, loaded, grid, "锦城湖岸"},
        {"from the grid, while loading", 0, Value(), grid, "锦城湖岸"},
        {"a favourite, loaded", 1, loaded, Value(), "锦城湖岸·二期"},
        {"a favourite takes no name from a grid", 1, loaded, grid, "锦城湖岸·二期"},
        {"a favourite while loading", 1, Value(), Value(), ""},
        {"a favourite whose project has no name", 1, Value::dictionary({{"hname", Value::null()}}), Value(), ""},
    };
    // With flag 0 the name comes from the location and is there before the room has loaded. With
    // flag 1 it comes from the loaded data alone, so it is empty until then, and empty too when
    // the name is null.
    for (const Case& c : cases)
        EXPECT_EQ(HousingDetailsVCModel::roomTitle(c.flag, c.data, c.location), c.title) << c.name;
}

TEST_F(RoomDetail, ShowsTheRoomFromTheServer)
{
    auto page = open(false);
    ASSERT_TRUE(filled(page));
    // Read after the wait, because the data is what the expected texts below are built from.
    const Value data = page->data();
    EXPECT_EQ(server().lastRequest("newhouse/room/show")["params"]["id"].toString(), page->roomId().toString());
    EXPECT_EQ(page->totalPriceLabel->text(), HousingDetailsVCModel::priceText(data));
    EXPECT_EQ(page->preferentialLabel->text(), HousingDetailsVCModel::preferentialText(data));
    EXPECT_EQ(page->apartmenttypeLabel->text(), "居室分布:  " + data["apartmenttype"].toString());
    EXPECT_EQ(page->buildareaLabel->text(),
              QString("面积:  %1㎡ 楼层 %2楼").arg(data["buildarea"].description(), data["floor"].description()));
    const auto e = HousingDetailsVCModel::estimate(data["totalprice"].integerValue());
    EXPECT_EQ(page->monthlypaymentsLabel->text(), e.monthly);
    EXPECT_EQ(page->paymentLabel->text(), e.payment);
    EXPECT_EQ(page->totalpriceLabel->text(), e.loan);
    // Titled with the project's name the grid handed on.
    EXPECT_EQ(page->title(), "锦城湖岸");
    EXPECT_TRUE(page->immediatelySubscribeBtn->isEnabled());
    // The height matters further down too: the scroll to the bottom is worked out from the same
    // 810.
    EXPECT_EQ(page->mainScrollView->contentSize().height(), 810);
    // The plan is asked for by project and by the building id of the loaded room, so its address
    // can only be complete once the room has arrived.
    EXPECT_EQ(page->sitePlanAddress(),
              server().root() + "app/html/sand-map.html?hid=" + kShowcaseHid +
                  "&ios=1&id=" + data["buildingid"].toString());
    ASSERT_TRUE(page->sitePlanView);
    // The right address alone is not enough for a picture: the web view must have finished loading
    // and the other pictures must be in, or the screenshot would catch a half-filled page.
    ASSERT_TRUE(kt::pumpUntil([&] {
        return page->sitePlanView->requestURL() == page->sitePlanAddress() && !page->sitePlanView->isLoading() &&
            kt::picturesLoaded(page->view());
    })) << page->sitePlanView->requestURL().toStdString();
    EXPECT_EQ(kit::imageURL(page->ImageView).toString(), page->pictureAddress());
    kt::screenshot(window.get(), "room_detail");
    // The largest offset that still fills the view is the content height less the frame height; a
    // frame of 500, for example, would give 310.
    page->mainScrollView->setContentOffset(QPointF(0, 810 - page->mainScrollView->frame().height()));
    ASSERT_TRUE(webPainted(page->sitePlanView));
    kt::screenshot(window.get(), "room_detail_bottom");

    // The calls: the sales office with its extension, the service line with extension 1.
    // Each call asks the person first, in an alert of its own.
    auto dismissPrompt = [] {
        // Button 0 closes each prompt without animation, so that none is left over the page when
        // the next button is tapped.
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
    };
    ASSERT_TRUE(kt::tap(page->btn_sallHouse));
    dismissPrompt();
    ASSERT_TRUE(kt::tap(page->throughTrainBtn));
    dismissPrompt();
    // The list keeps the order of the taps, so it also shows that each button dials its own
    // number.
    EXPECT_EQ(opened(),
              QStringList({"telprompt:" + HousingDetailsVCModel::salesPhone(data),
                           "telprompt:" + AppConfig::kServiceHotline + ",1"}));

    // The picture full screen, in its large size.
    page->mainScrollView->setContentOffset(QPointF(0, 0));
    kt::settle();
    ASSERT_TRUE(kt::tap(page->imageButton));
    ASSERT_TRUE(page->photoBrowser());
    ASSERT_EQ(page->photoBrowser()->photos().size(), 1u);
    // The large picture has the same address as the small one with "thumbnail" replaced by
    // "bmiddle", so the expected address is derived from the page's own.
    QString large = page->pictureAddress();
    large.replace("thumbnail", "bmiddle");
    EXPECT_EQ(page->photoBrowser()->photos()[0]->url().toString(), large);
}

TEST_F(RoomDetail, ASoldRoomCannotBeSubscribed)
{
    auto page = open(true);
    ASSERT_TRUE(filled(page));
    EXPECT_TRUE(page->roomSold());
    EXPECT_FALSE(page->immediatelySubscribeBtn->isEnabled());
    // The button takes the same grey that the grid gives a sold room.
    EXPECT_EQ(page->immediatelySubscribeBtn->backgroundColor(), QColor(234, 234, 234));
    EXPECT_EQ(page->labelImmediately->textColor(), QColor(128, 128, 128));
    kt::settle();
    kt::screenshot(window.get(), "room_detail_sold");
}

TEST_F(RoomDetail, ActionsThatNeedAnAccountAskForSignInFirst)
{
    auto page = open(false);
    ASSERT_TRUE(filled(page));
    ASSERT_TRUE(kt::tap(page->markBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<LoginViewController>() != nullptr; }));
    // The favourite button's sign-in is popped first, so the next one found on top can only come
    // from the subscribe button.
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(kt::tap(page->immediatelySubscribeBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<LoginViewController>() != nullptr; }));
    // Back from the sign-in, the page hears of it and asks for the room again.
    EXPECT_EQ(top<LoginViewController>()->fromFlag(), Screens::SignInThen::ResumeOpener);
    // The delegate is compared as a pointer to the page; a delegate of another type casts to null
    // and fails the comparison.
    EXPECT_EQ(dynamic_cast<HousingDetailsVC*>(top<LoginViewController>()->delegate().get()), page.get());
    // The earlier tap on the favourite must not have reached the server without an account.
    EXPECT_EQ(requestCount("collect/add"), 0);
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // The rules and the calculator need none.
    page->mainScrollView->setContentOffset(page->mainScrollView->maximumContentOffset());
    kt::settle();
    ASSERT_TRUE(kt::tap(page->SubscriptionBtn));
    // The type on top is asserted before the lines below dereference it, since top gives null for
    // another screen.
    ASSERT_TRUE(top<TheRulesViewController>());
    EXPECT_EQ(top<TheRulesViewController>()->url(), server().root() + "app/html/buy-rule.html");
    EXPECT_EQ(top<TheRulesViewController>()->hid(), "");
    navigation->popViewControllerAnimated(false);
    kt::settle();
    // The calculator button lies higher up than the rules, so the page is scrolled back to bring
    // it into view.
    page->mainScrollView->setContentOffset(QPointF(0, 170));
    kt::settle();
    ASSERT_TRUE(kt::tap(page->againCalculateBtn));
    ASSERT_TRUE(top<FangDaiViewController>());
    EXPECT_TRUE(top<FangDaiViewController>()->hidesBottomBarWhenPushed);
}

TEST_F(RoomDetail, SignedInTheRoomIsSubscribedAndKept)
{
    // The sign-in comes before the page opens, so the room is loaded and tapped with an account in
    // place.
    signIn();

    auto page = open(false);
    ASSERT_TRUE(filled(page));
    const Value data = page->data();
    EXPECT_FALSE(page->iscollect());
    ASSERT_TRUE(kt::tap(page->markBtn));
    // The state changes only after the server's answer, hence the wait. On failure the message
    // prints the last request and the last notice, with a guard because back() on an empty history
    // is undefined.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->iscollect(); }))
        << server().lastRequest("collect/add").toJson().constData() << " "
        << (kit::StatusHUD::history().empty() ? QString() : kit::StatusHUD::history().back().text).toStdString();
    const Value add = server().lastRequest("collect/add")["params"];
    EXPECT_EQ(add["id"].toString(), page->roomId().toString());
    EXPECT_EQ(add["type"].toString(), "3");
    EXPECT_TRUE(page->markBtn->isSelected());
    // The same button takes the favourite back: the second tap must send the cancel request with
    // the same type as the add.
    ASSERT_TRUE(kt::tap(page->markBtn));
    ASSERT_TRUE(kt::pumpUntil([&] { return !page->iscollect(); }));
    EXPECT_EQ(server().lastRequest("collect/cancel")["params"]["type"].toString(), "3");

    // A refused favourite changes nothing and says why.
    server().injectFault("collect/add", Fault::ResultFalse, 1, 0, "收藏失败");
    ASSERT_TRUE(kt::tap(page->markBtn));
    ASSERT_TRUE(kt::pumpUntil([] { return errorShown("收藏失败"); }));
    EXPECT_FALSE(page->iscollect());

    ASSERT_TRUE(kt::tap(page->immediatelySubscribeBtn));
    ChooseRoompurchaseVC* purchase = top<ChooseRoompurchaseVC>();
    ASSERT_TRUE(purchase);
    const Value p = purchase->purchaseData();
    EXPECT_EQ(p["rid"].toString(), page->roomId().toString());
    // The purchase form gets finished labels and not raw values: a building "3" arrives as "3栋".
    // The room id and the total price are passed on unchanged.
    EXPECT_EQ(p["BuildingName"].toString(), data["building"].toString() + "栋");
    EXPECT_EQ(p["UnitName"].toString(), data["unit"].toString() + "单元");
    EXPECT_EQ(p["FloorName"].toString(), data["floor"].description() + "层");
    EXPECT_EQ(p["RoomNumber"].toString(), data["roomnumber"].toString() + "号");
    EXPECT_EQ(p["HouseName"], data["hname"]);
    EXPECT_EQ(p["totalprice"], data["totalprice"]);
    EXPECT_EQ(purchase->roomDetailData(), data);
}

TEST_F(RoomDetail, TheShareSaysHowItWent)
{
    // The outbox is static and outlives a single test, so it is emptied before shares are counted.
    kit::ShareSheet::clearOutbox();
    auto page = open(false);
    ASSERT_TRUE(filled(page));
    // A fatal assertion inside the lambda leaves the lambda only, so the checks after each call
    // are what notice a share that never happened.
    auto share = [&] {
        ASSERT_EQ(navigation->navigationBar()->rightItemViews().size(), 1u);
        ASSERT_TRUE(kt::tap(navigation->navigationBar()->rightItemViews().front()));
        ASSERT_EQ(kit::ActionSheet::visibleActionSheets().size(), 1u);
        kit::ActionSheet* sheet = kit::ActionSheet::visibleActionSheets().front();
        EXPECT_EQ(sheet->title(), "Quvan分享");
        // The button is found by its title, so the order of the sheet does not matter; -1 means
        // that it was not offered.
        int weibo = -1;
        for (int i = 0; i < sheet->numberOfButtons(); ++i) {
            if (sheet->buttonTitleAtIndex(i) == "新浪微博")
                weibo = i;
        }
        ASSERT_GE(weibo, 0);
        // The sheet goes away with the tap.
        ASSERT_TRUE(kt::tap(sheet->buttonAtIndex(weibo)));
    };
    share();
    ASSERT_EQ(kit::ShareSheet::outbox().size(), 1u);
    const auto record = kit::ShareSheet::outbox().back();
    EXPECT_EQ(record.content.content, HousingDetailsVCModel::shareText(page->data()));
    EXPECT_EQ(record.content.title, "好房推荐");
    EXPECT_EQ(record.content.image.toString(), page->pictureAddress());
    EXPECT_EQ(record.content.mediaType, 2);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, "分享成功"));

    // The failure is armed for the next share only, and its code and text must both turn up in the
    // alert.
    kit::ShareSheet::failNext(20012, "文字超过140字");
    share();
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->message(), "分享失败,错误码:20012,错误描述:文字超过140字");
}

TEST_F(RoomDetail, AFailedLoadKeepsTheContentHiddenAndOffersToLoadAgain)
{
    // Signed in, so that only the missing room keeps "立即认购" from the purchase screen.
    signIn();
    struct Case {
        const char* name;
        Fault fault;
        QString text;
    };
    // A refusal shows the server's own words. An unreadable answer, or one that belongs to another
    // request, is told as a time-out.
    const Case cases[] = {
        {"refused", Fault::ResultFalse, "房源不存在"},
        {"not JSON", Fault::NotJson, "请求超时"},
        {"another request's code", Fault::EchoMismatch, "请求超时"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases expect the same text, so an old entry in the history could satisfy the wait of
        // the next case.
        kit::StatusHUD::clearHistory();
        // The fault is set for one request and before the page opens, because opening sends the
        // request. The reload below then gets a true answer.
        server().injectFault("newhouse/room/show", c.fault, 1, 0, c.text);
        auto page = open(false);
        ASSERT_TRUE(kt::pumpUntil([&] { return errorShown(c.text); }));
        EXPECT_TRUE(page->mainScrollView->isHidden());
        EXPECT_TRUE(page->data().isAbsent());
        ASSERT_TRUE(busyOverlayGone());
        // The tap's own result is not checked; what counts is that no screen is pushed.
        kt::tap(page->immediatelySubscribeBtn);
        kt::settle();
        EXPECT_EQ(navigation->topViewController(), page.get()) << "no purchase of an empty room";
        ASSERT_TRUE(page->reloadBtn->isVisible());
        if (c.fault == Fault::ResultFalse) {
            // The error said, the page under it.
            kit::StatusHUD::dismiss();
            ASSERT_TRUE(kt::pumpUntil([&] {
                // An empty list of overlays passes as well, so it makes no difference whether a
                // finished overlay is hidden or removed.
                const auto overlays = window->findChildren<kit::AttachedHUD*>();
                return std::none_of(overlays.begin(), overlays.end(),
                                    [](const kit::AttachedHUD* overlay) { return overlay->isVisible(); });
            }));
            kt::screenshot(window.get(), "room_page_failed_load");
        }
        // Reloading works on the same page object, so it must show the content, hide its own
        // button and enable the subscription again.
        ASSERT_TRUE(kt::tap(page->reloadBtn));
        EXPECT_TRUE(filled(page));
        EXPECT_FALSE(page->reloadBtn->isVisible());
        EXPECT_TRUE(page->immediatelySubscribeBtn->isEnabled());
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
}

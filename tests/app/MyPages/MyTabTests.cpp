// The my tab against the sample server: what the head shows signed out and signed in, which
// rows open for whom (the notice for the others), the head's buttons, and the rules of the
// head's nickname and picture.
#include "MyPagesTestSupport.h"
#include "House/ProjectCompare/HousingContrastViewController.h"
#include "User/Account/LoginViewController.h"
#include "User/MyPages/MyHeadTableViewCell.h"
#include "User/MyPages/MyItemTableViewCell.h"
#include "Deal/Payment/MyOrdersViewController.h"
#include "User/MyLists/MyAttentionViewController.h"
#include "User/MyLists/MyBrowserHistoryViewController.h"
#include "User/Account/RegistViewController.h"
#include "User/MyPages/MyViewControllerModel.h"
#include "User/MyPages/SetViewController.h"
#include "User/MyPages/SettingPersonalInfoViewController.h"
#include "kit/services/Analytics.h"
#include "kit/ui/ImageViewLoading.h"

#include <gtest/gtest.h>

using kit::Value;
using namespace mypagestest;

namespace {

class MyTab : public ScreenTest {
protected:
    MyHeadTableViewCell* head() { return cellAt<MyHeadTableViewCell>(myTab->itemTableView, 0, 0); }

    // The please-sign-in notice is up (faded in).
    bool noticeShows() { return !myTab->label_login->isHidden() && myTab->label_login->alpha() > 0.99; }
};

}  // namespace

TEST_F(MyTab, SignedOutTheHeadOffersSignInAndOnlyHistoryAndComparisonOpen)
{
    kit::Analytics::clearRecords();
    kit::TableView* table = myTab->itemTableView;
    ASSERT_EQ(table->numberOfSections(), 6);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 0)).height(), 85);
    EXPECT_DOUBLE_EQ(table->rectForRowAtIndexPath(kit::IndexPath::forRow(0, 3)).height(), 44);
    MyHeadTableViewCell* cell = head();
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->btn_login->isHidden());
    EXPECT_FALSE(cell->btn_register->isHidden());
    EXPECT_TRUE(cell->label_name->isHidden());
    EXPECT_TRUE(cell->imgView_right_arrow->isHidden());
    auto* settingsRow = cellAt<MyItemTableViewCell>(table, 0, 5);
    ASSERT_TRUE(settingsRow);
    EXPECT_EQ(settingsRow->textLabel()->text(), "设置");
    EXPECT_TRUE(settingsRow->label_name->isHidden());
    kt::screenshot(window.get(), "my_tab_signed_out");

    // The head (outside its buttons), followed projects, orders and settings: the notice, no push.
    ASSERT_TRUE(kt::tapAt(cell, QPointF(40, MyHeadTableViewCell::kRowHeight / 2)));
    EXPECT_TRUE(noticeShows());
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
    for (int section : {1, 2, 5}) {
        ASSERT_TRUE(tapRow(table, 0, section)) << section;
        EXPECT_TRUE(noticeShows()) << section;
        EXPECT_EQ(navigation->viewControllers().size(), 1U) << section;
    }
    kt::screenshot(window.get(), "my_tab_sign_in_notice");

    // The notice fades out a second after it faded in.
    {
        kt::VirtualClock clock;
        myTab->showPleaseLogin();
        clock.advance(MyViewController::kNoticeFade);
        EXPECT_TRUE(noticeShows());
        clock.advance(MyViewController::kNoticeShown + MyViewController::kNoticeFade + 0.01);
        EXPECT_TRUE(myTab->label_login->isHidden());
    }

    // Browsing history and the comparison open for anyone, the comparison with its event.
    ASSERT_TRUE(tapRow(table, 0, 3));
    auto* history = waitForTop<MyBrowserHistoryViewController>();
    ASSERT_TRUE(history);
    EXPECT_TRUE(history->hidesBottomBarWhenPushed);
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(tapRow(table, 0, 4));
    ASSERT_TRUE(waitForTop<HousingContrastViewController>());
    const auto events = kit::Analytics::eventIds();
    EXPECT_NE(std::find(events.begin(), events.end(), "quvanapp_fangwuduibi"), events.end());
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();

    // The head's buttons open the sign-in and the registration.
    ASSERT_TRUE(kt::tap(head()->btn_login));
    ASSERT_TRUE(waitForTop<LoginViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(kt::tap(head()->btn_register));
    ASSERT_TRUE(waitForTop<RegistViewController>());
}

TEST_F(MyTab, SignedInTheHeadShowsTheProfileAndEveryRowOpens)
{
    const Value data = signIn();
    // Coming back to the tab redraws it from the stored account.
    myTab->viewWillAppear(false);
    kt::settle();
    MyHeadTableViewCell* cell = head();
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->btn_login->isHidden());
    EXPECT_FALSE(cell->label_name->isHidden());
    EXPECT_EQ(cell->label_name->text(), data["nickname"].toString());
    EXPECT_FALSE(data["headimg"].toString().isEmpty());
    EXPECT_TRUE(kit::imageURL(cell->imgView_head).toString().endsWith(data["headimg"].toString()));
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "my_tab_signed_in");

    ASSERT_TRUE(tapRow(myTab->itemTableView, 0, 1));
    ASSERT_TRUE(waitForTop<MyAttentionViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(tapRow(myTab->itemTableView, 0, 2));
    ASSERT_TRUE(waitForTop<MyOrdersViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(tapRow(myTab->itemTableView, 0, 5));
    ASSERT_TRUE(waitForTop<SetViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(tapRow(myTab->itemTableView, 0, 0));
    ASSERT_TRUE(waitForTop<SettingPersonalInfoViewController>());
    EXPECT_TRUE(myTab->label_login->isHidden()) << "no notice for a signed-in user";
}

// The head row is reused from one account to the next: after a sign-out, and for an account
// without a picture, it shows the placeholder, never the last account's photo.
TEST_F(MyTab, TheHeadNeverKeepsThePreviousAccountsPicture)
{
    const QImage placeholder = kit::Image::named(QStringLiteral("my_head_img")).pixels();
    const auto headPicture = [this] { return head()->imgView_head->image().pixels(); };
    signIn();
    myTab->viewWillAppear(false);
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    ASSERT_NE(headPicture(), placeholder) << "the account's own picture";

    // Signed out in the settings, back on the tab.
    auto settings = push(std::make_shared<SetViewController>());
    ASSERT_TRUE(tapRow(settings->itemTableView, 0, 6));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    kt::settle();
    EXPECT_FALSE(head()->btn_login->isHidden());
    EXPECT_EQ(headPicture(), placeholder);
    kt::screenshot(window.get(), "my_tab_after_sign_out");

    // A newcomer's account has no picture yet.
    const QString tel = QStringLiteral("13912340036");
    const Value sent = server().call(QStringLiteral("app/v1/user/verification"),
                                     Value::dictionary({{"tel", tel}, {"i", 1}, {"k", ClientKey()}}));
    ASSERT_TRUE(sent["result"].boolValue()) << sent.toJson().constData();
    const Value codes = server().call(QStringLiteral("__test__/codes"), Value::dictionary({{"to", tel}}));
    ASSERT_GT(codes.count(), 0);
    const Value registered = server().call(QStringLiteral("app/v1/user/register"),
                                           Value::dictionary({{"username", tel},
                                                              {"password", apptest::seededPasswordHash()},
                                                              {"verification", codes.at(codes.count() - 1)["code"]},
                                                              {"i", 1},
                                                              {"k", ClientKey()}}));
    ASSERT_TRUE(registered["result"].boolValue()) << registered.toJson().constData();
    signIn(tel);
    myTab->viewWillAppear(false);
    kt::settle();
    EXPECT_FALSE(head()->label_name->isHidden());
    EXPECT_EQ(head()->label_name->text(), QStringLiteral("Quvan用户0036"));
    EXPECT_EQ(headPicture(), placeholder);
    kt::screenshot(window.get(), "my_tab_account_without_picture");
}

TEST(MyTabHead, NicknameAndPictureRules)
{
    using MyViewControllerModel::nicknameText;
    struct Case {
        Value loginData;
        QString shown;
    };
    const Case cases[] = {
        {Value::dictionary({{"nickname", "小趣"}}), "小趣"},
        {Value::dictionary({{"nickname", " 小趣 "}}), " 小趣 "},
        {Value::dictionary({{"nickname", "   "}}), "请设置昵称"},
        {Value::dictionary({{"nickname", ""}}), "请设置昵称"},
        {Value::dictionary({{"nickname", Value::null()}}), ""},
        {Value::dictionary(), "请设置昵称"},
        {Value(), "请设置昵称"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nicknameText(c.loginData), c.shown) << c.loginData.toJson().constData();

    using MyViewControllerModel::headPictureAddress;
    const QString root = QStringLiteral("http://127.0.0.1:8711/");
    EXPECT_EQ(headPictureAddress(Value::dictionary({{"headimg", "/upload/a.jpg"}}), root),
              "http://127.0.0.1:8711/upload/a.jpg");
    EXPECT_EQ(headPictureAddress(Value::dictionary({{"headimg", "upload/a.jpg"}}), root),
              "http://127.0.0.1:8711/upload/a.jpg");
    EXPECT_TRUE(headPictureAddress(Value::dictionary({{"headimg", Value::null()}}), root).isEmpty());
    EXPECT_TRUE(headPictureAddress(Value(), root).isEmpty());

    // Only history (3) and the comparison (4) open without an account.
    for (int section = 0; section < 6; ++section) {
        EXPECT_TRUE(MyViewControllerModel::opens(section, true)) << section;
        EXPECT_EQ(MyViewControllerModel::opens(section, false), section == 3 || section == 4) << section;
    }
}

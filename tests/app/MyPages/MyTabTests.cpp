// The my tab against the sample server: what the head shows signed out and signed in, which
// rows there are and open for whom (the notice for the others; the bill and the share rewards
// only while signed in), the head's buttons, and the rules of the head's nickname and picture.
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
#include "../SampleServerData.h"
#include "Wallet/Wallet/MyBillViewController.h"
#include "Wallet/Wallet/ShareRewardsViewController.h"
#include "kit/services/Analytics.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TabBarController.h"
#include "kit/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>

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

    // Signed in, the bill and the share rewards follow the orders.
    kit::TableView* table = myTab->itemTableView;
    ASSERT_EQ(table->numberOfSections(), 8);
    const QStringList titles = {"我的关注", "我的订单", "我的账单", "我的分享奖励", "浏览历史", "房屋对比", "设置"};
    for (int section = 1; section < 8; ++section) {
        auto* row = cellAt<MyItemTableViewCell>(table, 0, section);
        ASSERT_TRUE(row) << section;
        EXPECT_EQ(row->textLabel()->text(), titles.at(section - 1)) << section;
        EXPECT_FALSE(row->imageView()->image().isNull()) << section;
    }

    struct Entry {
        int section;
        std::function<bool()> opened;
    };
    const Entry entries[] = {
        {1, [&] { return waitForTop<MyAttentionViewController>() != nullptr; }},
        {2, [&] { return waitForTop<MyOrdersViewController>() != nullptr; }},
        {3, [&] { return waitForTop<MyBillViewController>() != nullptr; }},
        {4, [&] { return waitForTop<ShareRewardsViewController>() != nullptr; }},
        {7, [&] { return waitForTop<SetViewController>() != nullptr; }},
        {0, [&] { return waitForTop<SettingPersonalInfoViewController>() != nullptr; }},
    };
    for (const Entry& entry : entries) {
        ASSERT_TRUE(tapRow(table, 0, entry.section)) << entry.section;
        ASSERT_TRUE(entry.opened()) << entry.section;
        EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed) << entry.section;
        ASSERT_TRUE(kt::statusOverlayGone());
        navigation->popViewControllerAnimated(false);
        kt::settle();
    }
    EXPECT_TRUE(myTab->label_login->isHidden()) << "no notice for a signed-in user";
}

// The wallet's two rows lead to the bill and the share rewards as the buyer's own: the bill
// shows its first page of ten while the server holds more, with the balance of them all. Signed
// out, the rows are gone and the six rows stay as they were.
TEST_F(MyTab, TheBillAndTheShareRewardsAreReachedWhileSignedIn)
{
    // A buyer with thirteen commissions of 100 yuan.
    ASSERT_TRUE(apptest::serverUpdate(
        "INSERT INTO bill_items (userid, customer, ctype, business, incometype, incomemoney_cents, incometime) "
        "SELECT userid, '客户' || n, 2, '推荐客户到访', 1, 10000, strftime('%s', 'now') - n * 86400 FROM users, "
        "(WITH RECURSIVE k(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM k WHERE n < 13) SELECT n FROM k) "
        "WHERE username = ?",
        {QStringLiteral("buyer02")}));
    signIn(QStringLiteral("buyer02"));
    myTab->viewWillAppear(false);
    kt::settle();
    kit::TableView* table = myTab->itemTableView;
    ASSERT_EQ(table->numberOfSections(), 8);
    ASSERT_TRUE(kt::pumpUntil([&] { return kt::picturesLoaded(window.get()); }));
    kt::screenshot(window.get(), "my_tab_signed_in_wallet_rows");

    ASSERT_TRUE(tapRow(table, 0, 3));
    auto* bill = waitForTop<MyBillViewController>();
    ASSERT_TRUE(bill);
    ASSERT_TRUE(kt::pumpUntil([&] { return bill->shownBalance().has_value(); }));
    EXPECT_EQ(bill->mainTable->numberOfRowsInSection(0), 10) << "the first page of the thirteen";
    EXPECT_EQ(bill->balance->text(), "￥1300.00");
    const Value asked = server().lastRequest("user/bill/list")["params"];
    EXPECT_EQ(asked["currentpage"].intValue(), 1);
    EXPECT_EQ(asked["pagesize"].intValue(), 10);
    ASSERT_TRUE(kt::statusOverlayGone());
    kt::screenshot(window.get(), "my_tab_bill");
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // Signed out (the settings pop back here), six rows again: the settings are the sixth.
    auto settings = push(std::make_shared<SetViewController>());
    ASSERT_TRUE(tapRow(settings->itemTableView, 0, 6));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == myTab.get(); }));
    kt::settle();
    ASSERT_EQ(table->numberOfSections(), 6);
    auto* settingsRow = cellAt<MyItemTableViewCell>(table, 0, 5);
    ASSERT_TRUE(settingsRow);
    EXPECT_EQ(settingsRow->textLabel()->text(), "设置");
    ASSERT_TRUE(tapRow(table, 0, 3));
    ASSERT_TRUE(waitForTop<MyBrowserHistoryViewController>()) << "the fourth row is the history again";
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(kt::statusOverlayGone());
    kt::screenshot(window.get(), "my_tab_signed_out_after_wallet");

    // The sign-in screen offers the name that signed out, and no password.
    ASSERT_TRUE(kt::tap(head()->btn_login));
    auto* login = waitForTop<LoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->userNameField->text(), "buyer02");
    EXPECT_TRUE(login->pwdField->text().isEmpty());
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

    // Only history (3) and the comparison (4) open without an account; signed in, every row of
    // the eight opens, the bill and the share rewards after the orders.
    for (int section = 0; section < 8; ++section)
        EXPECT_TRUE(MyViewControllerModel::opens(section, true)) << section;
    for (int section = 0; section < 6; ++section)
        EXPECT_EQ(MyViewControllerModel::opens(section, false), section == 3 || section == 4) << section;
    EXPECT_FALSE(MyViewControllerModel::opens(6, false));
    EXPECT_EQ(MyViewControllerModel::rowAt(3, true).entry, MyViewControllerModel::Entry::Bill);
    EXPECT_EQ(MyViewControllerModel::rowAt(4, true).entry, MyViewControllerModel::Entry::ShareRewards);
    EXPECT_EQ(MyViewControllerModel::rowAt(3, false).entry, MyViewControllerModel::Entry::History);
}

TEST_F(MyTab, TheLastRowScrollsIntoSightAboveTheTabBar)
{
    signIn();
    // The tab as the app shows it: the root of its stack in the root's tabs.
    closeStack();
    myTab = std::make_shared<MyViewController>();
    navigation = std::make_shared<kit::NavigationController>(myTab);
    auto tabs = std::make_shared<kit::TabBarController>();
    tabs->setViewControllers({navigation});
    window = std::make_unique<kit::Window>();
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    kt::settle();
    kit::TableView* table = myTab->itemTableView;
    ASSERT_EQ(table->numberOfSections(), 8);
    const double barTop = tabs->tabBar()->convertRectToView(tabs->tabBar()->bounds(), nullptr).top();

    // Scrolled down as far as a finger takes it, and let go: it stays there.
    kt::drag(table, QPointF(160, 400), QPointF(160, 100));
    kt::settle();
    const auto settings = kit::IndexPath::forRow(0, 7);
    auto* row = dynamic_cast<MyItemTableViewCell*>(table->cellForRowAtIndexPath(settings));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->textLabel()->text(), "设置");
    EXPECT_GT(table->contentOffset().y(), 0);
    EXPECT_EQ(table->contentOffset(), table->maximumContentOffset());
    const QRectF shown = row->convertRectToView(row->bounds(), nullptr);
    EXPECT_LE(shown.bottom(), barTop) << "the row ends on the tab bar, not under it";
    EXPECT_GT(shown.top(), barTop - 60);
    kt::screenshot(window.get(), "my_tab_last_row_above_tab_bar");
}

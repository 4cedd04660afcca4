// The personal page: the head area of either state, an entry's press that ends in a sign-in
// notice (signed out) or in its screen (signed in), two quick presses opening one screen, and the
// customer-service call.
#include "MyListsTestSupport.h"

#include "User/MyLists/MyBrowserHistoryViewController.h"
#include "User/MyLists/MyCommentsViewController.h"
#include "AppShell/Helpers/MyInfoModel.h"
#include "User/MyLists/MyInfoViewController.h"
#include "User/MyLists/MymarksViewController.h"
#include "Deal/Payment/MyOrdersViewController.h"
#include "IMChat/Conversations/FirendsViewController.h"
#include "Tools/FangDaiViewController.h"
#include "Tools/MyCastingViewController.h"
#include "User/Account/LoginViewController.h"
#include "User/Account/RegistViewController.h"
#include "User/MyPages/PersonalSettingViewController.h"
#include "kit/services/UrlOpener.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Window.h"

using namespace myliststest;

namespace {

// Prepares the personal page for tests that step its animations by hand and catch outgoing calls
// instead of making them.
class InfoPage : public MyListsTest {
protected:
    // Opened addresses are kept in a static list shared by the tests, so it is cleared here. With
    // launching turned off, a confirmed call is recorded and goes no further.
    void SetUp() override
    {
        MyListsTest::SetUp();
        kit::UrlOpener::setLaunchesBrowser(false);
        kit::UrlOpener::clearOpened();
    }

    // The page as the first screen of its tab, as it is built to be.
    std::shared_ptr<MyInfoViewController> openPage()
    {
        // Replaces the whole navigation stack, so the page becomes the root, and a second call in
        // the same test drops the page from the first.
        auto page = std::make_shared<MyInfoViewController>();
        navigation->setViewControllers({page}, false);
        // Asking for the view makes the page build it, so its buttons and labels exist when the
        // test reads them.
        page->view();
        kt::settle();
        return page;
    }

    // Alerts outlive the page that opened them, and the last test ends with one still showing.
    // They are closed without animation before the base class takes its own state down.
    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        MyListsTest::TearDown();
    }

    // Moves the clock in steps, letting what each step starts run before the next.
    static void pass(kt::VirtualClock& clock, std::initializer_list<double> steps)
    {
        for (double step : steps) {
            clock.advance(step);
            kt::settle();
        }
    }

    // A press and the whole of its animation (and of a push it starts).
    static void press(kit::Button* entry, kt::VirtualClock& clock)
    {
        // An ASSERT inside a helper leaves the helper only. The calling test goes on and fails at
        // its own check of the top screen.
        ASSERT_TRUE(kt::tap(entry));
        // The two halves are the shrinking and the springing back; the further second covers the
        // push that starts after them.
        pass(clock, {MyInfoViewController::kPressHalf, MyInfoViewController::kPressHalf, 1});
    }
};

}  // namespace

// Checks the choice of name and picture, the order of the entries and the numbering of presses,
// without a page or clock.
TEST(InfoPageModel, NamesTitlesAndTheLatestPress)
{
    // An empty nickname falls back to the telephone number.
    const Value data = Value::dictionary({{"nickname", ""}, {"tel", "13800001111"}, {"headimg", Value::null()}});
    EXPECT_EQ(MyInfoModel::displayName(data, true), "13800001111");
    EXPECT_EQ(MyInfoModel::displayName(Value::dictionary({{"nickname", "小趣"}, {"tel", "138"}}), true), "小趣");
    // Signed out, the name stays empty even though the data still holds a number.
    EXPECT_EQ(MyInfoModel::displayName(data, false), "");
    EXPECT_EQ(MyInfoModel::displayName(Value(), true), "");
    EXPECT_EQ(MyInfoModel::headPicturePath(data), "");
    // A picture path can also arrive as the literal text "<null>", which has to count as no
    // picture just like a real null.
    EXPECT_EQ(MyInfoModel::headPicturePath(Value::dictionary({{"headimg", "<null>"}})), "");

    QStringList titles;
    for (MyInfoModel::Entry entry : MyInfoModel::kEntries)
        titles << MyInfoModel::title(entry);
    // Fixes the order of kEntries as well as the titles.
    EXPECT_EQ(titles, (QStringList{"全民营销", "订单", "收藏", "直通车", "钱包", "计算器", "点评", "历史"}));

    MyInfoModel model;
    // Each press gets its own number, and stopped() acts only on the newest. The first press
    // therefore yields Nothing once the second has been made, whatever its animation does.
    const quint64 first = model.press(MyInfoModel::Entry::Comment);
    const quint64 second = model.press(MyInfoModel::Entry::History);
    EXPECT_EQ(model.stopped(first, true).outcome, MyInfoModel::Outcome::Nothing);
    EXPECT_EQ(model.stopped(second, true).outcome, MyInfoModel::Outcome::Open);
    EXPECT_EQ(model.stopped(second, true).entry, MyInfoModel::Entry::History);
    // The signed-in state is given when the press stops, not when it starts, so the same press can
    // lead to Open or to PleaseLogin. Asking again does not use the press up.
    EXPECT_EQ(model.stopped(second, false).outcome, MyInfoModel::Outcome::PleaseLogin);
}

// Follows one press from the shrinking of the button to the disappearance of the notice, with the
// clock moved by hand.
TEST_F(InfoPage, SignedOutAPressShowsTheNoticeAndOpensNothing)
{
    // Created before the page, so that the animations run on this clock and stand still until the
    // test moves it.
    kt::VirtualClock clock(kit::Clock::now());
    auto page = openPage();
    EXPECT_FALSE(page->btn_login->isHidden());
    EXPECT_FALSE(page->btn_register->isHidden());
    EXPECT_TRUE(page->btn_chat->isHidden());
    EXPECT_TRUE(page->btn_online->isHidden());
    EXPECT_EQ(page->userName->text(), "");
    EXPECT_TRUE(page->label_login->isHidden());

    // The resting frame is kept before the tap, because the press changes the frame and has to end
    // exactly here again.
    const QRectF rest = page->markBtn->frame();
    ASSERT_TRUE(kt::tap(page->markBtn));
    // Read before the clock has moved, so the button has to be smaller directly after the tap.
    EXPECT_LT(page->markBtn->frame().width(), rest.width()) << "the entry shrinks while pressed";
    pass(clock, {MyInfoViewController::kPressHalf, MyInfoViewController::kPressHalf});
    EXPECT_EQ(page->markBtn->frame(), rest);
    EXPECT_FALSE(page->label_login->isHidden());
    EXPECT_EQ(page->label_login->alpha(), 1);
    EXPECT_EQ(navigation->topViewController(), page.get()) << "nothing is pushed";
    EXPECT_EQ(page->tabBarItem().title, "我的");
    EXPECT_EQ(page->tabBarItem().tag, 3);
    kt::screenshot(window.get(), "my_info_signed_out");
    // The notice needs no action to go away: after 1.4 seconds, passed in three steps, it is
    // hidden again.
    pass(clock, {0.2, 1, 0.2});
    EXPECT_TRUE(page->label_login->isHidden());
}

// Covers the signed-in head area first, then runs through six entries in a table, and ends with
// two overlapping presses.
TEST_F(InfoPage, SignedInAnEntryOpensItsScreenAndTwoQuickPressesOpenOne)
{
    signIn("demo");
    kt::VirtualClock clock(kit::Clock::now());
    auto page = openPage();
    EXPECT_EQ(page->userName->text(), "小趣");
    EXPECT_TRUE(page->btn_login->isHidden());
    EXPECT_FALSE(page->btn_chat->isHidden());
    ASSERT_TRUE(picturesShown());
    // The user's picture (a disc on a white square) is round: the corners of its frame show the
    // red ground, its edge blends the two smoothly.
    const QImage shot(kt::screenshot(window.get(), "my_info_signed_in"));
    ASSERT_FALSE(shot.isNull());
    // Converting to a null view gives window coordinates, which is what the screenshot covers.
    const QRectF head = page->headImage->convertRectToView(page->headImage->bounds(), nullptr);
    // Frames are in points and the image is in pixels. A shot 750 pixels wide of a screen 375
    // points wide, for instance, would give a scale of 2.
    const double scale = shot.width() / kit::Window::screenSize().width();
    // Two points inside the corner of the frame lies outside the inscribed circle. Without the
    // round clipping, the white square of the picture would be found here. The next check compares
    // it with a point clearly outside the frame.
    const QColor ground = shot.pixelColor((head.topLeft() + QPointF(2, 2)).toPoint() * scale);
    EXPECT_EQ(ground, shot.pixelColor((head.topLeft() - QPointF(4, 4)).toPoint() * scale))
        << ground.name().toStdString();
    EXPECT_EQ(ground, shot.pixelColor((head.bottomRight() - QPointF(2, 2)).toPoint() * scale));

    // The screens have different classes, so each case brings a test for its own instead of a
    // type.
    struct Case {
        kit::Button* entry;
        std::function<bool(kit::ViewController*)> opened;
    };
    const Case cases[] = {
        {page->markBtn, [](kit::ViewController* s) { return dynamic_cast<MymarksViewController*>(s) != nullptr; }},
        {page->commentBtn,
         [](kit::ViewController* s) { return dynamic_cast<MyCommentsViewController*>(s) != nullptr; }},
        {page->historyBtn,
         [](kit::ViewController* s) { return dynamic_cast<MyBrowserHistoryViewController*>(s) != nullptr; }},
        {page->calculatorBtn,
         [](kit::ViewController* s) { return dynamic_cast<FangDaiViewController*>(s) != nullptr; }},
        // 直通车: the user's own sign-ups.
        {page->carBtn,
         [](kit::ViewController* s) {
             // The class alone is not enough, since this screen can also list trips. The mode and
             // the title show that it opened with the user's own sign-ups.
             auto* bus = dynamic_cast<MyCastingViewController*>(s);
             return bus && !bus->listsTrips() && bus->title() == MyCastingViewController::kMineTitle;
         }},
        {page->orderBtn, [](kit::ViewController* s) { return dynamic_cast<MyOrdersViewController*>(s) != nullptr; }},
    };
    for (const Case& c : cases) {
        press(c.entry, clock);
        kit::ViewController* top = navigation->topViewController();
        EXPECT_TRUE(c.opened(top));
        EXPECT_TRUE(top->hidesBottomBarWhenPushed);
        // A message left by the opened screen would otherwise lie over the page at the next press.
        kit::StatusHUD::dismiss();
        popTo(page.get());
        clock.advance(1);
    }

    // Two presses before the first has sprung back: one screen, the second's.
    const auto depth = navigation->viewControllers().size();
    // The clock does not move between the two taps, so the first button is still in its animation
    // when the second is pressed.
    ASSERT_TRUE(kt::tap(page->commentBtn));
    ASSERT_TRUE(kt::tap(page->historyBtn));
    pass(clock, {MyInfoViewController::kPressHalf, MyInfoViewController::kPressHalf, 1});
    // The stack grows by exactly one, and the check below shows that the later press won.
    EXPECT_EQ(navigation->viewControllers().size(), depth + 1);
    EXPECT_TRUE(dynamic_cast<MyBrowserHistoryViewController*>(navigation->topViewController()));
}

// Answers the question once with each button and looks at the recorded addresses only after both
// rounds.
TEST_F(InfoPage, TheServiceCallAsksFirst)
{
    auto page = openPage();
    for (int answer : {0, 1}) {
        ASSERT_TRUE(kt::tap(page->btn_call));
        // Exactly one alert in the second round also shows that the first was closed by its
        // answer.
        ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
        kit::Alert* alert = kit::Alert::visibleAlerts().front();
        EXPECT_EQ(alert->title(), "是否呼叫400-028-0028");
        ASSERT_TRUE(kt::tap(alert->buttonAtIndex(answer)));
        kt::settle();
    }
    ASSERT_EQ(kit::UrlOpener::opened().size(), 1u) << "only the confirming button calls";
    // The number is dialled without the dashes that the question shows.
    EXPECT_EQ(kit::UrlOpener::opened().front().toString(), "telprompt:4000280028");
}

// Tries the buttons signed out first and signed in afterwards, because the head picture leads to a
// different screen in each state.
TEST_F(InfoPage, TheHeadButtonsLeadToTheAccountsScreens)
{
    auto page = openPage();
    // The second argument is never read. It is a typed null pointer whose type tells the lambda
    // which screen to expect. Returning to the page inside the lambda lets the next call start
    // from the same place.
    const auto opens = [&](kit::Button* button, auto* screen) {
        using Screen = std::remove_pointer_t<decltype(screen)>;
        EXPECT_TRUE(kt::tap(button));
        // The answer is stored as a bool before the pop, because the opened screen is taken off
        // the stack there.
        const bool opened = waitForTop<Screen>() != nullptr;
        EXPECT_TRUE(navigation->topViewController()->hidesBottomBarWhenPushed);
        popTo(page.get());
        return opened;
    };
    EXPECT_TRUE(opens(page->btn_register, static_cast<RegistViewController*>(nullptr)));
    EXPECT_TRUE(opens(page->btn_login, static_cast<LoginViewController*>(nullptr)));
    EXPECT_TRUE(opens(page->headimgBtn, static_cast<LoginViewController*>(nullptr))) << "signed out";

    signIn("demo");
    // The page is built anew after signing in. The lambda holds page by reference, so its later
    // calls return to this new page.
    page = openPage();
    EXPECT_TRUE(opens(page->headimgBtn, static_cast<PersonalSettingViewController*>(nullptr)));
    EXPECT_TRUE(opens(page->btn_chat, static_cast<FirendsViewController*>(nullptr)));
    // The sign-in action asks nothing of the state: a plain sign-in screen, with no way back of
    // its own, opens signed in too.
    page->loginAction(nullptr);
    auto* login = waitForTop<LoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_TRUE(login->hidesBottomBarWhenPushed);
    // With BackToOpener and no page named in pushView, the sign-in screen has nothing further to
    // open afterwards.
    EXPECT_EQ(login->fromFlag(), Screens::SignInThen::BackToOpener);
    EXPECT_TRUE(login->pushView().isEmpty());
    popTo(page.get());
    ASSERT_TRUE(kt::tap(page->btn_online));
    // The online button asks the same question as the call button. The alert is left unanswered,
    // and TearDown closes it.
    ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
    EXPECT_EQ(kit::Alert::visibleAlerts().front()->title(), "是否呼叫400-028-0028");
}

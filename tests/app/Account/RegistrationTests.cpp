// The registration screen and its agreement page against the sample server: the code button's
// countdown on the clock, the form's checks, what a refused or failed request leaves, and how a
// registration ends whichever screen opened it.
#include "AccountTestSupport.h"

#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "../SampleServerData.h"
#include "User/Account/RegistAgreementViewController.h"
#include "User/MyPages/MyHeadTableViewCell.h"
#include "User/MyPages/MyViewController.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Keyboard.h"

#include <functional>

namespace accounttest {
namespace {

using Registration = AccountTest;

// Answers the owning pointer, so a test can go on reading the fields whatever happens to the
// stack. The push has no animation, and settling lets the form be ready for typing.
std::shared_ptr<RegistViewController> pushRegistration(kit::NavigationController& navigation)
{
    auto regist = std::make_shared<RegistViewController>();
    navigation.pushViewController(regist, false);
    kt::settle();
    return regist;
}

// The countdown is followed second by second on a clock the test moves, so sixty seconds pass
// without waiting for them.
TEST_F(Registration, TheCodeButtonCountsSixtySecondsDownOnTheClock)
{
    auto regist = pushRegistration(*navigation);
    kit::Button* button = regist->sendEmailBtn;
    EXPECT_EQ(button->currentTitle(), "获取验证码");
    const QString number = freshNumber();
    typeInto(regist->reUserNameField, number);

    // Made before the tap, so that the timer the tap starts already runs on it.
    kt::VirtualClock clock;
    ASSERT_TRUE(kt::tap(button));
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "重新获取60") << "counting from the tap, before any answer";
    // Waiting for this message also means that the answer is in. The clock has not moved, and the
    // steps below still count from 60, so the answer must not restart the count.
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Success, QStringLiteral("验证码已发送，请注意查收短信")));
    EXPECT_EQ(server().lastRequest("user/verification")["params"]["tel"].toString(), number);
    EXPECT_EQ(codeSentTo(number).size(), 6);

    // 60 - 1 = 59, then 59 - 58 = 1, and the last second frees the button. The title never shows
    // 0.
    clock.advance(1);
    EXPECT_EQ(button->currentTitle(), "重新获取59");
    clock.advance(58);
    EXPECT_EQ(button->currentTitle(), "重新获取1");
    EXPECT_FALSE(button->isEnabled());
    clock.advance(1);
    EXPECT_TRUE(button->isEnabled());
    EXPECT_EQ(button->currentTitle(), "获取验证码");
    EXPECT_FALSE(regist->countdown().isRunning());
    // A timer left running would go past the end and write a new title; five more seconds would
    // show it.
    clock.advance(5);
    EXPECT_EQ(button->currentTitle(), "获取验证码") << "the timer stopped with the countdown";
}

// Only an accepted request may keep the button locked for the whole count. After an error the
// buyer must be able to correct the number and ask again.
TEST_F(Registration, ARefusedOrFailedCodeRequestFreesTheButtonAtOnce)
{
    struct Case {
        const char* name;
        // Empty stands for `taken`, which is read from the server after this table is built.
        QString number;
        std::optional<Fault> fault;
        QString shown;
    };
    const Case cases[] = {
        {"refused number", "12345", std::nullopt, "请输入正确的手机号码"},
        {"registered number", "", std::nullopt, "该手机号已注册，请直接登录"},
        {"no answer", freshNumber(), Fault::Status500, RegistViewController::kCodeFailureText},
    };
    // A number that has an account.
    const QString taken = signInOnServer("demo", "123456")["data"]["tel"].toString();
    // Without this check an empty `taken` would quietly turn the registered-number case into one
    // without a number.
    ASSERT_FALSE(taken.isEmpty());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kit::StatusHUD::clearHistory();
        server().reset();
        if (c.fault)
            server().injectFault("user/verification", *c.fault);
        auto regist = pushRegistration(*navigation);
        typeInto(regist->reUserNameField, c.number.isEmpty() ? taken : c.number);
        ASSERT_TRUE(kt::tap(regist->sendEmailBtn));
        ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.shown));
        // No clock is moved here, so the button is free because of the error and not because the
        // count ran out.
        EXPECT_TRUE(regist->sendEmailBtn->isEnabled());
        EXPECT_EQ(regist->sendEmailBtn->currentTitle(), "获取验证码");
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

// The checks run in the app: each row has one fault, shows its own message and leaves the register
// request unsent.
TEST_F(Registration, AnIncompleteFormSendsNothing)
{
    struct Case {
        const char* name;
        QString number, code, password;
        bool ticked;
        QString shown;  // empty: the agreement alert
    };
    // "  abc  " is seven characters long and would pass a check for 6 to 18, but only three are
    // left once it is trimmed.
    const Case cases[] = {
        {"no number", "", "123456", "abcdef", true, "请输入手机号"},
        {"blank number", "   ", "123456", "abcdef", true, "请输入手机号"},
        {"no code", "18100000001", "", "abcdef", true, "请输入验证码"},
        {"short password once trimmed", "18100000001", "123456", "  abc  ", true, "请输入6～18位密码"},
        {"agreement not accepted", "18100000001", "123456", "abcdef", false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two rows in a row expect the same text. Without the clearing, the second could pass on
        // the message of the first.
        kit::StatusHUD::clearHistory();
        auto regist = pushRegistration(*navigation);
        typeInto(regist->reUserNameField, c.number);
        typeInto(regist->reEmailCodeField, c.code);
        typeInto(regist->rePwdField, c.password);
        // The box is ticked when the screen opens, so a single tap unticks it and the other rows
        // leave it alone.
        if (!c.ticked) {
            ASSERT_TRUE(kt::tap(regist->agreedButton));
        }
        EXPECT_EQ(regist->agreedButton->isSelected(), c.ticked);
        ASSERT_TRUE(kt::tap(regist->registButton));
        if (c.shown.isEmpty()) {
            // Exactly one alert: a second one would mean that the tap was handled twice or that an
            // earlier alert was left open.
            ASSERT_EQ(kit::Alert::visibleAlerts().size(), 1u);
            kit::Alert* alert = kit::Alert::visibleAlerts().front();
            EXPECT_EQ(alert->title(), "请阅读Quvan网络服务条例");
            EXPECT_EQ(alert->message(), "不接受条例不能完成注册");
            EXPECT_EQ(alert->buttonTitleAtIndex(0), "确定");
            alert->dismissWithClickedButtonIndex(0, false);
        } else {
            EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.shown));
        }
        // The loop does not reset the server, so a request sent by an earlier row would be counted
        // here as well.
        EXPECT_EQ(requestCount("user/register"), 0);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

// One form goes through three outcomes in turn: no answer, a refusal and success. It must stay
// usable after the first two without being opened again.
TEST_F(Registration, AFailedRegistrationTakesItsOverlayDownAndSaysSo)
{
    auto regist = pushRegistration(*navigation);
    const QString number = freshNumber();
    typeInto(regist->reUserNameField, number);
    ASSERT_TRUE(kt::tap(regist->sendEmailBtn));
    const QString code = codeSentTo(number);
    typeInto(regist->reEmailCodeField, code);
    typeInto(regist->rePwdField, QStringLiteral("abcdef"));

    // No answer: the busy overlay goes, an error replaces it, and the form can be sent again.
    server().injectFault("user/register", Fault::Status500);
    // The overlay of the code request has to be gone before the history is cleared and the button
    // tapped, so that what shows next belongs to the registration.
    ASSERT_TRUE(statusGone());
    kit::StatusHUD::clearHistory();
    ASSERT_TRUE(kt::tap(regist->registButton));
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, RegistViewController::kRegistFailureText));
    EXPECT_NE(kit::StatusHUD::kind(), kit::StatusHUD::Kind::Busy);
    // The screen must also drop its own mark of a request under way, since the same button is
    // tapped twice more below.
    EXPECT_FALSE(regist->isRegistering());
    EXPECT_EQ(regist->reUserNameField->text(), number);
    EXPECT_EQ(navigation->topViewController(), regist.get());

    // A wrong code: the server's words.
    ASSERT_TRUE(statusGone());
    // The wrong code must differ from the one sent, whatever that is: normally 000000, and 111111
    // should the server have sent 000000 itself.
    typeInto(regist->reEmailCodeField, code == "000000" ? QStringLiteral("111111") : QStringLiteral("000000"));
    ASSERT_TRUE(kt::tap(regist->registButton));
    // The history was not cleared since the failed request, so its text is passed over here. What
    // remains is the server's own refusal, or an empty string if none came.
    const QString refusal = hudShown(kit::StatusHUD::Kind::Error, [](const QString& text) {
        return text != RegistViewController::kRegistFailureText;
    });
    EXPECT_FALSE(refusal.isEmpty());

    // The right code goes through on the same form.
    ASSERT_TRUE(statusGone());
    // The code typed at the start is used again: neither the failed request nor the wrong guess
    // may have used it up.
    typeInto(regist->reEmailCodeField, code);
    ASSERT_TRUE(kt::tap(regist->registButton));
    auto* login = opened<LoginViewController>();
    ASSERT_TRUE(login);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Success, RegistViewController::kRegisteredText));
    // Asked of the server directly, which proves that the account exists with this password and
    // not merely that the screen changed.
    EXPECT_TRUE(signInOnServer(number, "abcdef")["result"].boolValue());
}

// A keyboard taller than the plain one (a phone's Chinese keyboard is 252 points) coming up for
// the number moves the form up 36 points; it comes back when the keyboard goes.
TEST_F(Registration, TheFormMovesUpForATallKeyboardOverTheNumber)
{
    auto regist = pushRegistration(*navigation);
    // Posts the notice a system keyboard would send. The window is 320 by 568, so a keyboard of
    // 252 begins at 568 - 252 = 316. Settling lets the quarter-second animation finish before the
    // form is measured.
    const auto keyboard = [](const QString& name, double height) {
        const QRectF end(0, 568 - height, 320, height);
        kit::NotificationCenter::defaultCenter().post(
            name, kit::Value(),
            kit::Value::dictionary({{kit::Keyboard::FrameEndUserInfoKey, kit::Keyboard::valueWithRect(end)},
                                    {kit::Keyboard::AnimationDurationUserInfoKey, 0.25}}));
        kt::settle();
    };
    const auto formTop = [&] { return regist->mainView->frame().y(); };
    ASSERT_TRUE(kt::tap(regist->reUserNameField));
    // The notice does not say which field it is for, so the form has to go by the field that has
    // the focus.
    ASSERT_TRUE(regist->reUserNameField->isFirstResponder());
    EXPECT_EQ(formTop(), 0) << "the plain keyboard leaves the form where it is";
    keyboard(kit::Keyboard::WillShowNotification, 252);
    // Upwards is negative: the top goes from 0 to -36.
    EXPECT_EQ(formTop(), -RegistViewController::kKeyboardShift);
    kt::screenshot(window.get(), "account_registration_keyboard");
    keyboard(kit::Keyboard::WillHideNotification, 252);
    EXPECT_EQ(formTop(), 0);

    // Another field's keyboard moves nothing.
    ASSERT_TRUE(kt::tap(regist->rePwdField));
    // Same notice and same height as before, with only the focused field changed. That singles out
    // the field as the reason for the shift.
    keyboard(kit::Keyboard::WillShowNotification, 252);
    EXPECT_EQ(formTop(), 0);
}

// From the my tab's head and from the project page's sign-in (which resumes its page) alike, a
// registration ends on a sign-in screen of its own with the new number and no password; nobody
// is signed in until the buyer signs in there.
// Opened from a sign-in screen, a registration goes back to it with the new account, which signs
// in and returns to what asked for the sign-in, as a direct sign-in does; opened from the my tab's
// head, it ends on a sign-in screen of its own with the new number.
TEST_F(Registration, ARegistrationEndsWhereTheSignInWasAskedFor)
{
    // Any project whose detail is a dictionary will do, since only its page's favourite is used.
    const QString hid = findProject(1, [](const Value& d) { return d.isDictionary(); });
    ASSERT_FALSE(hid.isEmpty());
    const auto [floor, roomIndex] = apptest::showcaseFloorWithRoom(false);
    ASSERT_GE(roomIndex, 0);
    struct Route {
        const char* name;
        // Opens the registration; answers the screen that asked for a sign-in, if any.
        std::function<kit::ViewController*()> openRegistration;
    };
    // Owns the asking screen while the loop compares the plain pointer to it, so that the pointer
    // cannot dangle.
    std::shared_ptr<kit::ViewController> opener;
    std::size_t openerDepth = 0;
    auto signInFrom = [&](std::shared_ptr<kit::ViewController> screen, const std::function<void()>& ask) {
        opener = std::move(screen);
        // Taken before the sign-in opens, with the asking screen on top: the depth the stack must
        // have again at the end.
        openerDepth = navigation->viewControllers().size();
        ask();
        auto* login = opened<LoginViewController>();
        // The fatal ASSERT macros return without a value, which a lambda that answers a pointer
        // cannot do. So the failure is recorded here and the lambda leaves by hand.
        EXPECT_TRUE(login);
        if (!login)
            return opener.get();
        EXPECT_EQ(login->fromFlag(), Screens::SignInThen::ResumeOpener);
        EXPECT_TRUE(statusGone());
        EXPECT_TRUE(kt::tap(login->btn_register));
        return opener.get();
    };
    const Route routes[] = {
        {"the my tab's head",
         [&]() -> kit::ViewController* {
             auto tab = std::make_shared<MyViewController>();
             navigation->pushViewController(tab, false);
             kt::settle();
             tab->itemTableView->layoutIfNeeded();
             // The head is the table's first row. The layout above makes sure that the cell
             // exists; a null cell fails the check instead of being used.
             auto* head = qobject_cast<MyHeadTableViewCell*>(
                 tab->itemTableView->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 0)));
             EXPECT_TRUE(head && kt::tap(head->btn_register));
             return nullptr;
         }},
        {"the project page's favourite",
         [&] {
             auto page = open(hid, 1);
             EXPECT_TRUE(kt::pumpUntil([&] { return loaded(page.get()); }));
             return signInFrom(page, [&] { page->collect(nullptr); });
         }},
        {"the room page's 立即认购",
         [&, floor = floor, roomIndex = roomIndex] {
             // `floor` and `roomIndex` are structured bindings, which a C++17 lambda cannot
             // capture directly, hence the copies in the capture list.
             auto room = std::make_shared<HousingDetailsVC>();
             room->setRoomDic(floor);
             room->setRoomIndex(roomIndex);
             navigation->pushViewController(room, false);
             EXPECT_TRUE(kt::pumpUntil([&] { return !room->mainScrollView->isHidden(); }));
             kt::settle();
             return signInFrom(room, [&] { EXPECT_TRUE(kt::tap(room->immediatelySubscribeBtn)); });
         }},
    };
    for (const Route& route : routes) {
        SCOPED_TRACE(route.name);
        // Signs out the account of the route before; a buyer still signed in would not be sent to
        // the sign-in screen.
        clearSettings();
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        kit::ViewController* asked = route.openRegistration();
        auto* regist = opened<RegistViewController>();
        ASSERT_TRUE(regist);
        // Counted with the registration on top. Its own sign-in screen is pushed above it, which
        // makes depth + 1.
        const std::size_t depth = navigation->viewControllers().size();
        const QString number = freshNumber();
        typeInto(regist->reUserNameField, number);
        ASSERT_TRUE(kt::tap(regist->sendEmailBtn));
        typeInto(regist->reEmailCodeField, codeSentTo(number));
        ASSERT_TRUE(statusGone());
        typeInto(regist->rePwdField, QStringLiteral("abcdef"));
        ASSERT_TRUE(kt::tap(regist->registButton));

        if (!asked) {
            ASSERT_TRUE(kt::pumpUntil([&] { return navigation->viewControllers().size() == depth + 1; }));
            auto* own = top<LoginViewController>(navigation);
            ASSERT_TRUE(own);
            EXPECT_EQ(own->userNameField->text(), number);
            EXPECT_TRUE(own->pwdField->text().isEmpty());
            EXPECT_EQ(own->pushView(), "more");
            // Lets outstanding requests finish first, so that a sign-in sent by mistake would have
            // taken effect before the check.
            kt::settleRequests();
            kt::settle();
            EXPECT_FALSE(signedIn());
            EXPECT_TRUE(overlayOffScreen());
            kt::screenshot(window.get(), "account_sign_in_after_registration");
            continue;
        }
        // Back on the screen that asked, signed in as the new number, the stack as it was.
        ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == asked && signedIn(); }));
        // The wait ends the moment the asking screen is on top. Settling and looking again catches
        // a late push or pop.
        kt::settleRequests();
        kt::settle();
        EXPECT_EQ(navigation->topViewController(), asked);
        // Both the sign-in and the registration must be gone; either one left behind would make
        // the stack deeper.
        EXPECT_EQ(navigation->viewControllers().size(), openerDepth);
        EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), number);
        EXPECT_EQ(server().lastRequest("user/login")["params"]["username"].toString(), number);
        // The cast is null for the project page, so only the room's route goes on to the purchase.
        if (auto* room = dynamic_cast<HousingDetailsVC*>(asked)) {
            // The purchase goes on from the room, as after a direct sign-in.
            ASSERT_TRUE(kt::pumpUntil([&] { return !room->mainScrollView->isHidden(); }));
            kt::settle();
            ASSERT_TRUE(kt::tap(room->immediatelySubscribeBtn));
            EXPECT_TRUE(opened<ChooseRoompurchaseVC>());
            kt::settleRequests();
            EXPECT_TRUE(overlayOffScreen());
            kt::screenshot(window.get(), "account_registration_back_to_the_purchase");
        }
        // Lets go of the screen, so that popping to the root for the next route can release it.
        opener.reset();
    }
}

// Texts and first states are checked along the way, so each picture is taken of a known state.
TEST_F(Registration, ScreenshotsOfTheFormAndTheAgreement)
{
    auto regist = pushRegistration(*navigation);
    typeInto(regist->reUserNameField, QStringLiteral("18612345678"));
    typeInto(regist->rePwdField, QStringLiteral("abcdef"));
    // The keyboard and the caret would otherwise be in the picture.
    regist->closeKeyboard();
    kt::settle();
    EXPECT_EQ(regist->title(), "注册");
    EXPECT_EQ(regist->reEmailCodeField->placeholder(), "输入验证码");
    EXPECT_EQ(regist->sendEmailBtn->currentTitle(), "获取验证码");
    EXPECT_TRUE(regist->agreedButton->isSelected());
    EXPECT_TRUE(regist->limitLab->isHidden());
    kt::screenshot(window.get(), "account_registration");

    ASSERT_TRUE(kt::tap(regist->agreementLink));
    auto* agreement = opened<RegistAgreementViewController>();
    ASSERT_TRUE(agreement);
    EXPECT_EQ(agreement->title(), "注册服务协议");
    // The busy overlay has to be seen first; otherwise its absence in the next check could mean
    // that it never came up.
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Busy, RegistAgreementViewController::kLoadingText));
    ASSERT_TRUE(kt::statusOverlayGone()) << "gone once the page is in";
    EXPECT_EQ(agreement->mainWebView->requestURL(), server().root() + "app/html/regist-rule.html");
    // A loaded page need not be drawn yet, so the picture waits until the web view has painted.
    ASSERT_TRUE(kt::pumpUntil([&] { return painted(agreement->mainWebView); }));
    kt::screenshot(window.get(), "account_agreement");
}

}  // namespace
}  // namespace accounttest

// The sign-in screen against the sample server: a new account registered through the screens signs
// in from every kind of opener and goes where that opener asked, resuming a favourite begun
// signed out where the opener asked to be told; failures say what went wrong and keep nothing.
#include "AccountTestSupport.h"

#include "AppShell/Shell/QVNotifications.h"
#include "Assistant/Threads/BuyHouseAssistantListVC.h"
#include "Network/BlackGlobalRequest.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientProjectEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "User/Account/AccountForms.h"
#include "User/Account/RetrievePasswordViewController.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/testing/ClientTimeouts.h"
#include "kit/ui/NavigationController.h"

#include <QRegularExpression>

namespace accounttest {
namespace {

// A screen whose favourite needs an account, as the delegation form or the red-packet page: signed
// out it opens the sign-in screen with its flag, and when told the sign-in is done it sends the
// favourite it was asked for.
class FavouriteOpener : public kit::ViewController, public loginViewDelegate {
public:
    QString hid;
    Screens::SignInThen flag = Screens::SignInThen::BackToOpener;
    int resumed = 0;
    Value favouriteReply;

    void begin()
    {
        auto login = std::make_shared<LoginViewController>();
        login->setFromFlag(flag);
        login->setDelegate(std::weak_ptr<loginViewDelegate>(kit::sharedFrom(this)));
        navigationController()->pushViewController(login, false);
    }

    void finishLoginAndBack() override
    {
        ++resumed;
        auto client = QVHttpClientWith<QVHttpClientProjectEndpoints>::make();
        const auto delegate = QVReplyBlock::make(
            QVHttpClientDlegate::Callback::getFavoriteHouseWithStatus, this,
            [this](bool status, const Value& result) { favouriteReply = status ? result : Value::null(); });
        client->setDelegate(delegate);
        client->postFavoriteHouseWithHid(hid, 1, 1);
    }
};

using SignIn = AccountTest;

TEST_F(SignIn, ARegisteredAccountSignsInFromEveryOpenerAndGoesWhereItAsked)
{
    const QString hid = findProject(1, [](const Value& d) { return d.isDictionary(); });
    ASSERT_FALSE(hid.isEmpty());
    using Then = Screens::SignInThen;
    struct Case {
        const char* name;
        std::optional<Then> flag;  // none: the sign-in screen the registration opened
        std::function<bool(FavouriteOpener*)> arrived;  // the stack as the flag asks
        bool resumes;
    };
    auto stack = [this] { return navigation->viewControllers(); };
    const Case cases[] = {
        {"back to the opener pops back", Then::BackToOpener,
         [&](FavouriteOpener* o) { return navigation->topViewController() == o; }, false},
        {"the delegation form's resume pops back and resumes", Then::ResumeDelegationForm,
         [&](FavouriteOpener* o) { return navigation->topViewController() == o; }, true},
        {"back to the root returns to the root", Then::BackToRoot,
         [&](FavouriteOpener*) { return stack().size() == 1; }, false},
        {"the assistant thread takes the sign-in's place", Then::ReplaceWithAssistantThread,
         [&](FavouriteOpener* o) {
             return stack().size() == 3 && stack()[1].get() == o && top<BuyHouseAssistantListVC>(navigation);
         },
         false},
        {"resume pops back and resumes", Then::ResumeOpener,
         [&](FavouriteOpener* o) { return navigation->topViewController() == o; }, true},
        {"the assistant thread opens over the sign-in", Then::OpenAssistantThread,
         [&](FavouriteOpener*) {
             return stack().size() == 4 && dynamic_cast<LoginViewController*>(stack()[2].get()) &&
                 top<BuyHouseAssistantListVC>(navigation) &&
                 top<BuyHouseAssistantListVC>(navigation)->fromFlag() == Screens::ThreadFrom::SignIn;
         },
         false},
        {"after registering: the root", std::nullopt, [&](FavouriteOpener*) { return stack().size() == 1; }, false},
    };

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSettings();
        server().reset();
        UserDefaults::writeUserDefaultObjectValue(QStringLiteral("push-reg-7f3a"), UserDefaultKey::PUSH_REGISTRATIONID);
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();

        const QString number = freshNumber();
        const QString password = QStringLiteral("qv%1pass").arg(&c - cases + 1);
        LoginViewController* login = registerThroughScreen(number, password);
        ASSERT_TRUE(login);
        EXPECT_EQ(login->pushView(), "more");
        EXPECT_EQ(login->userNameField->text(), number) << "the new number waits in the name field";

        std::shared_ptr<FavouriteOpener> opener;
        if (c.flag) {
            navigation->popToRootViewControllerAnimated(false);
            kt::settle();
            opener = std::make_shared<FavouriteOpener>();
            opener->hid = hid;
            opener->flag = *c.flag;
            navigation->pushViewController(opener, false);
            kt::settle();
            opener->begin();
            kt::settle();
            login = top<LoginViewController>(navigation);
            ASSERT_TRUE(login);
        }

        // The app hears of the new account before it is stored.
        bool storedWhenTold = true;
        int told = 0;
        // The session code of the sign-in reply itself: the reply path stored it just before the
        // screen handled the reply. Every later reply (the push registration's, the opener's, the
        // assistant list's) hands out a code of its own, and the assistant list posts the same
        // notification about its counters once its first page is in, whenever that is.
        QString signInCode;
        QObject observer;
        kit::NotificationCenter::defaultCenter().addObserver(
            &observer, QVNotification::SEARCH_HOUSE_MESSAGE_NOTIFICATION, [&](const kit::Notification& note) {
                if (note.userInfo[QVNotification::FROM].intValue() != QVNotification::FromSignInOrOut)
                    return;
                ++told;
                storedWhenTold = signedIn();
                signInCode = UserDefaults::readText(UserDefaultKey::usercod);
            });

        const std::weak_ptr<kit::ViewController> signInScreen = login->shared_from_this();
        signInOn(login, number, password);
        ASSERT_TRUE(kt::pumpUntil([&] { return signedIn(); }));
        EXPECT_EQ(told, 1);
        EXPECT_FALSE(storedWhenTold);
        EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), number);
        EXPECT_EQ(UserDefaults::readText(UserDefaultKey::password), DataTypeManipulation::myThreedMD5(password));
        const Value loginData = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData);
        EXPECT_EQ(loginData["tel"].toString(), number);
        EXPECT_FALSE(loginData["userid"].description().isEmpty());
        EXPECT_FALSE(signInCode.isEmpty());
        EXPECT_EQ(UserDefaults::readText(UserDefaultKey::RED_PACKET_USERCODE), signInCode)
            << "the red-packet pages keep the sign-in reply's code";

        ASSERT_TRUE(kt::pumpUntil([&] { return c.arrived(opener.get()); })) << navigation->viewControllers().size();
        // The push registration goes up once the sign-in is through.
        ASSERT_TRUE(kt::pumpUntil([&] { return requestCount("user/userinfoadd") == 1; }));
        const Value upload = server().lastRequest("user/userinfoadd")["params"];
        EXPECT_EQ(upload["pushcode"].toString(), "push-reg-7f3a");
        EXPECT_EQ(upload["userid"].toString(), loginData["userid"].description());

        if (!opener)
            continue;
        // The opener hears of it once the sign-in screen has gone (it stays under the assistant).
        if (c.flag != Then::OpenAssistantThread) {
            EXPECT_TRUE(kt::pumpUntil([&] { return signInScreen.expired(); }));
        }
        kt::settle();
        EXPECT_EQ(opener->resumed, c.resumes ? 1 : 0);
        if (c.resumes) {
            ASSERT_TRUE(kt::pumpUntil([&] { return !opener->favouriteReply.isAbsent(); }));
            EXPECT_TRUE(opener->favouriteReply["result"].boolValue()) << opener->favouriteReply.toJson().constData();
            EXPECT_EQ(server().lastRequest("collect/add")["params"]["username"].toString(), number)
                << "the favourite goes up as the new account";
        }
    }
}

TEST_F(SignIn, FailuresShowTheirTextAndKeepNothing)
{
    struct Case {
        const char* name;
        QString user;
        QString password;
        std::optional<Fault> fault;
        QString shown;
    };
    const Case cases[] = {
        {"wrong password", "demo", "654321x", std::nullopt, "用户名或密码错误"},
        {"unknown user", "nobody-here-9", "123456", std::nullopt, "用户名或密码错误"},
        {"refused", "demo", "123456", Fault::ResultFalse, "账号已被停用"},
        {"server error", "demo", "123456", Fault::Status500, LoginViewController::kFailureText},
        {"echo of another request", "demo", "123456", Fault::EchoMismatch, LoginViewController::kFailureText},
        {"not JSON", "demo", "123456", Fault::NotJson, LoginViewController::kFailureText},
        {"cut off", "demo", "123456", Fault::CloseMidReply, LoginViewController::kFailureText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearSettings();
        server().reset();
        if (c.fault)
            server().injectFault("user/login", *c.fault, 1, 12.0, c.shown);
        LoginViewController* login = pushSignIn();
        // Nothing else in flight: the last reply handled below is the sign-in's, so the rolling
        // session code is its own.
        ASSERT_TRUE(kt::settleRequests());
        signInOn(login, c.user, c.password);
        ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, c.shown));
        EXPECT_FALSE(signedIn());
        EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password).isAbsent());
        EXPECT_TRUE(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData).isAbsent());
        EXPECT_EQ(navigation->topViewController(), login) << "the screen stays for another try";
        EXPECT_EQ(requestCount("user/userinfoadd"), 0);
        if (!c.fault) {
            // A refusal still hands over the session code.
            EXPECT_FALSE(UserDefaults::readText(UserDefaultKey::usercod).isEmpty());
            EXPECT_EQ(UserDefaults::readText(UserDefaultKey::RED_PACKET_USERCODE),
                      UserDefaults::readText(UserDefaultKey::usercod));
        }
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

// Wrong passwords past the server's free few make the account wait: the screen says so and for
// how long, even the right password waits (an account that has not signed in since the server
// started: one that has passes, as its owner), and once the server's clock has moved past the
// wait it signs in.
TEST_F(SignIn, TooManyWrongPasswordsSayHowLongToWait)
{
    const QString number = freshNumber();
    ASSERT_TRUE(server().call("app/v1/user/verification", Value::dictionary({{"tel", number}}))["result"].boolValue());
    ASSERT_TRUE(server()
                    .call("app/v1/user/register",
                          Value::dictionary({{"username", number},
                                             {"password", AccountForms::passwordHash("123456")},
                                             {"verification", codeSentTo(number)}}))["result"]
                    .boolValue());
    const QString wait = QStringLiteral("密码错误次数过多，请1分钟后再试");
    // The overlay stays until this clock moves, for the screenshot.
    kt::VirtualClock clock(kit::Clock::now());
    LoginViewController* login = pushSignIn();
    for (int attempt = 1; attempt <= 5; ++attempt) {
        SCOPED_TRACE(attempt);
        kit::StatusHUD::dismiss();
        kit::StatusHUD::clearHistory();  // so that the check below waits for this attempt's answer
        signInOn(login, number, QStringLiteral("guess%1").arg(attempt));
        ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, attempt < 5 ? QStringLiteral("用户名或密码错误") : wait));
    }
    EXPECT_EQ(requestCount("user/login"), 5);
    clock.advance(0.5);  // faded in, and not yet gone
    ASSERT_TRUE(kit::StatusHUD::isVisible());
    EXPECT_EQ(kit::StatusHUD::kind(), kit::StatusHUD::Kind::Error);
    EXPECT_EQ(kit::StatusHUD::status(), wait);
    kt::screenshot(window.get(), "account_sign_in_wait");

    kit::StatusHUD::dismiss();
    kit::StatusHUD::clearHistory();
    signInOn(login, number, QStringLiteral("123456"));
    // The server counts the wait down on its own clock, which runs on: a second later it says
    // how many seconds are left.
    static const QRegularExpression stillWaits(QStringLiteral("^密码错误次数过多，请(1分钟|[1-5]?[0-9]秒)后再试$"));
    ASSERT_FALSE(hudShown(kit::StatusHUD::Kind::Error, [](const QString& text) {
                     return stillWaits.match(text).hasMatch();
                 }).isNull());
    EXPECT_EQ(requestCount("user/login"), 6);
    EXPECT_FALSE(signedIn());
    EXPECT_EQ(navigation->topViewController(), login);

    server().advanceClock(61);
    kit::StatusHUD::dismiss();
    signInOn(login, number, QStringLiteral("123456"));
    ASSERT_TRUE(kt::pumpUntil([] { return signedIn(); }));
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), number);
}

// A sign-in starts a new session on the server and ends the one the app was on: an answer to a
// request sent before it hands out a code of that ended session, which the app does not keep over
// the sign-in's.
TEST_F(SignIn, AnAnswerSentForBeforeTheSignInKeepsNoCodeOfTheEndedSession)
{
    server().injectFault(QStringLiteral("app/city/list"), Fault::Delay, 1, kt::SampleServer::kHeldSeconds);
    bool answered = false;
    {
        kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        BlackGlobalRequest::postRequestWithPath(
            ApiBaseUrl() + QStringLiteral("app/city/list"), BlackGlobalRequest::generatePublicParameters(),
            [&](const Value&, const std::optional<kit::Error>&) { answered = true; });
    }
    ASSERT_TRUE(kt::pumpUntil([&] { return requestCount(QStringLiteral("app/city/list")) == 1; }));
    LoginViewController* login = pushSignIn();
    signInOn(login, QStringLiteral("demo"), QStringLiteral("123456"));
    ASSERT_TRUE(kt::pumpUntil([] { return signedIn(); }));
    EXPECT_FALSE(answered);
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::pumpUntil([&] { return answered; }));
    const Value mine = server().call(QStringLiteral("app/v1/user/userinfo"),
                                     Value::dictionary({{"usercod", UserDefaults::readText(UserDefaultKey::usercod)}}));
    EXPECT_EQ(mine["data"]["username"].toString(), "demo") << mine.toJson().constData();
}

TEST_F(SignIn, TheButtonAndFieldsFollowWhatIsTyped)
{
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("buyer01"), UserDefaultKey::username);
    LoginViewController* login = pushSignIn();
    EXPECT_EQ(login->userNameField->text(), "buyer01") << "the last name is offered";
    EXPECT_FALSE(login->btn_login->isEnabled()) << "until a password is typed";

    // Twelve characters cannot be typed into the name.
    typeInto(login->userNameField, QStringLiteral("138001380001"));
    EXPECT_EQ(login->userNameField->text(), "13800138000");
    // The first character of a name leaves the button off even with a password; the second turns it on.
    typeInto(login->pwdField, QStringLiteral("x"));
    EXPECT_TRUE(login->btn_login->isEnabled());
    typeInto(login->userNameField, QStringLiteral("d"));
    EXPECT_FALSE(login->btn_login->isEnabled());
    kt::typeText(login->userNameField, QStringLiteral("e"));
    EXPECT_TRUE(login->btn_login->isEnabled());

    // A password of blanks only sends nothing.
    typeInto(login->pwdField, QStringLiteral("   "));
    ASSERT_TRUE(kt::tap(login->btn_login));
    kt::settle();
    EXPECT_EQ(requestCount("user/login"), 0);

    // Blanks around the name and the password are not part of them.
    typeInto(login->userNameField, QStringLiteral("  demo "));
    typeInto(login->pwdField, QStringLiteral(" 123456  "));
    ASSERT_TRUE(kt::tap(login->btn_login));
    ASSERT_TRUE(kt::pumpUntil([] { return signedIn(); }));
    const Value sent = server().lastRequest("user/login")["params"];
    EXPECT_EQ(sent["username"].toString(), "demo");
    EXPECT_EQ(sent["password"].toString(), DataTypeManipulation::myThreedMD5("123456"));
    EXPECT_EQ(UserDefaults::readText(UserDefaultKey::username), "demo");
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->viewControllers().size() == 1; }));
}

TEST_F(SignIn, TheForgottenPasswordButtonHandsOnAMobileName)
{
    const struct {
        const char* name;
        const char* phone;
    } cases[] = {{"13812345678", "13812345678"},
                 {"15912345678", "15912345678"},
                 {"15412345678", ""},
                 {"17012345678", ""},
                 {"1381234567", ""},
                 {"demo", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoginViewController* login = pushSignIn();
        typeInto(login->userNameField, QString::fromLatin1(c.name));
        ASSERT_TRUE(kt::tap(login->btn_forget));
        auto* recovery = opened<RetrievePasswordViewController>();
        ASSERT_TRUE(recovery);
        EXPECT_EQ(recovery->phone(), QString::fromLatin1(c.phone));
        EXPECT_EQ(recovery->phoneNumber->text(), QString::fromLatin1(c.phone));
        EXPECT_EQ(recovery->phoneNumber->isEnabled(), QString::fromLatin1(c.phone).isEmpty())
            << "a number handed on cannot be changed";
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
    }
}

TEST_F(SignIn, ScreenshotShowsTheForm)
{
    UserDefaults::writeUserDefaultObjectValue(QStringLiteral("13800138000"), UserDefaultKey::username);
    LoginViewController* login = pushSignIn();
    typeInto(login->pwdField, QStringLiteral("secret"));
    login->closeKeyBoad();
    kt::settle();
    EXPECT_EQ(login->title(), "登录");
    EXPECT_EQ(login->btn_forget->currentTitle(), "忘记密码？");
    EXPECT_EQ(login->btn_register->currentTitle(), "注册新用户");
    EXPECT_TRUE(login->btn_login->isEnabled());
    EXPECT_TRUE(login->pwdField->isSecureTextEntry());
    kt::screenshot(window.get(), "account_sign_in");

    // A tap on a field edits it; a tap on the form around the fields closes the keyboard.
    ASSERT_TRUE(kt::tap(login->pwdField));
    EXPECT_TRUE(login->pwdField->isFirstResponder());
    ASSERT_TRUE(kt::tapAt(login->mainView, QPointF(4, 22)));
    kt::settle();
    EXPECT_FALSE(login->pwdField->isFirstResponder());
}

}  // namespace
}  // namespace accounttest

#pragma once

// What the account screens' tests share: the project page's window and server, fresh mobile
// numbers, the text-message codes the sample server sent, and a person's way through the forms
// (typing into the real fields and tapping the real buttons).
#include "../ProjectPage/ProjectPageTestSupport.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "User/Account/AccountSession.h"
#include "User/Account/LoginViewController.h"
#include "User/Account/RegistViewController.h"
#include "kit/ui/Alert.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/StatusHUD.h"

#include <QDateTime>

namespace accounttest {

using namespace projectpage;
using kit::Value;

class AccountTest : public ProjectPage {
protected:
    void TearDown() override
    {
        ProjectPage::TearDown();
        kit::StatusHUD::dismiss();
    }

    // A mobile number nobody has registered yet in this run of the server.
    static QString freshNumber()
    {
        static int next = 0;
        // The seed's numbers begin 137, 138, 139, 158, 186 and 189.
        return QStringLiteral("181%1").arg((QDateTime::currentSecsSinceEpoch() % 10000) * 10000 + ++next, 8, 10,
                                           QLatin1Char('0'));
    }

    // The newest code the server sent to `tel` by text message, once one has been sent.
    static QString codeSentTo(const QString& tel, int after = 0)
    {
        QString code;
        kt::pumpUntil([&] {
            const Value sent = server().call("__test__/codes", Value::dictionary({{"to", tel}}));
            if (sent.count() <= after)
                return false;
            code = sent.at(sent.count() - 1)["code"].toString();
            return true;
        });
        return code;
    }

    template <class Screen>
    Screen* opened()
    {
        kt::pumpUntil([&] { return top<Screen>(navigation) != nullptr; });
        return top<Screen>(navigation);
    }

    // Replaces what a field holds by typing, as a person who cleared it first.
    static void typeInto(kit::TextField* field, const QString& text)
    {
        field->setText(QString());
        kt::typeText(field, text);
    }

    // Back to the page under the screens it opened.
    void backTo(kit::ViewController* page)
    {
        navigation->popToViewController(page, false);
        kt::settle();
    }

    // Registers `number` with `password` through the registration screen, pushed on the stack:
    // code, then the form. Answers the sign-in screen the registration opened.
    LoginViewController* registerThroughScreen(const QString& number, const QString& password)
    {
        auto regist = std::make_shared<RegistViewController>();
        navigation->pushViewController(regist, false);
        kt::settle();
        typeInto(regist->reUserNameField, number);
        EXPECT_TRUE(kt::tap(regist->sendEmailBtn));
        const QString code = codeSentTo(number);
        EXPECT_EQ(code.size(), 6);
        EXPECT_TRUE(statusGone());
        typeInto(regist->reEmailCodeField, code);
        typeInto(regist->rePwdField, password);
        EXPECT_TRUE(kt::tap(regist->registButton));
        return opened<LoginViewController>();
    }

    // Types the name and the password into the sign-in screen and taps the button.
    static void signInOn(LoginViewController* login, const QString& name, const QString& password)
    {
        ASSERT_TRUE(login);
        ASSERT_TRUE(statusGone());
        typeInto(login->userNameField, name);
        typeInto(login->pwdField, password);
        ASSERT_TRUE(login->btn_login->isEnabled());
        ASSERT_TRUE(kt::tap(login->btn_login));
    }

    // Pushes a sign-in screen without animation, as the openers that set nothing do.
    LoginViewController* pushSignIn()
    {
        auto login = std::make_shared<LoginViewController>();
        navigation->pushViewController(login, false);
        kt::settle();
        return login.get();
    }

    // The status overlay gone from the window too (it fades out after it stops counting as shown),
    // for a screenshot.
    bool overlayOffScreen() const
    {
        return statusGone() && kt::pumpUntil([this] {
                   for (kit::AttachedHUD* hud : window->findChildren<kit::AttachedHUD*>())
                       if (hud->isVisible())
                           return false;
                   return true;
               });
    }

    static bool signedIn() { return UserDefaults::readBool(UserDefaultKey::islogin); }

    static Value signInOnServer(const QString& name, const QString& password)
    {
        return server().call("app/v1/user/login",
                             Value::dictionary({{"username", name},
                                                {"password", DataTypeManipulation::myThreedMD5(password)},
                                                {"i", 123456},
                                                {"k", ClientKey()}}));
    }
};

}  // namespace accounttest

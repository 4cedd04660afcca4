#pragma once

// What the pay password tests share: a window with a navigation controller over a plain opener
// page, the sample server, and a new account for each test (registered and signed in through the
// client, as the registration and sign-in screens do), so every test starts from an account
// without a pay password.
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "kit/foundation/Clock.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TextField.h"

#include <functional>
#include <memory>

namespace paypasswordtest {

namespace kt = kit::testing;
using Fault = kit::testing::SampleServer::Fault;

inline QString payHash(const QString& text)
{
    return DataTypeManipulation::myThreedMD5(text);
}

class PayPasswordTest : public BlankOpenerTest {
protected:
    // Calls one client operation and waits for its report; keeps the session code of a reply, as
    // the screens do.
    static kit::Value call(const std::function<void(QVHttpClient&)>& operation)
    {
        const auto report = apptest::callThroughClient(operation);
        if (!report)
            return kit::Value();
        if (report->status)
            UserDefaults::writeUserDefaultObjectValue(report->result["usercod"], UserDefaultKey::usercod);
        return report->result;
    }

    // The newest verification code the server sent to a phone number or address.
    static QString codeSentTo(const QString& to)
    {
        const kit::Value sent = server().call(QStringLiteral("__test__/codes"), kit::Value::dictionary({{"to", to}}));
        return sent.count() ? sent.at(sent.count() - 1)["code"].toString() : QString();
    }

    static kit::Value stored(const QString& key) { return UserDefaults::readUserDefaultObjectValueForKey(key); }
    static QString tel() { return stored(UserDefaultKey::loginData)["tel"].toString(); }

    // Registers a new account and signs it in; its phone number is the user name.
    static QString signUpAndSignIn()
    {
        static qint64 next = 17766600001;
        QString phone = QString::number(next++);
        const QString password = payHash(QStringLiteral("login888"));
        EXPECT_TRUE(call([&](QVHttpClient& c) { c.postEmailValitateWithUserName("", "", phone, "", ""); })["result"]
                        .boolValue());
        const QString code = codeSentTo(phone);
        EXPECT_TRUE(call([&](QVHttpClient& c) {
                        c.postRegistWithUserName(phone, password, code, "", stored(UserDefaultKey::usercod));
                    })["result"]
                        .boolValue());
        const kit::Value signedIn = call([&](QVHttpClient& c) { c.postLoginWithUserName(phone, password, "", ""); });
        EXPECT_TRUE(signedIn["result"].boolValue()) << signedIn.toJson().constData();
        storeSignedIn(phone, password, signedIn["data"]);
        return phone;
    }

    // Sets the signed-in account's pay password through the client, as the set screen does.
    static void setPayPasswordThroughClient(const QString& payPassword)
    {
        const kit::Value name = stored(UserDefaultKey::username);
        const kit::Value password = stored(UserDefaultKey::password);
        ASSERT_TRUE(call([&](QVHttpClient& c) {
                        c.postSafePasswordSendWithUserName(name, password, tel(), "", stored(UserDefaultKey::usercod));
                    })["result"]
                        .boolValue());
        const kit::Value set = call([&](QVHttpClient& c) {
            c.postSettingSafePasswordBindingEmailWithUserName(name, password, payHash(payPassword), codeSentTo(tel()),
                                                              stored(UserDefaultKey::usercod));
        });
        ASSERT_TRUE(set["result"].boolValue()) << set.toJson().constData();
    }

    // Whether the server takes `payPassword` as the account's pay password.
    static bool serverAccepts(const QString& payPassword)
    {
        return call([&](QVHttpClient& c) {
                   c.postSafePasswordWithUserName(stored(UserDefaultKey::username), stored(UserDefaultKey::password),
                                                  payHash(payPassword), stored(UserDefaultKey::usercod));
               })["result"]
            .boolValue();
    }

    static bool hudError(const QString& text) { return hudShows(kit::StatusHUD::Kind::Error, text); }
    static bool hudSuccess(const QString& text) { return hudShows(kit::StatusHUD::Kind::Success, text); }

    // Types into a field as a person does: a tap on it, then the keys.
    static void type(kit::TextField* field, const QString& text)
    {
        ASSERT_TRUE(field);
        kt::typeText(field, text);
    }

    // The screen as the user sees it once the keyboard and the overlay are gone.
    void screenshot(const QString& name)
    {
        kit::Keyboard::endEditing(nullptr, true);
        kit::StatusHUD::dismiss();
        // The overlay fades out on the process clock; a test's virtual clock is moved past the fade.
        if (kit::Clock::isVirtual())
            kit::Clock::advance(1);
        kt::settle();
        kt::screenshot(window.get(), name);
    }
};

}  // namespace paypasswordtest

#pragma once

// What the wallet's and the referral's screen tests share: a blank opener with the sample server,
// a seeded user signed in as the sign-in screen leaves one, the alerts put away after each test,
// and the pictures and overlays settled before a screenshot.
#include "../SampleServerData.h"
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/TextField.h"

namespace wallettest {

namespace kt = kit::testing;
using kit::Value;
using Fault = kit::testing::SampleServer::Fault;

class WalletScreenTest : public BlankOpenerTest {
protected:
    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        BlankOpenerTest::TearDown();
    }

    static void signIn(const QString& name) { apptest::signInOnServer(name); }

    // Changes one field of the stored login data, as a sign-in with other data would leave it.
    static void setLoginField(const QString& key, const Value& value)
    {
        Value data = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData).mutableDeepCopy();
        data.set(key, value);
        UserDefaults::writeUserDefaultObjectValue(data, UserDefaultKey::loginData);
    }

    // The alert on top once one shows; nullptr when none came.
    static kit::Alert* alertShown()
    {
        if (!kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }))
            return nullptr;
        return kit::Alert::visibleAlerts().back();
    }

    // Types into the alert's input (when given) and taps its button.
    static bool answerAlert(kit::Alert* alert, int index, const QString& text = QString())
    {
        if (!alert)
            return false;
        if (kit::TextField* field = alert->textFieldAtIndex(0); field && !text.isEmpty())
            kt::typeText(field, text);
        kit::Keyboard::endEditing(nullptr, true);
        kt::settle();
        kit::Button* button = alert->buttonAtIndex(index);
        return button && kt::tap(button);
    }

    bool picturesShown() const
    {
        return kt::pumpUntil([this] { return kt::picturesLoaded(window.get()); });
    }

    // The status overlay gone, so that a tap reaches the screen and a screenshot shows it.
    static bool statusGone() { return kt::statusOverlayGone(); }

    // An operation of the app's own client, as the signed-in user's screens send it.
    static Value callAsApp(const QString& path, const Value& params) { return apptest::callAsApp(path, params); }
};

}  // namespace wallettest

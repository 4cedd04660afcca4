#pragma once

// What the my tab's screens' tests share: a window with a navigation stack whose root is the
// my tab, the sample server, empty settings, signing in as a seeded user the way the sign-in
// screen stores it, and waiting for overlays, alerts and requests.
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "User/MyPages/MyViewController.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"

#include <memory>

namespace mypagestest {

namespace kt = kit::testing;
using Fault = kit::testing::SampleServer::Fault;

class ScreenTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        myTab = std::make_shared<MyViewController>();
        showStack(myTab);
        kt::settle();
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        kit::Keyboard::endEditing(nullptr, true);
        kit::StatusHUD::dismiss();
        myTab.reset();
        closeStack();
    }

    // Signs a seeded user in through the client and stores the account as the sign-in screen
    // does; answers the login data.
    static kit::Value signIn(const QString& name = QStringLiteral("demo"))
    {
        return apptest::signInThroughClient(name)["data"];
    }

    static kit::Value loginData() { return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData); }

    static kit::Alert* alertShown()
    {
        kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); });
        const auto alerts = kit::Alert::visibleAlerts();
        return alerts.empty() ? nullptr : alerts.back();
    }

    // Types into the alert's text input and taps its button of `index`.
    static bool answerAlert(kit::Alert* alert, const QString& text, int index)
    {
        if (!alert)
            return false;
        if (kit::TextField* field = alert->textFieldAtIndex(0); field && !text.isEmpty())
            kt::typeText(field, text);
        // The keyboard goes down first (the last alert's may still be up), so the buttons are free.
        kit::Keyboard::endEditing(nullptr, true);
        kt::settle();
        kit::Button* button = alert->buttonAtIndex(index);
        return button && kt::tap(button);
    }

    template <class Cell>
    static Cell* cellAt(kit::TableView* table, int row, int section)
    {
        const auto path = kit::IndexPath::forRow(row, section);
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        return dynamic_cast<Cell*>(table->cellForRowAtIndexPath(path));
    }

    std::shared_ptr<MyViewController> myTab;
};

}  // namespace mypagestest

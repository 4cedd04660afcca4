#pragma once

// What the my tab's screens' tests share: a window with a navigation stack whose root is the
// my tab, the sample server, empty settings, signing in as a seeded user the way the sign-in
// screen stores it, and waiting for overlays, alerts and requests.
#include "../AppTestSupport.h"
#include "AppShell/DataTypeManipulation.h"
#include "AppShell/UserDefaults.h"
#include "Network/QVHttpClient.h"
#include "User/MyViewController.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TableView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>

#include <memory>

namespace mypagestest {

namespace kt = kit::testing;
using Fault = kit::testing::SampleServer::Fault;

class ScreenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = std::make_unique<kit::Window>();
        myTab = std::make_shared<MyViewController>();
        navigation = std::make_shared<kit::NavigationController>(myTab);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        kt::settle();
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        kit::Keyboard::endEditing(nullptr, true);
        kit::StatusHUD::dismiss();
        kt::settle();
        window.reset();
        navigation.reset();
        myTab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setApiServerRoot(server().root());
    }

    template <class Screen>
    std::shared_ptr<Screen> push(std::shared_ptr<Screen> screen)
    {
        navigation->pushViewController(screen, false);
        kt::settle();
        return screen;
    }

    template <class Screen>
    Screen* top() const
    {
        return dynamic_cast<Screen*>(navigation->topViewController());
    }
    // The top screen once it is of that kind and settled (an animated push or pop takes 0.35 s).
    template <class Screen>
    Screen* waitForTop() const
    {
        kt::pumpUntil([this] { return top<Screen>() != nullptr; });
        kt::settle();
        return top<Screen>();
    }

    // Signs a seeded user in through the client and stores the account as the sign-in screen
    // does; answers the login data.
    static kit::Value signIn(const QString& name = QStringLiteral("demo"))
    {
        const QString hash = DataTypeManipulation::myThreedMD5(QStringLiteral("123456"));
        auto client = QVHttpClient::make();
        auto delegate = std::make_shared<RecordingDelegate>();
        client->setDelegate(delegate);
        client->postLoginWithUserName(name, hash, QStringLiteral(""), QStringLiteral(""));
        EXPECT_TRUE(kt::pumpUntil([&] { return !delegate->reports.empty(); }));
        if (delegate->reports.empty())
            return kit::Value();
        const kit::Value reply = delegate->reports.front().result;
        EXPECT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
        storeSignedIn(name, hash, reply["data"]);
        return reply["data"];
    }

    static kit::Value loginData() { return UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData); }

    // Points the app at a port where nothing listens.
    static void serverDown() { setApiServerRoot(QStringLiteral("http://127.0.0.1:9/")); }

    static bool hudShows(kit::StatusHUD::Kind kind, const QString& text)
    {
        return kt::pumpUntil(
            [&] {
                for (const auto& entry : kit::StatusHUD::history()) {
                    if (entry.kind == kind && entry.text == text)
                        return true;
                }
                return false;
            },
            15000);
    }

    static kit::Alert* alertShown()
    {
        kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }, 3000);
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

    static bool tapRow(kit::TableView* table, int row, int section)
    {
        const auto path = kit::IndexPath::forRow(row, section);
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        kit::TableViewCell* cell = table->cellForRowAtIndexPath(path);
        return cell && kt::tap(cell);
    }

    template <class Cell>
    static Cell* cellAt(kit::TableView* table, int row, int section)
    {
        const auto path = kit::IndexPath::forRow(row, section);
        table->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
        table->layoutIfNeeded();
        return dynamic_cast<Cell*>(table->cellForRowAtIndexPath(path));
    }

    static int requestCount(const QString& path)
    {
        int seen = 0;
        for (const kit::Value& r : server().requests().elements())
            seen += r["path"].toString().endsWith(path) ? 1 : 0;
        return seen;
    }
    static kit::Value waitForRequest(const QString& path, int count = 1)
    {
        kt::pumpUntil([&] { return requestCount(path) >= count; });
        return server().lastRequest(path)["params"];
    }

    std::unique_ptr<kit::Window> window;
    std::shared_ptr<MyViewController> myTab;
    std::shared_ptr<kit::NavigationController> navigation;
};

}  // namespace mypagestest

#pragma once

// What the rating and comment screens' tests share: a window with a navigation controller over
// a plain opener page, the sample server, empty settings, and a way to sign in as the sign-in
// screen does.
#include "../AppTestSupport.h"
#include "AppShell/DataTypeManipulation.h"
#include "AppShell/UserDefaults.h"
#include "Network/QVHttpClient.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Window.h"

#include <QCoreApplication>

#include <memory>

namespace commentstest {

namespace kt = kit::testing;
using Fault = kit::testing::SampleServer::Fault;

class OpenerPage : public kit::ViewController {
public:
    void viewDidLoad() override { view()->setBackgroundColor(QColor(255, 255, 255)); }
};

class ScreenTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        window = std::make_unique<kit::Window>();
        opener = std::make_shared<OpenerPage>();
        navigation = std::make_shared<kit::NavigationController>(opener);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }

    void TearDown() override
    {
        kit::Keyboard::endEditing(nullptr, true);
        kit::StatusHUD::dismiss();
        kt::settle();
        window.reset();
        navigation.reset();
        opener.reset();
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

    // Signs the demo user in through the client and stores the account as the sign-in screen does.
    static void signIn()
    {
        const QString hash = DataTypeManipulation::myThreedMD5(QStringLiteral("123456"));
        auto client = QVHttpClient::make();
        auto delegate = std::make_shared<RecordingDelegate>();
        client->setDelegate(delegate);
        client->postLoginWithUserName(QStringLiteral("demo"), hash, QStringLiteral(""), QStringLiteral(""));
        ASSERT_TRUE(kt::pumpUntil([&] { return !delegate->reports.empty(); }));
        const kit::Value reply = delegate->reports.front().result;
        ASSERT_TRUE(reply["result"].boolValue()) << reply.toJson().constData();
        storeSignedIn(QStringLiteral("demo"), hash, reply["data"]);
    }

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

    static int requestCount(const QString& path)
    {
        int seen = 0;
        for (const kit::Value& r : server().requests().elements())
            seen += r["path"].toString().endsWith(path) ? 1 : 0;
        return seen;
    }
    static kit::Value waitForRequest(const QString& path, int count)
    {
        kt::pumpUntil([&] { return requestCount(path) >= count; });
        return server().lastRequest(path)["params"];
    }

    bool isTop(const kit::ViewController* screen) const { return navigation->topViewController() == screen; }

    std::unique_ptr<kit::Window> window;
    std::shared_ptr<OpenerPage> opener;
    std::shared_ptr<kit::NavigationController> navigation;
};

}  // namespace commentstest

#pragma once

// What the housekeeper's screen tests share: a stack over a blank opener, the overlays and alerts
// put away after each test, a seeded buyer signed in, and the alerts' messages.
#include "../SampleServerData.h"
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "AppShell/Widgets/BlackHUDHelper.h"
#include "kit/services/UrlOpener.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/ActionSheet.h"
#include "kit/ui/Alert.h"
#include "kit/ui/ShareSheet.h"
#include "kit/ui/StatusHUD.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QStringList>

namespace keepertest {

namespace kt = kit::testing;
using kit::Value;

class KeeperScreenTest : public BlankOpenerTest {
protected:
    void SetUp() override
    {
        BlankOpenerTest::SetUp();
        kit::UrlOpener::setLaunchesBrowser(false);
        kit::UrlOpener::clearOpened();
        kit::ShareSheet::clearOutbox();
        kit::StatusHUD::clearHistory();
    }

    void TearDown() override
    {
        for (kit::ActionSheet* sheet : kit::ActionSheet::visibleActionSheets())
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), false);
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        BlackHUDHelper::hideBlackHUD();
        BlankOpenerTest::TearDown();
    }

    // Signs a seeded buyer in as the sign-in screen would.
    static void signIn(const QString& name = QStringLiteral("demo")) { apptest::signInOnServer(name); }
    // Registers a newcomer with the mobile number `tel` (and the seeded users' password) and
    // signs them in: a buyer with nothing on the server yet.
    static void signInNewcomer(const QString& tel)
    {
        ASSERT_TRUE(apptest::callAsApp(QStringLiteral("user/verification"), Value::dictionary({{"tel", tel}}))["result"]
                        .boolValue());
        const Value codes = server().call(QStringLiteral("__test__/codes"), Value::dictionary({{"to", tel}}));
        ASSERT_GT(codes.count(), 0);
        const Value registered =
            apptest::callAsApp(QStringLiteral("user/register"),
                               Value::dictionary({{"username", tel},
                                                  {"password", apptest::seededPasswordHash()},
                                                  {"verification", codes.at(codes.count() - 1)["code"]}}));
        ASSERT_TRUE(registered["result"].boolValue()) << registered.toJson().constData();
        signIn(tel);
    }
    // Sends a delegation of the server's first tag for the signed-in buyer `name`, as the form does.
    static void delegate(const QString& name)
    {
        const Value tags = apptest::callAsApp(QStringLiteral("findhouse/gettags"), Value::dictionary())["data"];
        ASSERT_GT(tags.count(), 0);
        const Value sent = apptest::callAsApp(QStringLiteral("findhouse/submit"),
                                              Value::dictionary({{"username", name},
                                                                 {"password", apptest::seededPasswordHash()},
                                                                 {"tags", tags.at(0)["tags"]},
                                                                 {"otherneeds", ""}}));
        ASSERT_TRUE(sent["result"].boolValue()) << sent.toJson().constData();
    }

    static QStringList alertMessages()
    {
        QStringList messages;
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            messages << alert->message();
        return messages;
    }
    static void dismissAlerts()
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        kt::settle();
    }
    // Chinese text as the desktop's input method hands it to the focused widget.
    static void commitText(QWidget* field, const QString& text)
    {
        kt::tap(field);
        QWidget* focused = QApplication::focusWidget();
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(focused ? focused : field, &event);
        kt::settle();
    }
    static void shoot(kit::Window* window, const char* name)
    {
        kt::pumpUntil([&] { return kt::picturesLoaded(window); });
        kt::screenshot(window, QString::fromLatin1(name));
    }
};

}  // namespace keepertest

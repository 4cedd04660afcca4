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

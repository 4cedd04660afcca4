#pragma once

// What the viewing car's and bus's screen tests share: a blank opener with the sample server,
// the alerts put away after each test, and the seeded trips as the server lists them.
#include "../SampleServerData.h"
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "kit/services/UrlOpener.h"
#include "kit/testing/Interact.h"
#include "kit/ui/Alert.h"
#include "kit/ui/MapView.h"

#include <QApplication>
#include <QInputMethodEvent>

namespace bustest {

namespace kt = kit::testing;
using kit::Value;

// Types into the field that has the keyboard: Latin text as key presses, Chinese as an input
// method commits it.
inline void enterText(QWidget* field, const QString& text)
{
    bool latin = true;
    for (const QChar c : text)
        latin = latin && c.unicode() < 128;
    if (latin) {
        kt::typeText(field, text);
        return;
    }
    QCoreApplication::processEvents();
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : field;
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
}

class BusScreenTest : public BlankOpenerTest {
protected:
    void SetUp() override
    {
        BlankOpenerTest::SetUp();
        kit::UrlOpener::clearOpened();
        kit::MapView::setDefaultTileUrlTemplate(server().root() + QStringLiteral("map/tile/{z}/{x}/{y}.png"));
    }

    void TearDown() override
    {
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        BlankOpenerTest::TearDown();
        kit::MapView::setDefaultTileUrlTemplate(QString());
    }

    // The alert on top once one shows; nullptr when none came.
    static kit::Alert* alertShown()
    {
        if (!kt::pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }))
            return nullptr;
        return kit::Alert::visibleAlerts().back();
    }

    bool picturesShown() const
    {
        return kt::pumpUntil([this] { return kt::picturesLoaded(window.get()); });
    }

    // The open trips, as the server lists them to the app.
    static Value seededTrips()
    {
        return apptest::callAsApp(QStringLiteral("newhouse/housebus/list"),
                                  Value::dictionary({{"currentpage", 1}, {"pagesize", 20}}))["data"]["list"];
    }
};

}  // namespace bustest

#pragma once

// What the payment and booking journeys share: a window with a navigation stack over an opener
// page, a buyer signed in against the sample server, the server's own view of an order, and the
// seeded offers an order can be placed for.
#include "../SampleServerData.h"
#include "../ScreenStackTest.h"
#include "../SignInSupport.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/AttachedHUD.h"
#include "kit/ui/Button.h"
#include "kit/ui/CashierSheet.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Payment.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TextField.h"

#include <QDateTime>

#include <algorithm>
#include <memory>

namespace dealtest {

namespace kt = kit::testing;
using kit::Value;
// The page under the journeys' screens.
using OpenerPage = BlankPage;

class DealJourneyTest : public ScreenStackTest {
protected:
    void SetUp() override
    {
        ScreenStackTest::SetUp();
        showStack(std::make_shared<OpenerPage>());
    }

    void TearDown() override
    {
        if (kit::CashierSheet* sheet = kit::CashierSheet::current())
            kt::tap(sheet->cancelButton());
        kit::StatusHUD::dismiss();
        closeStack();
        kt::settleWorkers();
        kt::settle();
    }

    // An endpoint's reply as the server gives it, with the stored session.
    static Value call(const QString& path, Value params)
    {
        params.set(QStringLiteral("username"), stored(UserDefaultKey::username));
        params.set(QStringLiteral("password"), stored(UserDefaultKey::password));
        return apptest::callAsApp(path, std::move(params));
    }
    static Value stored(const QString& key) { return UserDefaults::readUserDefaultObjectValueForKey(key); }

    // Signs `name` in (password "123456") the way the app keeps an account.
    static void signIn(const QString& name) { apptest::signInOnServer(name); }

    // The server's view of an order of the signed-in buyer.
    static Value serverOrder(const Value& orderid)
    {
        return call(QStringLiteral("user/order/show"), Value::dictionary({{"orderid", orderid}}))["data"];
    }

    // Rows of the server's database, read beside it.
    static kit::ValueArray serverRows(const QString& sql) { return apptest::serverRows(sql); }

    // The project detail of a project whose room-number queue takes bookings now and has places
    // left, skipping the `skip` first ones (each journey books in a queue of its own).
    static Value openQueueProject(int skip)
    {
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        const kit::ValueArray rows = serverRows(
            QStringLiteral(
                "SELECT hid FROM queue_offers q WHERE starts_at <= %1 AND ends_at > %1 + 86400 AND sold + 5 < "
                "total AND NOT EXISTS (SELECT 1 FROM orders o WHERE o.type = 3 AND o.offerid = q.id AND "
                "o.userid = %3 AND o.state IN (1, 3, 5)) ORDER BY id LIMIT 1 OFFSET %2")
                .arg(now)
                .arg(skip)
                .arg(stored(UserDefaultKey::loginData)["userid"].integerValue()));
        if (rows.empty())
            return Value();
        const Value detail =
            call(QStringLiteral("newhouse/show"),
                 Value::dictionary({{"hid", rows.front()["hid"].description()}, {"htype", "1"}}))["data"];
        return detail["rownumber"].isDictionary() ? detail : Value();
    }

    // Scrolls the scroll views around `view` until it shows, as a person would before a tap.
    static void reveal(kit::View* view)
    {
        for (QWidget* w = view->parentWidget(); w; w = w->parentWidget()) {
            auto* scroll = qobject_cast<kit::ScrollView*>(w);
            if (!scroll)
                continue;
            const QPointF at = view->mapTo(scroll, QPointF(0, 0));
            const double overshoot = at.y() + view->height() - scroll->height();
            if (overshoot > 0 || at.y() < 0) {
                const double y = std::clamp(scroll->contentOffset().y() + (at.y() < 0 ? at.y() : overshoot + 20),
                                            scroll->minimumContentOffset().y(), scroll->maximumContentOffset().y());
                scroll->setContentOffset(QPointF(scroll->contentOffset().x(), y));
                kt::settle();
            }
        }
    }
    static void tapOn(kit::Button* button)
    {
        ASSERT_NE(button, nullptr);
        // The person puts the keyboard away before reaching for a button under it.
        kit::Keyboard::endEditing(nullptr, true);
        kt::settle();
        reveal(button);
        ASSERT_TRUE(kt::tap(button));
    }
    // Types ASCII through the keys; Chinese, which the desktop's input method would bring, is set.
    static void typeInto(kit::TextField* field, const QString& text)
    {
        field->setText(QString());
        bool ascii = true;
        for (const QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii)
            kt::typeText(field, text);
        else
            field->setText(text);
    }

    // The cashier that a payment opens.
    static kit::CashierSheet* cashier()
    {
        kit::CashierSheet* sheet = nullptr;
        kt::pumpUntil([&] { return (sheet = kit::CashierSheet::current()) != nullptr; });
        return sheet;
    }

    // The orders handed to the payment component during the test.
    kit::PaymentRecorder payments;

    // Before a screenshot: the status overlay has faded away.
    static void overlayGone()
    {
        kt::pumpUntil([] { return !kit::StatusHUD::overlay() || !kit::StatusHUD::overlay()->isVisible(); });
    }
};

}  // namespace dealtest

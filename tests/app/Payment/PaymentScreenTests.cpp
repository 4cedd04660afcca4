// The payment screen, the cashier of the payment component, the order detail in each state and my
// orders, against the sample server.
#include "DealTestSupport.h"
#include "AppShell/Style/AppStyle.h"
#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "Deal/Booking/BayNumViewController.h"
#include "Deal/Booking/DealChoiceList.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Deal/Payment/MyOrderCell.h"
#include "Deal/Payment/MyOrdersViewController.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OlderPayPages.h"
#include "Deal/Payment/OnlinePayResultPages.h"
#include "Deal/Payment/OrderDetailViewController.h"
#include "Deal/Booking/PurchaseViewController.h"
#include "kit/foundation/Dispatch.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QThread>

#include <atomic>

using namespace dealtest;

namespace {

// Drives the payment, order and booking pages as a buyer would: orders are placed with the sample
// server, pages are pushed on the navigation stack, their buttons are tapped, and labels, button
// states and the server's own order records are compared. Faults and canned replies are armed
// before the request they are meant for, and answers are awaited by pumping the event loop,
// because they arrive later than the tap. Two clocks are moved by hand and independently: the
// server's, which ages orders, and the virtual one, which ticks the countdowns on the pages.
const QString kIdCard = QStringLiteral("11010519491231002X");

class PaymentScreen : public DealJourneyTest {
protected:
    // An order of a place in an open queue, placed straight with the server: {data, message}.
    Value placeQueueOrder(int slot, int paytype)
    {
        // A slot without an open project gives a value that is no dictionary. It is turned into an
        // empty Value, the same result as a refused order, so callers need the one isDictionary()
        // check for both.
        const Value project = openQueueProject(slot);
        if (!project.isDictionary())
            return Value();
        // The paytype goes out as text, 1 for paying online and 2 for paying offline. The order
        // detail test relies on this coding when it expects 在线支付 or 线下支付.
        const Value reply = call(QStringLiteral("user/mycoupon/number"),
                                 Value::dictionary({{"id", project["rownumber"]["id"]},
                                                    {"name", "张伟"},
                                                    {"tel", "13800138000"},
                                                    {"ctype", 1},
                                                    {"idnumber", kIdCard},
                                                    {"sex", 2},
                                                    {"address", "成都市武侯区"},
                                                    {"paytype", QString::number(paytype)}}));
        // The whole reply is returned, not just the id: data is the order id and message the lock
        // in seconds. It can therefore be handed as it is to a page's setDataDic.
        return reply["result"].boolValue() ? reply : Value();
    }
    // Pays an order through the provider as the cashier would.
    static void payOnServer(const Value& orderid)
    {
        // Paying takes two calls: the first turns the order id into the order text, and the
        // gateway accepts that text rather than the id.
        const QString order =
            call(QStringLiteral("alipay/pay"), Value::dictionary({{"orderid", orderid}}))["data"].toString();
        const Value answer = server().call(QStringLiteral("gateway/pay"), Value::dictionary({{"order", order}}));
        // A failed ASSERT leaves just this helper, not the test that called it. The test then goes
        // on with an unpaid order and fails again at its own checks.
        ASSERT_EQ(answer["resultStatus"].toString(), QStringLiteral("9000")) << answer.toJson().constData();
    }
};

TEST_F(PaymentScreen, CountdownChoiceAndRefusedDetail)
{
    kt::VirtualClock clock;
    signIn(QStringLiteral("demo"));
    const Value order = placeQueueOrder(0, 1);
    ASSERT_TRUE(order.isDictionary());

    // Opened from an order detail with the order id alone: no countdown until the order shows.
    server().injectFault(QStringLiteral("user/order/show"), kt::SampleServer::Fault::Delay, 1,
                         kt::SampleServer::kHeldSeconds);
    auto pay = std::make_shared<FavorablePayViewController>();
    // No message is handed over, so the page has no lock to count from until user/order/show
    // answers. The refused page further down is given one and shows it at once.
    pay->setDataDic(Value::dictionary({{"data", order["data"]}}));
    pay->setFlag(static_cast<qint64>(PayOrderKind::RoomNumber));
    {
        // These timeouts are in force while the delayed request goes out, so the client does not
        // give up on a reply the server is holding back. The block ends once the request has been
        // seen.
        const kt::ClientTimeouts held(kt::ClientTimeouts::Held);
        // Counted before the push, so that the wait is for this page's own request and not for one
        // sent earlier.
        const int asked = requestCount("user/order/show");
        push(pay);
        waitForRequest("user/order/show", asked + 1);
    }
    // A tick is let through on purpose: blank labels prove something only if the countdown had a
    // chance to write to them.
    clock.advance(1);
    EXPECT_TRUE(pay->hh->text().isEmpty());
    // The choice waits for the order.
    tapOn(pay->btn_payType);
    // The choice stays ticked while the pay button stays off. When the order arrives the button
    // comes on without a second tap, which is checked below.
    EXPECT_TRUE(pay->btn_payType->isSelected());
    EXPECT_FALSE(pay->btn_commitPay->isEnabled());
    // Moving the server's clock by the held time releases the delayed reply; until then
    // getOrderDetail() cannot become true.
    server().advanceClock(kt::SampleServer::kHeldSeconds);
    ASSERT_TRUE(kt::pumpUntil([&] { return pay->getOrderDetail(); }));
    // The lock is not compared exactly, since the server's clock has moved since the order was
    // placed. The bound is enough to tell a real lock from a missing or nearly spent one.
    EXPECT_GT(pay->lockingTime(), 1700);
    EXPECT_EQ(pay->hh->text(), QStringLiteral("0")) << "the order's lock shows as it comes";
    // Whole hours are taken off by the % 60. With 1790 seconds left, 1790 / 60 is 29, and 29 % 60
    // stays 29; the hours label holds 0 for anything under 3600.
    EXPECT_EQ(pay->mm->text(), QString::number(pay->lockingTime() / 60 % 60));
    clock.advance(1);
    EXPECT_EQ(pay->hh->text(), QStringLiteral("0"));
    EXPECT_FALSE(pay->mm->text().isEmpty());
    EXPECT_EQ(pay->label_cardid->text(), kIdCard);
    EXPECT_TRUE(pay->btn_commitPay->isEnabled());
    // The whole form shows on the smallest screen, the pay button with it.
    ASSERT_EQ(window->frame().size(), QSizeF(320, 568));
    // The button's bounds are converted to the page's own coordinates, because its frame is
    // relative to whatever view contains it. The window size is asserted first, as the fit is
    // worth checking only at the small size.
    const QRectF payButton = pay->btn_commitPay->convertRectToView(pay->btn_commitPay->bounds(), pay->view());
    EXPECT_LE(payButton.bottom(), pay->view()->bounds().bottom());
    kt::screenshot(window.get(), QStringLiteral("payment_screen_counting"));
    // Unticking and ticking the choice switches the pay button.
    tapOn(pay->btn_payType);
    EXPECT_FALSE(pay->btn_commitPay->isEnabled());
    tapOn(pay->btn_payType);
    EXPECT_TRUE(pay->btn_commitPay->isEnabled());
    // Past the deadline the labels go blank, and paying still works.
    clock.advance(pay->lockingTime() + 2);
    EXPECT_TRUE(pay->hh->text().isEmpty());
    EXPECT_TRUE(pay->btn_commitPay->isEnabled());

    // A refused detail shows its message, and the choice stays without effect.
    navigation->popToRootViewControllerAnimated(false);
    auto refused = std::make_shared<FavorablePayViewController>();
    // The lock comes along with the id this time: 1800 / 3600 is 0 hours, 1800 / 60 % 60 is 30
    // minutes and 1800 % 60 is 0 seconds. The parts are not padded, hence 0:30:0.
    refused->setDataDic(Value::dictionary({{"data", "20159999"}, {"message", "1800"}}));
    push(refused);
    // The handed lock shows in the first frame, before the first tick.
    EXPECT_EQ(refused->hh->text() + u':' + refused->mm->text() + u':' + refused->ss->text(), QStringLiteral("0:30:0"));
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("订单不存在")));
    tapOn(refused->btn_payType);
    EXPECT_FALSE(refused->btn_commitPay->isEnabled());
    // One tick leaves 1799 seconds, and 1799 / 60 is 29. The handed countdown runs on even though
    // the server refused the order.
    clock.advance(1);
    EXPECT_EQ(refused->mm->text(), QStringLiteral("29"));
    kt::screenshot(window.get(), QStringLiteral("payment_screen_refused"));
}

// A reply to the order text that echoes another request's code is a failure; the pay button comes
// back for another try, and no cashier opens.
TEST_F(PaymentScreen, EchoMismatchIsAFailure)
{
    signIn(QStringLiteral("demo"));
    const Value order = placeQueueOrder(0, 1);
    ASSERT_TRUE(order.isDictionary());
    auto pay = std::make_shared<FavorablePayViewController>();
    pay->setDataDic(order);
    pay->setFlag(static_cast<qint64>(PayOrderKind::RoomNumber));
    push(pay);
    ASSERT_TRUE(kt::pumpUntil([&] { return pay->getOrderDetail(); }));
    // Armed after the order has loaded and for the order text's path alone, so the page is fully
    // usable and the failure belongs to the tap on the pay button.
    server().injectFault(QStringLiteral("alipay/pay"), kt::SampleServer::Fault::EchoMismatch);
    tapOn(pay->btn_commitPay);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("绑定失败")));
    EXPECT_TRUE(pay->btn_commitPay->isEnabled());
    // The mismatched reply must stop the flow before the payment component: neither a sheet on
    // screen nor a payment record may follow from it.
    EXPECT_EQ(kit::CashierSheet::current(), nullptr);
    EXPECT_TRUE(payments.records().empty());
}

// The component answers on a thread of its own, once; a cashier that goes unanswered answers as
// cancelled; a provider whose answer cannot be read leaves the result unknown (8000).
TEST_F(PaymentScreen, CashierAnswersOnceOffTheMainThread)
{
    signIn(QStringLiteral("demo"));
    const Value order = placeQueueOrder(0, 1);
    ASSERT_TRUE(order.isDictionary());
    const QString text =
        call(QStringLiteral("alipay/pay"), Value::dictionary({{"orderid", order["data"]}}))["data"].toString();
    // The cashier is used here without the payment screen, so the provider's address is set by the
    // test. The sheet's pay button then reaches the sample server, where the gateway fault below
    // is armed.
    kit::Payment::setProviderAddress(server().root() + QStringLiteral("gateway/pay"));

    // The two atomics can be touched from the component's thread. The status is a plain QString
    // and needs no lock, because it is written and read on the main thread only.
    struct Answers {
        std::atomic<int> count{0};
        std::atomic<bool> onMain{false};
        QString status;
    };
    // Shared with the callback, so that an answer arriving late still has somewhere to write, even
    // after the test body has returned.
    const auto answers = std::make_shared<Answers>();
    const auto record = [answers](const Value& dic) {
        // The flag is sticky: once an answer has come in on the main thread, a later one from
        // another thread cannot clear it.
        answers->onMain = answers->onMain || kit::dispatch::isMainThread();
        const QString status = dic["resultStatus"].toString();
        // The result is carried over to the main thread, and the status is stored before the count
        // goes up. Whoever sees the new count therefore reads the status that belongs to it.
        kit::dispatch::main([answers, status] {
            answers->status = status;
            ++answers->count;
        });
    };
    server().injectFault(QStringLiteral("gateway/pay"), kt::SampleServer::Fault::NotJson);
    kit::Payment::defaultService().payOrder(text, FavorablePayViewController::kScheme, record);
    kit::CashierSheet* sheet = cashier();
    ASSERT_NE(sheet, nullptr);
    EXPECT_FALSE(sheet->subject().isEmpty());
    tapOn(sheet->payButton());
    ASSERT_TRUE(kt::pumpUntil([&] { return answers->count == 1; }));
    EXPECT_EQ(answers->status, QStringLiteral("8000"));
    EXPECT_FALSE(answers->onMain);

    // A second order while a cashier is open is refused at once; the open one still answers.
    kit::Payment::defaultService().payOrder(text, FavorablePayViewController::kScheme, record);
    // The first sheet has to be up before the next order is sent, otherwise there would be no open
    // cashier to be refused against. The second answer, 4000, is that refusal, not the open
    // sheet's.
    ASSERT_NE(cashier(), nullptr);
    kit::Payment::defaultService().payOrder(text, FavorablePayViewController::kScheme, record);
    ASSERT_TRUE(kt::pumpUntil([&] { return answers->count == 2; }));
    EXPECT_EQ(answers->status, QStringLiteral("4000"));
    // The window going takes the open cashier with it, which answers as cancelled.
    window.reset();
    // Objects given to deleteLater go only when their DeferredDelete event is delivered. Sending
    // these events now completes the teardown here instead of at some later turn of the event
    // loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(kt::pumpUntil([&] { return answers->count == 3; }));
    EXPECT_EQ(answers->status, QStringLiteral("6001"));
    // Workers and queued main thread calls are drained before the last count. Three payOrder calls
    // must have made exactly three answers, and a duplicate would show up here.
    kt::settleWorkers();
    kt::settle();
    EXPECT_EQ(answers->count, 3);
    // State 1 is an unpaid order. Neither the unreadable answer, the refusal nor the cancelled
    // sheet may have marked it paid, which would be state 3.
    EXPECT_EQ(serverOrder(order["data"])["state"].intValue(), 1);
}

TEST_F(PaymentScreen, OrderDetailInEachState)
{
    signIn(QStringLiteral("demo"));
    const Value waiting = placeQueueOrder(0, 1);
    const Value paid = placeQueueOrder(0, 1);
    const Value offline = placeQueueOrder(0, 2);
    ASSERT_TRUE(waiting.isDictionary() && paid.isDictionary() && offline.isDictionary());
    payOnServer(paid["data"]);
    // The server keeps the form's coding of sex its own way: 2 is a woman for this form.
    EXPECT_EQ(serverOrder(waiting["data"])["sex"].intValue(), 2);

    // payShown is about paymentBtn, which shows for an unpaid order, offline ones included. payBtn
    // is another control: it is hidden for paytype 2 and therefore still shows on the paid online
    // order.
    const struct {
        const char* name;
        Value order;
        int paytype;
        bool payShown;
        const char* state;
    } cases[] = {
        {"waiting", waiting, 1, true, "待付款"},
        {"paid", paid, 1, false, "已付款"},
        {"offline", offline, 2, true, "待付款"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        navigation->popToRootViewControllerAnimated(false);
        auto detail = std::make_shared<OrderDetailViewController>();
        // The detail page is handed the paytype beside the id, as a number here, while the order
        // form sent it as text.
        detail->setOrderInfoDict(Value::dictionary({{"orderid", c.order["data"]}, {"paytype", c.paytype}}));
        push(detail);
        ASSERT_TRUE(kt::pumpUntil([&] { return detail->detail().isDictionary(); }));
        EXPECT_EQ(detail->stateLab->text(), QString::fromUtf8(c.state));
        EXPECT_EQ(!detail->paymentBtn->isHidden(), c.payShown);
        EXPECT_EQ(detail->payBtn->isHidden(), c.paytype == 2);
        EXPECT_EQ(detail->payKind(), PayOrderKind::RoomNumber);
        EXPECT_EQ(detail->totalPriceCaption->text(), QStringLiteral("合计"));
        EXPECT_EQ(detail->payWayLab->text(), c.paytype == 2 ? QStringLiteral("线下支付") : QStringLiteral("在线支付"));
        if (QString::fromUtf8(c.name) == u"paid") {
            // A time in ISO form, such as 2015-10-01T12:00:00, has a T between date and time. The
            // label must show the time without that letter.
            EXPECT_FALSE(detail->payTimeLab->text().contains(u'T'));
        }
        kt::screenshot(window.get(), QStringLiteral("order_detail_%1").arg(QString::fromLatin1(c.name)));
    }

    // Paid from the detail opened over my orders: the success page returns to it, its pay button
    // goes and it shows the order paid, and my orders shows it paid too.
    navigation->popToRootViewControllerAnimated(false);
    auto orders = push(std::make_shared<MyOrdersViewController>());
    ASSERT_TRUE(kt::pumpUntil([&] { return orders->currentOrders().count() > 0; }));
    // Looked up afresh on each call, because a reload can replace the rows or move the order to
    // another index. It gives -1 when the order is not listed.
    auto rowInOrders = [&] {
        const Value rows = orders->currentOrders();
        for (qsizetype i = 0; i < rows.count(); ++i)
            if (rows.at(i)["orderid"].toString() == waiting["data"].toString())
                return static_cast<int>(i);
        return -1;
    };
    // A missing row gives 0, which is neither unpaid (1) nor paid (3). A wait on the state then
    // simply goes on, and the list is never indexed with -1.
    auto stateInOrders = [&] {
        const int row = rowInOrders();
        return row < 0 ? 0 : orders->currentOrders().at(row)["state"].intValue();
    };
    ASSERT_EQ(stateInOrders(), 1);
    // Its 待付款 opens the order, as the row does.
    const auto path = kit::IndexPath::forRow(rowInOrders(), 0);
    // The row is brought on screen and laid out first, since the cell is then looked up and tapped
    // like something the buyer can see.
    orders->mainTable->scrollToRowAtIndexPath(path, kit::TableView::ScrollPosition::Middle, false);
    orders->mainTable->layoutIfNeeded();
    auto* row = dynamic_cast<MyOrderCell*>(orders->mainTable->cellForRowAtIndexPath(path));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->payBtn->currentTitle(), QStringLiteral("待付款"));
    ASSERT_TRUE(kt::tap(row->payBtn));
    ASSERT_TRUE(topBecomes<OrderDetailViewController>());
    // This pointer is used again after the success page has gone back. The order detail must
    // therefore be the same instance, kept in the navigation stack under the payment pages, and
    // not a new one.
    auto* detail = top<OrderDetailViewController>();
    ASSERT_TRUE(kt::pumpUntil([&] { return detail->detail().isDictionary(); }));
    tapOn(detail->paymentBtn);
    ASSERT_TRUE(topBecomes<FavorablePayViewController>());
    auto* pay = top<FavorablePayViewController>();
    EXPECT_EQ(pay->flag(), static_cast<qint64>(PayOrderKind::RoomNumber));
    ASSERT_TRUE(kt::pumpUntil([&] { return pay->getOrderDetail(); }));
    tapOn(pay->btn_commitPay);
    tapOn(cashier()->payButton());
    ASSERT_TRUE(topBecomes<BayNumOnlinePayVC>());
    tapOn(top<BayNumOnlinePayVC>()->btn_back);
    ASSERT_TRUE(topBecomes<OrderDetailViewController>());
    // The button is checked straight on return, before the state label is waited for, so a buyer
    // cannot start a second payment meanwhile. It is checked again once the label reads 已付款, as
    // the reload must not bring it back.
    EXPECT_TRUE(detail->paymentBtn->isHidden());
    EXPECT_EQ(serverOrder(waiting["data"])["state"].intValue(), 3);
    ASSERT_TRUE(kt::pumpUntil([&] { return detail->stateLab->text() == QStringLiteral("已付款"); }));
    EXPECT_FALSE(detail->payTimeLab->text().isEmpty());
    EXPECT_TRUE(detail->paymentBtn->isHidden());
    kt::screenshot(window.get(), QStringLiteral("order_detail_just_paid"));
    navigation->popViewControllerAnimated(false);
    // The list was left showing the order as unpaid, and it must load again by itself after the
    // pop. The test makes no pull, it only waits for state 3.
    EXPECT_TRUE(kt::pumpUntil([&] { return stateInOrders() == 3; }));

    // An order whose lock ran out lapses on the server and shows so.
    const Value lapsing = placeQueueOrder(0, 1);
    ASSERT_TRUE(lapsing.isDictionary());
    // One second past the 1800 of the lock. The order has to be placed before the clock moves, as
    // an order placed afterwards would start with a full lock.
    server().advanceClock(1801);
    navigation->popToRootViewControllerAnimated(false);
    auto lapsed = std::make_shared<OrderDetailViewController>();
    lapsed->setOrderInfoDict(Value::dictionary({{"orderid", lapsing["data"]}, {"paytype", 1}}));
    push(lapsed);
    ASSERT_TRUE(kt::pumpUntil([&] { return lapsed->detail().isDictionary(); }));
    EXPECT_EQ(lapsed->stateLab->text(), QStringLiteral("订单失效"));
    EXPECT_TRUE(lapsed->paymentBtn->isHidden());
    kt::screenshot(window.get(), QStringLiteral("order_detail_lapsed"));
}

// A failed load of my orders keeps the rows shown, and the next pull asks the same page again.
TEST_F(PaymentScreen, MyOrdersKeepTheirRowsOnAFailedLoad)
{
    signIn(QStringLiteral("demo"));
    for (int slot = 27; slot < 30; ++slot)
        ASSERT_TRUE(placeQueueOrder(0, 1).isDictionary());
    auto orders = push(std::make_shared<MyOrdersViewController>());
    ASSERT_TRUE(kt::pumpUntil([&] { return orders->currentOrders().count() > 0; }));
    // Kept for two comparisons: after the failed load, and after the trip to the unpaid tab and
    // back.
    const qsizetype shown = orders->currentOrders().count();
    EXPECT_EQ(server().lastRequest(QStringLiteral("user/order/list"))["params"]["type"].toString(), QString());
    server().injectFault(QStringLiteral("user/order/list"), kt::SampleServer::Fault::Status500);
    // The pull is made by calling its handler directly, with no drag on the table.
    orders->headerRereshing();
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("加载失败！")));
    EXPECT_EQ(orders->currentOrders().count(), shown);
    // The list and the table are compared separately, since rows kept in the data are of no use to
    // the buyer if the table has been emptied.
    EXPECT_EQ(orders->mainTable->numberOfRowsInSection(0), static_cast<int>(shown));
    // The page number may move only with a load that succeeded. Had it gone on to 2 here, the next
    // pull would skip rows.
    EXPECT_EQ(orders->pager(1).page(), 1);
    // The unpaid tab asks for its own orders; going back to all sends nothing.
    tapOn(orders->tabs->tab(1));
    ASSERT_TRUE(kt::pumpUntil([&] { return orders->currentOrders().count() > 0; }));
    // The type sent is the state asked for, 1 for unpaid, which is why the rows below must all
    // have state 1. It is not the pager's index, which is 3 for this tab.
    EXPECT_EQ(server().lastRequest(QStringLiteral("user/order/list"))["params"]["type"].toString(),
              QStringLiteral("1"));
    for (const Value& row : orders->currentOrders().elements())
        EXPECT_EQ(row["state"].intValue(), 1);
    kt::screenshot(window.get(), QStringLiteral("my_orders_unpaid"));
    // Clears the requests counted so far, so that the zero below speaks for the return to the
    // first tab alone.
    server().reset();
    tapOn(orders->tabs->tab(0));
    // Gives a request that should not be sent the time to go out. Without this wait the zero could
    // merely mean that the count was read too early.
    kt::settleRequests();
    EXPECT_EQ(requestCount(QStringLiteral("user/order/list")), 0);
    EXPECT_EQ(orders->currentOrders().count(), shown);
}

// A buyer without orders is told so on each tab, not shown a blank page.
TEST_F(PaymentScreen, MyOrdersSayWhenATabHasNone)
{
    signIn(QStringLiteral("demo"));
    // The empty reply is armed three times, one for each tab's first load. With fewer, a later tab
    // would get the server's real answer.
    server().injectReply(
        QStringLiteral("user/order/list"),
        Value::dictionary({{"result", "true"}, {"data", Value::dictionary({{"list", Value::array()}})}}), 3);
    auto orders = push(std::make_shared<MyOrdersViewController>());
    // The index is the pager's, not the tab's position: the unpaid tab is at 1 with pager 3, and
    // the paid tab at 2 with pager 2. Mixing them up would read another tab's notice.
    const struct {
        kit::Button* tab;
        int index;
        const char* text;
    } tabs[] = {{orders->tabs->tab(0), 1, "暂无订单"},
                {orders->tabs->tab(1), 3, "暂无待付款订单"},
                {orders->tabs->tab(2), 2, "暂无已付款订单"}};
    for (const auto& t : tabs) {
        SCOPED_TRACE(t.text);
        tapOn(t.tab);
        // The notice does not exist until the empty reply has been handled, so the wait is on the
        // pointer, and the text is read only after it.
        ASSERT_TRUE(kt::pumpUntil([&] { return orders->pager(t.index).emptyNotice() != nullptr; }));
        EXPECT_EQ(orders->pager(t.index).emptyNotice()->text(), QString::fromUtf8(t.text));
        EXPECT_EQ(orders->currentOrders().count(), 0);
    }
    kt::screenshot(window.get(), QStringLiteral("my_orders_none"));
}

// The order forms' failures: a queue booking whose answer echoes another code is not an order; a
// subscription that never got an answer says so and stays, one the server refuses shows why.
TEST_F(PaymentScreen, OrderFormFailures)
{
    signIn(QStringLiteral("demo"));
    const Value project = openQueueProject(0);
    ASSERT_TRUE(project.isDictionary());
    auto form = std::make_shared<BayNumViewController>();
    form->setHtype(QStringLiteral("1"));
    form->setHouseInfoDic(project);
    push(form);
    form->nameField->setText(QStringLiteral("张伟"));
    form->numberField->setText(kIdCard);
    form->phoneField->setText(QStringLiteral("13800138000"));
    form->addressField->setText(QStringLiteral("成都"));
    form->txt_priceLow->setText(QStringLiteral("1"));
    form->txt_priceHeight->setText(QStringLiteral("2"));
    // The unit type comes from its list, by title.
    tapOn(form->intentionPuttingonBtn);
    ASSERT_NE(DealChoiceList::current(), nullptr);
    kt::screenshot(window.get(), QStringLiteral("booking_choice_list"));
    // Rows are counted from 0, so this is the third one. The form keeps its title, unlike the card
    // type further down, which is kept as a number.
    tapOn(DealChoiceList::current()->rowButtons().at(2));
    EXPECT_EQ(form->form().housetype, QStringLiteral("二居室"));
    tapOn(form->btn_onlinePay);
    // placeQueueOrder uses this same path, so the fault is armed right before the tap, with no
    // other order placed in between that could use it up.
    server().injectFault(QStringLiteral("user/mycoupon/number"), kt::SampleServer::Fault::EchoMismatch);
    tapOn(form->btn_next);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("加载失败")));
    EXPECT_EQ(top<BayNumViewController>(), form.get());
    EXPECT_TRUE(form->btn_next->isEnabled());
    // The agreement's tick holds the submit button.
    tapOn(form->btn_agreement);
    // The box starts ticked, as the submit above went through without touching it. This tap takes
    // the tick off.
    EXPECT_FALSE(form->btn_next->isEnabled());

    navigation->popToRootViewControllerAnimated(false);
    Value purchase = Value::dictionary({{"HouseName", "测试楼盘"},
                                        {"rid", "999999999"},
                                        {"hid", project["hid"]},
                                        {"htype", 1},
                                        {"allfund", 2},
                                        {"mortgage", 1},
                                        {"buildarea", 0},
                                        {"totalprice", 1200000}});
    auto room = std::make_shared<ChooseRoompurchaseVC>();
    room->setPurchaseData(purchase);
    room->setRoomDetailData(Value::dictionary({{"totalprice", 1200000}, {"buypay", 50000}}));
    push(room);
    // The build area handed in is 0, so no price per unit of area can be worked out, and the label
    // shows dashes instead of a number.
    EXPECT_EQ(room->label_unitPrice->text(), QStringLiteral("--"));
    // 117.60 万 is 1176000, which is 1200000 less 2 percent. That matches the allfund of 2; taking
    // off the mortgage's 1 would give 118.80.
    EXPECT_EQ(room->label_contractTotal->text(), QStringLiteral("117.60 万"));
    room->nameField->setText(QStringLiteral("李娜"));
    room->numberField->setText(kIdCard);
    room->phoneField->setText(QStringLiteral("13800138000"));
    room->addressField->setText(QStringLiteral("成都"));
    tapOn(room->zjBtn);
    tapOn(DealChoiceList::current()->rowButtons().at(1));
    // The second row, index 1, is stored as 2. The same number must go out as ctype, which is
    // checked on the last request below.
    EXPECT_EQ(room->form().cardtype, 2);
    // The fault meets the first submit only. That one ends without an answer and stays on the
    // form; the second tap reaches the server, is refused and opens the result page.
    server().injectFault(QStringLiteral("user/mycoupon/house"), kt::SampleServer::Fault::CloseMidReply);
    tapOn(room->submitBtn);
    ASSERT_TRUE(hudShows(kit::StatusHUD::Kind::Error, QStringLiteral("网络出错")));
    EXPECT_EQ(top<ChooseRoompurchaseVC>(), room.get());
    tapOn(room->submitBtn);
    ASSERT_TRUE(topBecomes<PurchaseViewController>());
    EXPECT_EQ(server().lastRequest(QStringLiteral("user/mycoupon/house"))["params"]["ctype"].toString(),
              QStringLiteral("2"));
    // The overlay has to be gone before the picture is taken, or it would cover the reason shown
    // on the page.
    overlayGone();
    kt::screenshot(window.get(), QStringLiteral("subscription_refused"));
    tapOn(top<PurchaseViewController>()->btn_chooseRoom);
    ASSERT_TRUE(topBecomes<OpenerPage>());
}

// The older pages no screen opens: each shows what it is handed, in either of its two forms, and
// leads back to the screen below.
TEST_F(PaymentScreen, OlderPayPagesShowWhatTheyAreHanded)
{
    kt::VirtualClock clock;
    // These pages read their own keys: name is the buyer and goodsName the goods. On the result
    // pages tested further down, name is the goods and the buyer is username, so the two
    // dictionaries are not interchangeable.
    const Value order = Value::dictionary(
        {{"name", "张伟"}, {"idnumber", kIdCard}, {"goodsName", "启航香颂 1栋1单元801 认购金"}, {"totalPrice", 50000}});
    for (const bool numeral : {false, true}) {
        SCOPED_TRACE(numeral);
        const QString form = numeral ? QStringLiteral("numeral") : QStringLiteral("subscription");
        navigation->popToRootViewControllerAnimated(false);
        auto online = std::make_shared<ErronlineVC>();
        online->setData(order);
        online->setIsnumeral(numeral ? QStringLiteral("1") : QString());
        push(online);
        EXPECT_EQ(online->title(), QStringLiteral("线上支付"));
        EXPECT_EQ(online->label_name->text(), QStringLiteral("张伟"));
        EXPECT_EQ(online->label_idnumber->text(), kIdCard);
        EXPECT_EQ(online->label_goodsName->text(), QStringLiteral("启航香颂 1栋1单元801 认购金"));
        EXPECT_EQ(online->label_totalPrice->text(), QStringLiteral("50000"));
        EXPECT_EQ(online->label_goodsCaption->text(),
                  numeral ? QStringLiteral("排 号  商 品") : QStringLiteral("认 购 商 品"));
        EXPECT_EQ(online->label_priceCaption->text(),
                  numeral ? QStringLiteral("排 号  金 额") : QStringLiteral("认 购 金 额"));
        EXPECT_EQ(online->subscriptionView->isHidden(), numeral);
        kt::screenshot(window.get(), QStringLiteral("older_online_%1").arg(form));
        // Despite its name, this button opens no cashier on this page; it goes back to the screen
        // below.
        tapOn(online->btn_pay);
        ASSERT_TRUE(topBecomes<OpenerPage>());

        auto offline = std::make_shared<OfflineVC>();
        offline->setData(order);
        offline->setIsnumeral(numeral ? QStringLiteral("1") : QString());
        offline->setBuildingDetailDic(Value::dictionary({{"address", "成都市高新区天府大道中段666号"}}));
        push(offline);
        // From here to the end of the loop body this local hides the top<T>() used in the other
        // tests, so the page on top is checked with topBecomes instead.
        const double top = offline->numeralview->frame().y();
        clock.advance(1);
        EXPECT_EQ(offline->title(), QStringLiteral("线下支付"));
        // No lock is handed to this page; it counts from its own kHoldSeconds. After one tick of
        // forty minutes 2399 seconds are left: 2399 / 60 is 39 and 2399 % 60 is 59.
        EXPECT_EQ(offline->label_hh->text() + u':' + offline->label_mm->text() + u':' + offline->label_ss->text(),
                  QStringLiteral("0:39:59"));
        EXPECT_EQ(offline->label_address->text(), QStringLiteral("售楼处地址:成都市高新区天府大道中段666号"));
        EXPECT_EQ(offline->label_totalPrice->text(), QStringLiteral("50000"));
        EXPECT_EQ(offline->label_goodsName->text(), QStringLiteral("启航香颂 1栋1单元801 认购金"));
        EXPECT_EQ(offline->label_message->text(),
                  numeral ? QStringLiteral("您的排号提交成功") : QStringLiteral("您的认购提交成功"));
        // The two names are easy to confuse. isNumeralView is the block above numeralview in the
        // subscription form, and in the numeral form it is not created at all, so numeralview
        // moves up into its place.
        if (numeral) {
            EXPECT_EQ(offline->label_note->text(), QStringLiteral("如未在该时间付款，订单将自动失效"));
            EXPECT_EQ(offline->isNumeralView, nullptr);
            EXPECT_LT(offline->numeralview->frame().y(), AppStyle::Metric::navigationBarBottom + 140);
        } else {
            ASSERT_NE(offline->isNumeralView, nullptr);
            EXPECT_FALSE(offline->isNumeralView->isHidden());
            EXPECT_GT(top, offline->isNumeralView->frame().y());
        }
        kt::screenshot(window.get(), QStringLiteral("older_offline_%1").arg(form));
        // Forty minutes on, the countdown has run out.
        clock.advance(OfflineVC::kHoldSeconds);
        EXPECT_TRUE(offline->label_mm->text().isEmpty());
        navigation->popViewControllerAnimated(false);
        ASSERT_TRUE(topBecomes<OpenerPage>());
    }

    auto coupon = std::make_shared<PreferentialOfflinePayVC>();
    coupon->setDataDic(Value::dictionary({{"data", "20151001"}, {"message", "1800"}}));
    push(coupon);
    EXPECT_EQ(coupon->dataDic()["data"].toString(), QStringLiteral("20151001"));
    kt::screenshot(window.get(), QStringLiteral("older_offline_coupon"));
    navigation->popViewControllerAnimated(false);
    ASSERT_TRUE(topBecomes<OpenerPage>());
}

// An offline page whose order cannot be had takes its spinner down, says nothing, keeps its
// laid-out labels and counts down all the same.
TEST_F(PaymentScreen, OfflinePageWithoutItsOrderKeepsItsLabels)
{
    using Fault = kt::SampleServer::Fault;
    kt::VirtualClock clock;
    signIn(QStringLiteral("demo"));
    const Value order = placeQueueOrder(0, 2);
    ASSERT_TRUE(order.isDictionary());
    // Three ways of not getting the order: an HTTP error, a refusal in a readable reply, and a
    // reply that belongs to another request. The page must treat them alike.
    for (const Fault fault : {Fault::Status500, Fault::ResultFalse, Fault::EchoMismatch}) {
        navigation->popToRootViewControllerAnimated(false);
        kt::settle();
        // The history is cleared after the previous page has gone and its work has settled, so
        // that an overlay from the last round is not blamed on this one.
        kit::StatusHUD::clearHistory();
        server().injectFault(QStringLiteral("user/order/show"), fault);
        const int asked = requestCount(QStringLiteral("user/order/show"));
        auto page = std::make_shared<BayNumOfflinePayVC>();
        page->setDataDic(order);
        // The lock is set apart from the reply, so the countdown depends on nothing the failed
        // request would have brought.
        page->setLockingTime(order["message"].integerValue());
        push(page);
        waitForRequest("user/order/show", asked + 1);
        kt::settleRequests();
        ASSERT_TRUE(kt::statusOverlayGone());
        // The whole history is searched, not just the overlay on screen, because an error that
        // came and went during the wait would otherwise be missed.
        for (const auto& shown : kit::StatusHUD::history())
            EXPECT_NE(shown.kind, kit::StatusHUD::Kind::Error) << shown.text.toStdString();
        EXPECT_TRUE(page->label_userName->text().isEmpty());
        EXPECT_TRUE(page->label_buyMoney->text().isEmpty());
        clock.advance(1);
        // An offline order is held for days, not for half an hour. With 72 hours, for example, the
        // lock is 259200 seconds; one tick leaves 259199, and 259199 / 3600 is 71.
        EXPECT_EQ(page->label_hh->text(), QStringLiteral("71"));
    }
    kt::screenshot(window.get(), QStringLiteral("offline_queue_without_order"));
}

}  // namespace

// A receipt shows the amount paid to the cent, whichever way the reply writes it.
TEST_F(PaymentScreen, ResultPagesShowTheExactAmount)
{
    // The price comes as a number, as text and as a number written with an exponent. The last is
    // parsed from JSON so that it arrives the way a reply would bring it, and must read 100000,
    // not 1e+05.
    const struct {
        Value price;
        QString shown;
    } amounts[] = {{1999.9, QStringLiteral("1999.9")},
                   {"20000.5", QStringLiteral("20000.5")},
                   {Value::fromJson("[1e+05]").at(0), QStringLiteral("100000")}};
    for (const auto& a : amounts) {
        SCOPED_TRACE(a.shown.toStdString());
        const Value order = Value::dictionary({{"result", true},
                                               {"data",
                                                Value::dictionary({{"username", "张伟"},
                                                                   {"cardnumber", kIdCard},
                                                                   {"name", "启航香颂 1栋1单元801"},
                                                                   {"price", a.price},
                                                                   {"saleaddress", "成都市高新区"}})}});
        auto paid = std::make_shared<RoomOnlinePayVC>();
        paid->setDataDic(order);
        push(paid);
        EXPECT_EQ(paid->label_buyMoney->text(), a.shown);
        // The failure page is given the same reply, so both receipts must format the price alike.
        // It is pushed over the success page, whose label has already been read.
        auto failed = std::make_shared<RoomOnlinePayErrorVC>();
        failed->setDataDic(order);
        push(failed);
        EXPECT_EQ(failed->label_buyMoney->text(), a.shown);
    }
    kt::settle();
    kt::screenshot(window.get(), QStringLiteral("result_room_exact_amount"));
}

// The sales office's address wraps before its note, never inside it: no line holds a lone "部）".
TEST_F(PaymentScreen, TheOfficeAddressKeepsItsNoteWhole)
{
    // The line count includes the caption before the address. The first two addresses differ by
    // three digits, which is enough to push the note onto a second line; the third has to wrap as
    // well.
    const struct {
        const char* saleaddress;
        int lines;
    } addresses[] = {
        {"成都市锦江区红星路1号（售楼部）", 1},
        {"成都市锦江区红星路1899号（售楼部）", 2},
        {"成都市高新区天府大道中段天府软件园C区（售楼部）", 2},
    };
    for (const auto& a : addresses) {
        SCOPED_TRACE(a.saleaddress);
        auto paid = std::make_shared<RoomOnlinePayVC>();
        paid->setDataDic(Value::dictionary({{"result", true},
                                            {"data",
                                             Value::dictionary({{"username", "张伟"},
                                                                {"cardnumber", kIdCard},
                                                                {"name", "启航香颂 1栋1单元801"},
                                                                {"price", 50000},
                                                                {"saleaddress", a.saleaddress}})}}));
        push(paid);
        const QStringList lines = paid->label_address->shownLines();
        EXPECT_EQ(lines.size(), a.lines);
        // Joined again, the lines must give the text unchanged, so wrapping may neither drop nor
        // add a character. The caption has a full-width colon here, unlike the older offline
        // page's.
        EXPECT_EQ(lines.join(QString()), QStringLiteral("售楼处地址：") + QString::fromUtf8(a.saleaddress));
        // The note must stand whole at the end of the last line. On failure the lines are printed
        // with a bar between them, which shows where the text was broken.
        EXPECT_TRUE(lines.back().endsWith(QStringLiteral("（售楼部）"))) << lines.join(u'|').toStdString();
        if (QString::fromUtf8(a.saleaddress).contains(QStringLiteral("1899")))
            kt::screenshot(window.get(), QStringLiteral("result_room_address_wrapped"));
    }
}

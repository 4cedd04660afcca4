// An offer bought to the end against the sample server: offer, form, order, the payment screen,
// the cashier, the result page and its way back, and my orders; the cashier cancelled; a flash
// sale paid offline.
#include "OfferTestSupport.h"

#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/Offers/FavorableDetailViewController.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Deal/Payment/MyOrdersViewController.h"
#include "Deal/Offers/OfferCells.h"
#include "Deal/Offers/OfferCountdown.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OnlinePayResultPages.h"
#include "Deal/Payment/PayOrderKind.h"
#include "Deal/Offers/PreferentialInfoViewController.h"
#include "Deal/Offers/PreferentialViewController.h"
#include "Deal/Offers/SecondKillDetailViewController.h"
#include "House/ProjectPage/HouseDetailSectionModel.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectPage/UIHouseDetailPreferentialCell.h"
#include "kit/ui/Button.h"
#include "kit/ui/CashierSheet.h"

namespace offertest {
namespace {

// Drives the app's purchase screens with taps while checking the sample server's orders table
// alongside them, so a test sees both what the buyer is shown and what was stored. The helpers
// chain in purchase order: a coupon or sale is picked, its form filled and sent, payScreen waits
// for the order, and cashier brings up the sheet that the test then pays or cancels. They share
// the navigation stack and the signed-in demo user, and a screen must have finished loading before
// it is tapped. An order's state moves from 1, waiting for payment, to 3, paid.
class OfferPayment : public OfferScreens {
protected:
    // The test framework calls only this override, so the base set-up has to be called by hand,
    // and it goes first. The region is stored before signing in, and every test then runs as a
    // signed-in user.
    void SetUp() override
    {
        OfferScreens::SetUp();
        UserDefaults::writeUserDefaultObjectValue(QStringLiteral("2801"), UserDefaultKey::region_id);
        signIn();
    }

    // State 1 counts as held, so an order that was placed but never paid keeps its coupon out of
    // onSale just as a paid one does. Orders of another type on the same offer id are not counted.
    static bool heldByDemo(const Value& fid)
    {
        return serverCount("SELECT count(*) FROM orders o JOIN users u ON u.userid = o.userid WHERE u.username = "
                           "'demo' AND o.type = 2 AND o.state IN (1, 3, 5) AND o.offerid = ?",
                           fid.toString().toLongLong()) > 0;
    }

    static bool onSale(const Value& coupon)
    {
        // The times are compared as text. That gives time order because the format is fixed in
        // width and runs from year down to second: "2024-05-01 09:00:00" sorts before "2024-05-01
        // 10:00:00". It holds only while starttime uses the same layout. The database is asked
        // last, and only for coupons that have started and still have stock.
        const QString now = kit::dates::format(kit::Date::now(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return coupon["starttime"].toString() < now && coupon["maxnumber"].intValue() > 0 && !heldByDemo(coupon["fid"]);
    }

    // Uses the counting helper to read a single number, here the state column itself. It reads the
    // server's own table, so it does not depend on what any screen has loaded.
    static qint64 stateOf(const Value& orderid)
    {
        return serverCount("SELECT state FROM orders WHERE orderid = ?", orderid.toString().toLongLong());
    }

    // Only fills the fields. Nothing is ordered until the caller taps btn_buyNow.
    static void fillCouponForm(CouponsToBuyController* form)
    {
        form->userName->setText(QStringLiteral("王芳"));
        form->phoneNumber->setText(QStringLiteral("13812345678"));
        form->userIdCode->setText(QStringLiteral("11010519491231002X"));
    }

    // The payment screen on top with its order in; answers it.
    FavorablePayViewController* payScreen()
    {
        // The helpers use EXPECT because ASSERT can only return from a void function, and these
        // return a screen. The message is built only on failure and lists every status text shown
        // so far, which tells a refused order from a slow one.
        EXPECT_TRUE(kt::pumpUntil([&] { return top<FavorablePayViewController>(navigation) != nullptr; })) << [] {
            std::string shown;
            for (const auto& entry : kit::StatusHUD::history())
                shown += entry.text.toStdString() + "; ";
            return shown;
        }();
        auto* pay = top<FavorablePayViewController>(navigation);
        // A missing screen makes this check fail without touching the null pointer. Null is then
        // returned, and the caller's ASSERT_TRUE(pay) ends the test.
        EXPECT_TRUE(pay && kt::pumpUntil([pay] { return pay->getOrderDetail(); }));
        EXPECT_TRUE(statusGone());
        return pay;
    }

    // The page of a coupon on sale, pushed and loaded; null when the seed has none.
    std::shared_ptr<FavorableDetailViewController> couponPage()
    {
        // The coupon is chosen from a fresh server answer, with the same onSale rule the list test
        // applies to its rows. Asking each time matters because an order placed earlier by the
        // demo user makes a coupon unusable here.
        const Value coupon = firstWhere(offers("coupon/list"), [](const Value& c) { return onSale(c); });
        if (!coupon.isDictionary())
            return nullptr;
        auto detail = std::make_shared<FavorableDetailViewController>();
        detail->setDetailsData(coupon);
        push(detail);
        // The page is usable only once its own details are in, since callers read its labels and
        // tap its buy button straight away.
        EXPECT_TRUE(kt::pumpUntil([&] { return detail->datadetails().count() > 0; }));
        EXPECT_TRUE(statusGone());
        return detail;
    }

    // From a coupon's page: its order form filled and sent, up to the payment screen.
    FavorablePayViewController* orderFrom(FavorableDetailViewController& detail)
    {
        EXPECT_TRUE(tapScrolled(detail.btn_now_apply));
        EXPECT_TRUE(kt::pumpUntil([&] { return top<CouponsToBuyController>(navigation) != nullptr; }));
        auto* form = top<CouponsToBuyController>(navigation);
        // The failed wait above is already recorded. Returning null here keeps the form from being
        // used and lets the caller stop.
        if (!form)
            return nullptr;
        fillCouponForm(form);
        EXPECT_TRUE(kt::tap(form->btn_buyNow));
        return payScreen();
    }

    // From a running flash sale's page: its order form, its details in, filled with the buyer;
    // null when it does not come.
    SecondKillDetailViewController* filledSaleForm(PreferentialInfoViewController* page, const QString& buyer,
                                                   const QString& phone)
    {
        // State 2 is the running sale, and the button is tapped only after the page has reached
        // it. A page still loading, or a sale that has ended, fails here first.
        EXPECT_TRUE(kt::pumpUntil([&] { return page->flashSaleState() == 2; }));
        EXPECT_TRUE(statusGone());
        EXPECT_TRUE(kt::tap(page->_clickButton));
        if (!kt::pumpUntil([&] { return top<SecondKillDetailViewController>(navigation) != nullptr; }))
            return nullptr;
        auto* form = top<SecondKillDetailViewController>(navigation);
        // The buyer's details are typed only after the form's own details have arrived. The form
        // is returned unsent, so the caller can still choose offline payment before tapping
        // _btn_next.
        EXPECT_TRUE(kt::pumpUntil([&] { return form->getDetails().count() > 0; }));
        EXPECT_TRUE(statusGone());
        form->_txt_buyPerson->setText(buyer);
        form->_txt_tel->setText(phone);
        form->_txt_cardNum->setText(QStringLiteral("11010519491231002X"));
        return form;
    }

    // Pays with Alipay (ticked unless the person unticked it), up to the cashier sheet.
    static kit::CashierSheet* cashier(FavorablePayViewController* pay)
    {
        // Tapped only when it is not selected, so a choice that is already ticked is left as it
        // is. The commit button must be enabled before it is tapped.
        if (!pay->btn_payType->isSelected()) {
            EXPECT_TRUE(kt::tap(pay->btn_payType));
        }
        EXPECT_TRUE(pay->btn_commitPay->isEnabled());
        EXPECT_TRUE(kt::tap(pay->btn_commitPay));
        EXPECT_TRUE(kt::pumpUntil([] { return kit::CashierSheet::current() != nullptr; }));
        // Null when no sheet came up in time, so callers check it before tapping its pay or cancel
        // button.
        return kit::CashierSheet::current();
    }
};

TEST_F(OfferPayment, ACouponFromTheListIsPaidAndMyOrdersShowsItPaid)
{
    auto list = std::make_shared<PreferentialViewController>();
    push(list);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pageOf(PreferentialViewController::Coupons) > 0; }));
    ASSERT_TRUE(busyOverlayGone());
    const Value rows = list->rowsOf(PreferentialViewController::Coupons);
    // The position is kept, not just the coupon, because the cell is looked up by row number. The
    // loop ends at the first match: with rows 0 and 1 unusable and row 2 on sale, index becomes 2
    // and row 3 is never checked.
    int index = -1;
    for (int i = 0; i < rows.count() && index < 0; ++i)
        if (onSale(rows.at(i)))
            index = i;
    ASSERT_GE(index, 0) << "a coupon on sale on the first page";
    // This is the coupon as it stood before the purchase. Its salenumber is the baseline for the
    // counts compared further down.
    const Value coupon = rows.at(index);
    auto* row = cellAt<FavorableTableViewCell>(list->tableOf(PreferentialViewController::Coupons), index);
    ASSERT_TRUE(row);
    ASSERT_TRUE(kt::tap(row->btn_buy));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<CouponsToBuyController>(navigation) != nullptr; }));
    auto* form = top<CouponsToBuyController>(navigation);
    fillCouponForm(form);
    ASSERT_TRUE(kt::tap(form->btn_buyNow));

    FavorablePayViewController* pay = payScreen();
    ASSERT_TRUE(pay);
    EXPECT_EQ(pay->flag(), 1);
    // The order's id is the "data" field of the answer the payment screen was given. It is read
    // now because the later checks need it after this screen has been left.
    const Value orderid = pay->dataDic()["data"];
    EXPECT_EQ(stateOf(orderid), 1) << "waiting for its payment";
    shoot("offer_payment_coupon");
    kit::CashierSheet* sheet = cashier(pay);
    ASSERT_TRUE(sheet);
    shoot("offer_payment_cashier");
    ASSERT_TRUE(kt::tap(sheet->payButton()));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<PreferentialOnlinePayVC>(navigation) != nullptr; }));
    // The result page and the server's state are waited for separately, since the page being on
    // top does not by itself prove that the order was stored as paid.
    ASSERT_TRUE(kt::pumpUntil([&] { return stateOf(orderid) == 3; })) << "the server has it paid";
    auto* success = top<PreferentialOnlinePayVC>(navigation);
    kt::settle();
    shoot("offer_payment_coupon_success");

    // The list under the form asked again once the order was taken: before the buyer is back it
    // holds the coupon as the server counts it now.
    const Value counted = firstWhere(offers("coupon/list"), [&](const Value& c) { return c["fid"] == coupon["fid"]; });
    // Only growth is required, not exactly one more. The exact figures used below come from this
    // fresh answer.
    ASSERT_GT(counted["salenumber"].intValue(), coupon["salenumber"].intValue());
    // Gives the coupon's row only when its count matches the server's. A coupon that is missing
    // and one that is still out of date both give -1: if the server counts 11 and the row still
    // says 10, the wait goes on.
    const auto listedNow = [&] {
        const Value now = list->rowsOf(PreferentialViewController::Coupons);
        for (int i = 0; i < now.count(); ++i)
            if (now.at(i)["fid"] == coupon["fid"])
                return now.at(i)["salenumber"] == counted["salenumber"] ? i : -1;
        return -1;
    };
    // Waited for before the back button is tapped. Placed after it, the check could be met by a
    // reload that the return itself set off.
    ASSERT_TRUE(kt::pumpUntil([&] { return listedNow() >= 0; }));

    // Back to where the order began: the list under the form, showing the new counts at once.
    ASSERT_TRUE(kt::tap(success->btn_back));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == list.get(); }));
    // The row is looked up again instead of reusing index, because the reloaded list may have put
    // the coupon elsewhere.
    auto* bought = cellAt<FavorableTableViewCell>(list->tableOf(PreferentialViewController::Coupons), listedNow());
    ASSERT_TRUE(bought);
    // Only the end of the label is compared, so the text in front of the counts is free to differ.
    // With 11 sold and 89 left it must end in "已购数量: 11   剩余数量: 89".
    EXPECT_TRUE(bought->label_title->text().endsWith(QStringLiteral("已购数量: %1   剩余数量: %2")
                                                         .arg(counted["salenumber"].intValue())
                                                         .arg(counted["maxnumber"].intValue())))
        << bought->label_title->text().toStdString();
    shoot("offer_list_coupon_after_purchase");

    auto orders = std::make_shared<MyOrdersViewController>();
    push(orders);
    // Waits for this very order, not just for a filled list, since the user may have older orders.
    // Ids are compared by their description text.
    ASSERT_TRUE(kt::pumpUntil([&] {
        for (const Value& o : orders->currentOrders().elements())
            if (o["orderid"].description() == orderid.description())
                return true;
        return false;
    }));
    Value mine;
    for (const Value& o : orders->currentOrders().elements())
        if (o["orderid"].description() == orderid.description())
            mine = o;
    EXPECT_EQ(mine["state"].intValue(), 3) << "my orders shows it paid";
    // The paid order now counts as held, so onSale would turn this coupon down from here on.
    EXPECT_TRUE(heldByDemo(coupon["fid"]));
}

TEST_F(OfferPayment, ACancelledCashierLeavesTheCouponOrderUnpaid)
{
    auto detail = couponPage();
    ASSERT_TRUE(detail);
    FavorablePayViewController* pay = orderFrom(*detail);
    ASSERT_TRUE(pay);
    // Taken before the cashier opens, because the payment screen is no longer on top once the
    // sheet has been cancelled.
    const Value orderid = pay->dataDic()["data"];
    kit::CashierSheet* sheet = cashier(pay);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(kt::tap(sheet->cancelButton()));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<PreferentialOnlinePayErrorVC>(navigation) != nullptr; }));
    kt::settle();
    // Checked after the screens have settled, so a change of state made while the failure page was
    // coming up would be caught. The order itself remains on the server.
    EXPECT_EQ(stateOf(orderid), 1) << "still waiting for its payment";
    shoot("offer_payment_coupon_failed");
    // Back from the failure page to the coupon detail the order began on.
    ASSERT_TRUE(kt::tap(top<PreferentialOnlinePayErrorVC>(navigation)->btn_back));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == detail.get(); }));
}

TEST_F(OfferPayment, ACouponPaidFromItsPageIsCountedThereOnTheWayBack)
{
    auto detail = couponPage();
    ASSERT_TRUE(detail);
    // Read before ordering, as the baseline for the page's own count. Text that is not a number
    // would read as 0.
    const int sold = detail->label_buy_count->text().toInt();
    FavorablePayViewController* pay = orderFrom(*detail);
    ASSERT_TRUE(pay);
    kit::CashierSheet* sheet = cashier(pay);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(kt::tap(sheet->payButton()));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<PreferentialOnlinePayVC>(navigation) != nullptr; }));
    kt::settle();
    ASSERT_TRUE(kt::tap(top<PreferentialOnlinePayVC>(navigation)->btn_back));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == detail.get(); }));
    // One purchase must add exactly one: 12 before means 13 now. It is a wait because the page is
    // on top before its new count has necessarily arrived.
    ASSERT_TRUE(kt::pumpUntil([&] { return detail->label_buy_count->text().toInt() == sold + 1; }));
    ASSERT_TRUE(statusGone());
    shoot("offer_coupon_detail_after_payment");
}

TEST_F(OfferPayment, AFlashSaleFromItsPageIsPaidAndLeadsBackToThePage)
{
    // A sale must be both running, stype 2, and not yet sold. This answer is kept as a snapshot
    // for the whole test and still says "running" after the purchase.
    const Value sale = firstWhere(
        offers("seckill/list"), [](const Value& s) { return s["stype"].intValue() == 2 && !s["issold"].boolValue(); });
    ASSERT_TRUE(sale.isDictionary());
    auto page = std::make_shared<PreferentialInfoViewController>();
    page->setType(2);
    page->setDetailsData(sale);
    push(page);
    auto* form = filledSaleForm(page.get(), QStringLiteral("赵敏"), QStringLiteral("18912345678"));
    ASSERT_TRUE(form);
    ASSERT_TRUE(tapScrolled(form->_btn_next));
    FavorablePayViewController* pay = payScreen();
    ASSERT_TRUE(pay);
    // The payment screen tells the two kinds of order apart by this flag: 2 for a flash sale, 1
    // for a coupon.
    EXPECT_EQ(pay->flag(), 2);
    const Value orderid = pay->dataDic()["data"];
    kit::CashierSheet* sheet = cashier(pay);
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(kt::tap(sheet->payButton()));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<SecondSkillOnlinePayVC>(navigation) != nullptr; }));
    ASSERT_TRUE(kt::pumpUntil([&] { return stateOf(orderid) == 3; }));
    kt::settle();
    shoot("offer_payment_flash_sale_success");
    ASSERT_TRUE(kt::tap(top<SecondSkillOnlinePayVC>(navigation)->btn_back));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == page.get(); }))
        << "the flash sale's page, past its form";
    // The page it returns to shows the sale as the server has it now: sold, nothing to buy.
    ASSERT_TRUE(kt::pumpUntil([&] { return page->flashSaleState() == 3; }));
    ASSERT_TRUE(statusGone());
    EXPECT_EQ(page->signingtimeLabels->text(), QStringLiteral("秒杀结束"));
    EXPECT_FALSE(page->_clickButton->isEnabled());
    EXPECT_NE(page->_clickButton->currentTitle(), QStringLiteral("立即抢购"));
    kt::settle();
    // The result is not checked on purpose: the pictures matter only to the screenshot, and a slow
    // one does not fail the test.
    kt::pumpUntil([&] { return kt::picturesLoaded(page->view()); });
    shoot("offer_flash_sale_after_payment");

    // The project's list of flash sales keeps it, ended, in its first page.
    auto list = std::make_shared<PreferentialViewController>();
    list->setHid(sale["hid"].toString());
    list->setHtype(sale["htype"].description());
    push(list);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pageOf(PreferentialViewController::Coupons) > 0; }));
    ASSERT_TRUE(busyOverlayGone());
    {
        // The clock starts at the present time and lives only for this block, including when an
        // ASSERT leaves early. Advancing it moves the rows' countdown on without a real wait, so
        // they can be checked at a known moment.
        kt::VirtualClock clock(kit::Clock::now());
        ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::FlashSales)));
        ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::FlashSales));
        clock.advance(1);
        const Value rows = list->rowsOf(PreferentialViewController::FlashSales);
        int index = -1;
        for (int i = 0; i < rows.count(); ++i)
            if (rows.at(i)["id"] == sale["id"])
                index = i;
        ASSERT_GE(index, 0) << "the sold sale is still listed";
        auto* row = cellAt<SecondKillCell>(list->tableOf(PreferentialViewController::FlashSales), index);
        ASSERT_TRUE(row);
        EXPECT_TRUE(row->view_time.isHidden());
        EXPECT_FALSE(row->label_endTime.isHidden()) << "shown ended";
        kt::settle();
        kt::pumpUntil([&] { return kt::picturesLoaded(list->view()); });
        shoot("offer_list_flash_sale_sold");
    }
    // Returns to the sale's page without animation, so the next screen is pushed from the same
    // place as the list was.
    navigation->popToViewController(page.get(), false);

    // The project page keeps it as its offer, ended, and the row opens its page.
    auto project = std::make_shared<HouseDetailViewController>();
    project->setHid(sale["hid"].toString());
    project->setHtype(sale["htype"].intValue());
    push(project);
    ASSERT_TRUE(kt::pumpUntil([&] { return project->houseDetail().isDictionary(); }));
    ASSERT_TRUE(busyOverlayGone());
    EXPECT_EQ(project->houseDetail()["newfavorable"]["ftype"].intValue(), 5);
    EXPECT_EQ(project->houseDetail()["newfavorable"]["fid"], sale["id"]);
    kit::TableView* table = project->detailTable();
    const auto offerRow = kit::IndexPath::forRow(0, HouseDetailSectionModel::index(HouseDetailSection::Offer));
    // The offer row may lie below the visible part of the page, so it is scrolled in and laid out
    // before its cell is asked for. The cast gives null for a missing cell and for one of another
    // class, and the assertion catches both.
    table->scrollToRowAtIndexPath(offerRow, kit::TableView::ScrollPosition::Middle, false);
    table->layoutIfNeeded();
    auto* offerCell = qobject_cast<UIHouseDetailPreferentialCell*>(table->cellForRowAtIndexPath(offerRow));
    ASSERT_TRUE(offerCell);
    EXPECT_EQ(offerCell->timeLabel->text(), QStringLiteral("秒杀结束"));
    EXPECT_FALSE(offerCell->isCounting());
    kt::settle();
    shoot("project_page_flash_sale_sold");
    navigation->popToViewController(page.get(), false);

    // Sold, the sale is over wherever it shows: its page opened again says so and offers nothing
    // to buy, and its row in the list shows the end instead of a countdown.
    auto again = std::make_shared<PreferentialInfoViewController>();
    again->setType(2);
    // The snapshot from before the purchase is handed in, still marked as running. The ended look
    // therefore has to come from what the page loads, not from what it was given.
    again->setDetailsData(sale);
    push(again);
    // Waits for any loaded state, not for 3 directly. A wrong state then fails at the next
    // comparison with its value shown, instead of only running out of time.
    ASSERT_TRUE(kt::pumpUntil([&] { return again->flashSaleState() != 0; }));
    ASSERT_TRUE(statusGone());
    EXPECT_EQ(again->flashSaleState(), 3);
    EXPECT_EQ(again->signingtimeLabels->text(), QStringLiteral("秒杀结束"));
    EXPECT_NE(again->_clickButton->currentTitle(), QStringLiteral("立即抢购"));
    shoot("offer_flash_sale_sold_page");
    const Value listed = firstWhere(offers("seckill/list"), [&](const Value& s) { return s["id"] == sale["id"]; });
    ASSERT_TRUE(listed.isDictionary());
    EXPECT_EQ(listed["stype"].intValue(), 3);
    // The same server entry is put through the countdown's own rules, without a screen: no running
    // countdown, and the end label shown.
    const OfferCountdown::SeckillLook look = OfferCountdown::seckillLook(OfferCountdown::step(listed));
    EXPECT_FALSE(look.running);
    EXPECT_TRUE(look.endLabel);
}

TEST_F(OfferPayment, AFlashSalePaidOfflineOpensItsOfflinePage)
{
    const Value sales = offers("seckill/list");
    Value sale;
    int running = 0;
    // The counter goes up only for sales that pass the first two checks, so it counts running
    // ones. With running sales A, B and C it reads 1, 2 and 3, and only B is taken. With fewer
    // than two, sale stays empty and the assertion below stops the test.
    for (const Value& s : sales.elements())
        if (s["stype"].intValue() == 2 && !s["issold"].boolValue() && ++running == 2)
            sale = s;
    ASSERT_TRUE(sale.isDictionary()) << "a second running flash sale";
    // The form is pushed directly, without the sale's page beneath it. filledSaleForm starts from
    // that page's button, so the fields are filled here by hand.
    auto form = std::make_shared<SecondKillDetailViewController>();
    form->setDetailsData(sale);
    push(form);
    ASSERT_TRUE(kt::pumpUntil([&] { return form->getDetails().count() > 0; }));
    ASSERT_TRUE(statusGone());
    form->_txt_buyPerson->setText(QStringLiteral("钱峰"));
    form->_txt_tel->setText(QStringLiteral("15012345678"));
    form->_txt_cardNum->setText(QStringLiteral("11010519491231002X"));
    // Offline payment has to be chosen before _btn_next sends the order. The request checked below
    // shows that the choice reached the server as paytype 2.
    ASSERT_TRUE(tapScrolled(form->_btn_offline));
    ASSERT_TRUE(tapScrolled(form->_btn_next));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<SecondSkillOfflinePayVC>(navigation) != nullptr; }));
    EXPECT_EQ(server().lastRequest("mycoupon/skill")["params"]["paytype"].toString(), "2");
    auto* offline = top<SecondSkillOfflinePayVC>(navigation);
    EXPECT_GT(offline->lockingTime(), 0);
    // The lock time travels in the answer's "message" field, while the order's id is in "data".
    EXPECT_EQ(offline->lockingTime(), offline->dataDic()["message"].intValue()) << "the lock time the server gave";

    // The page shows the order the server keeps, its amount to the cent, and the time left to pay.
    const Value orderid = offline->dataDic()["data"];
    // Asks for the order with the stored name and password of the signed-in user, so it relies on
    // the sign-in done in SetUp. Only the "data" part of the answer is kept.
    const Value kept = apptest::callAsApp(
        QStringLiteral("user/order/show"),
        Value::dictionary(
            {{"orderid", orderid},
             {"username", UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::username)},
             {"password", UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::password)}}))["data"];
    ASSERT_TRUE(kept.isDictionary());
    ASSERT_TRUE(kt::pumpUntil([&] { return !offline->label_buyMoney->text().isEmpty(); }));
    // The expected text goes through paidAmount, so this compares the amount shown with the
    // server's price in that function's format. It does not test the format itself.
    EXPECT_EQ(offline->label_buyMoney->text(), PayOrder::paidAmount(kept["price"]));
    EXPECT_EQ(offline->label_userName->text(), QStringLiteral("钱峰"));
    EXPECT_FALSE(offline->label_mm->text().isEmpty()) << "the time left shows from the start";
    kt::settle();
    kt::screenshot(window.get(), QStringLiteral("offer_flash_sale_offline_result"));

    // The flash sale's failure page shows the same order and offers to pay again.
    auto failed = std::make_shared<SecondOnlinePayErrorVC>();
    // No payment fails here: the page is handed a dictionary shaped like a server answer, with the
    // stored order as its data. Its labels are read right after the push, without waiting, so they
    // must be filled by then.
    failed->setDataDic(Value::dictionary({{"result", true}, {"data", kept}}));
    push(failed);
    EXPECT_EQ(failed->label_buyMoney->text(), PayOrder::paidAmount(kept["price"]));
    EXPECT_FALSE(failed->isSuccess());
    ASSERT_NE(failed->btn_payAgain, nullptr);
    EXPECT_FALSE(failed->btn_payAgain->isHidden());
    kt::settle();
    kt::screenshot(window.get(), QStringLiteral("offer_flash_sale_online_failed"));
}

// A flash sale bought from the offer list (its page, its form, paid at the sales office): back on
// the list its row has stopped counting down and shows the sale ended.
TEST_F(OfferPayment, AFlashSaleBoughtFromTheListShowsEndedThereOnReturn)
{
    Value sale;
    // The loop does not stop at a match, so the last running sale is taken: with A, B and C
    // running, that is C. The sale paid online above is the first in its list.
    for (const Value& s : offers("seckill/list").elements())
        if (s["stype"].intValue() == 2 && !s["issold"].boolValue())
            sale = s;
    ASSERT_TRUE(sale.isDictionary()) << "a running flash sale";
    auto list = std::make_shared<PreferentialViewController>();
    list->setHid(sale["hid"].toString());
    list->setHtype(sale["htype"].description());
    push(list);
    ASSERT_TRUE(kt::pumpUntil([&] { return list->pageOf(PreferentialViewController::Coupons) > 0; }));
    ASSERT_TRUE(busyOverlayGone());
    const auto rowOf = [&](const Value& id) {
        const Value rows = list->rowsOf(PreferentialViewController::FlashSales);
        for (int i = 0; i < rows.count(); ++i)
            if (rows.at(i)["id"] == id)
                return i;
        return -1;
    };
    // Declared outside the block because the row is tapped after the virtual clock has gone.
    int index = -1;
    {
        kt::VirtualClock clock(kit::Clock::now());
        ASSERT_TRUE(kt::tap(tabOf(list.get(), PreferentialViewController::FlashSales)));
        ASSERT_TRUE(tabLoaded(list.get(), PreferentialViewController::FlashSales));
        clock.advance(1);
        index = rowOf(sale["id"]);
        ASSERT_GE(index, 0) << "the sale on its project's first page";
        auto* row = cellAt<SecondKillCell>(list->tableOf(PreferentialViewController::FlashSales), index);
        ASSERT_TRUE(row);
        // Without this starting point, the hidden countdown at the end would prove nothing, as the
        // row might never have been counting.
        ASSERT_FALSE(row->view_time.isHidden()) << "counting down before the purchase";
    }

    ASSERT_TRUE(tapRow(list->tableOf(PreferentialViewController::FlashSales), index));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<PreferentialInfoViewController>(navigation) != nullptr; }));
    auto* page = top<PreferentialInfoViewController>(navigation);
    auto* form = filledSaleForm(page, QStringLiteral("孙丽"), QStringLiteral("13912345678"));
    ASSERT_TRUE(form);
    ASSERT_TRUE(tapScrolled(form->_btn_offline));
    ASSERT_TRUE(tapScrolled(form->_btn_next));
    ASSERT_TRUE(kt::pumpUntil([&] { return top<SecondSkillOfflinePayVC>(navigation) != nullptr; }));
    // The list, still covered, already holds the sale as the server has it now: sold.
    ASSERT_TRUE(kt::pumpUntil([&] {
        // The position is checked before the row is read, so a list that is reloading and briefly
        // lacks the sale just means another try.
        const int i = rowOf(sale["id"]);
        return i >= 0 && list->rowsOf(PreferentialViewController::FlashSales).at(i)["issold"].boolValue();
    }));

    ASSERT_TRUE(kt::tap(top<SecondSkillOfflinePayVC>(navigation)->btn_back));
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == page; }));
    // The result page's back button leads to the sale's page, skipping the form, so one more step
    // back is needed to reach the list.
    navigation->popViewControllerAnimated(true);
    ASSERT_TRUE(kt::pumpUntil([&] { return navigation->topViewController() == list.get(); }));
    // Its row, at the countdown's next second, has stopped counting and shows the sale ended.
    SecondKillCell* row = nullptr;
    // The cell is fetched anew on each try, because a reload can move the sale or give its row
    // another cell. No virtual clock runs here, so the wait lasts until the row really updates.
    // Both signs are required: the countdown hidden and the end label visible.
    EXPECT_TRUE(kt::pumpUntil([&] {
        row = cellAt<SecondKillCell>(list->tableOf(PreferentialViewController::FlashSales), rowOf(sale["id"]));
        return row && row->view_time.isHidden() && !row->label_endTime.isHidden();
    }));
    kt::settle();
    kt::pumpUntil([&] { return kt::picturesLoaded(list->view()); });
    shoot("offer_list_flash_sale_after_purchase");
}

}  // namespace
}  // namespace offertest

// The wallet against the sample server: the menu, the bill with its exact balance, a withdrawal
// from choice to record (applied for once only), the cash account form in both states, and the
// share rewards' two tabs.
#include "WalletTestSupport.h"

#include "AppShell/Helpers/DataTypeManipulation.h"
#include "Deal/Payment/PaySecurityViewController.h"
#include "Deal/Payment/SetSecurityCodeViewController.h"
#include "User/MyLists/MyInfoViewController.h"
#include "User/MyLists/MyShareViewController.h"
#include "Wallet/Wallet/BillItem.h"
#include "Wallet/Wallet/MYwalletViewController.h"
#include "Wallet/Wallet/MyBillCell.h"
#include "Wallet/Wallet/MyBillViewController.h"
#include "Wallet/Wallet/MyShareCell.h"
#include "Wallet/Wallet/MyWithdrawalViewController.h"
#include "Wallet/Wallet/RecordViewController.h"
#include "Wallet/Wallet/SetWithdrawalViewController.h"
#include "Wallet/Wallet/ShareRewardsViewController.h"
#include "Wallet/Wallet/WithdrawalCell.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/TextMeasurer.h"

using namespace wallettest;

namespace {

// Base for the tests below. The expected amounts and ids come from withdrawable(), which asks the
// server directly, so a screen is compared with the server's own list and not with what another
// screen shows.
class Wallet : public WalletScreenTest {
protected:
    // The user's items that may still be taken out, as the server lists them.
    static Value withdrawable(const QString& user)
    {
        // "cashtype" 1 narrows the bill to items that may still be taken out. The list sits under
        // "detial", spelled as the reply spells it, so correcting the key here would give no
        // items.
        return callAsApp(
            "user/bill/list",
            Value::dictionary(
                {{"username", user}, {"password", apptest::seededPasswordHash()}, {"cashtype", 1}}))["data"]["detial"];
    }

    // An amount that cannot be read becomes a default Money so that sums stay simple. That fits
    // the server's own items, whose amounts are known. A test about amounts not known has to
    // compare the shown texts instead, as "--" and a zero would look alike here.
    static kit::Money money(const Value& value) { return BillItem::amount(value).value_or(kit::Money()); }

    template <class Cell>
    static Cell* cellAt(kit::TableView* table, int row)
    {
        // The layout comes first so that the table has its cells before one is asked for. The cast
        // gives null for a missing row or a cell of another class. Ask again after the list
        // changes instead of keeping the pointer, as the row may then show another item or be
        // gone.
        table->layoutIfNeeded();
        return qobject_cast<Cell*>(table->cellForRowAtIndexPath(kit::IndexPath::forRow(row, 0)));
    }

    // The withdrawal, once it lists the `items` the server has, with the first one chosen.
    std::shared_ptr<MyWithdrawalViewController> withdrawalWithFirstChosen(const Value& items)
    {
        // The checks here are EXPECT because gtest's ASSERT macros return without a value, which
        // does not compile in a function that returns the screen. The order matters: the rows must
        // be there and the status gone before the first row's button is tapped.
        auto withdrawal = push(std::make_shared<MyWithdrawalViewController>());
        EXPECT_TRUE(kt::pumpUntil([&] { return withdrawal->model().count() == items.count(); }));
        EXPECT_TRUE(statusGone());
        EXPECT_TRUE(kt::tap(cellAt<WithdrawalCell>(withdrawal->mainTable, 0)->btn_select));
        return withdrawal;
    }
};

}  // namespace

TEST_F(Wallet, TheMenuOpensTheBillTheRewardsAndTheSecuritySettings)
{
    signIn("demo");
    auto menu = push(std::make_shared<MYwalletViewController>());
    // The menu draws its own back button and hides the navigation bar. The bar must come back on a
    // screen pushed from here and hide again on return, so it is checked before, during and after
    // the first visit.
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    EXPECT_EQ(menu->userNameLab->text(), "小趣");
    ASSERT_EQ(menu->mainTable->numberOfSections(), 3);
    EXPECT_EQ(menu->mainTable->cellForRowAtIndexPath(kit::IndexPath::forRow(0, 2))->textLabel()->text(),
              "支付账户与安全");
    kt::screenshot(window.get(), "wallet_menu");

    // The arguments are row, then section: each entry is row 0 of its own section, with the bill
    // in 0, the rewards in 1 and the security settings in 2.
    ASSERT_TRUE(tapRow(menu->mainTable, 0, 2));
    ASSERT_TRUE(waitForTop<PaySecurityViewController>());
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // Popping without animation and then settling puts the menu back on top before the next row is
    // tapped.
    navigation->popViewControllerAnimated(false);
    kt::settle();
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    ASSERT_TRUE(tapRow(menu->mainTable, 0, 0));
    ASSERT_TRUE(waitForTop<MyBillViewController>());
    ASSERT_TRUE(statusGone());
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(tapRow(menu->mainTable, 0, 1));
    ASSERT_TRUE(waitForTop<ShareRewardsViewController>());
    ASSERT_TRUE(statusGone());

    // Its back control pops it.
    navigation->popViewControllerAnimated(false);
    kt::settle();
    // With the bar hidden, this button is the way back, and opener is the screen the menu was
    // pushed onto.
    ASSERT_TRUE(kt::tap(menu->backBtn));
    EXPECT_TRUE(kt::pumpUntil([&] { return isTop(opener.get()); }));
}

TEST_F(Wallet, AWithdrawalGoesFromTheBillToTheRecordsOnceOnly)
{
    signIn("demo");
    // Read before any screen opens, these items stay the reference for the whole test: the
    // balance, the list's length, the chosen total and the ids sent are all worked out from them.
    const Value items = withdrawable("demo");
    ASSERT_GE(items.count(), 2);
    kit::Money balance;
    // The balance must equal the sum of the items still open. Adding them as Money keeps the cents
    // exact, where a sum of doubles could drift and fail the text comparison.
    for (const Value& item : items.elements())
        balance += money(item["incomemoney"]);

    auto bill = push(std::make_shared<MyBillViewController>());
    // shownBalance() is empty until a known balance has arrived, so waiting for a value keeps the
    // next line from reading the label too early.
    ASSERT_TRUE(kt::pumpUntil([&] { return bill->shownBalance().has_value(); }));
    EXPECT_EQ(bill->balance->text(), BillItem::moneyText(balance));
    auto* first = cellAt<MyBillCell>(bill->mainTable, 0);
    ASSERT_TRUE(first);
    EXPECT_FALSE(first->userNane->text().isEmpty());
    EXPECT_TRUE(first->money->text().startsWith(u'￥'));
    ASSERT_TRUE(statusGone());
    kt::screenshot(window.get(), "wallet_bill");

    // The withdrawal lists what may be taken out; two items chosen give their exact total.
    ASSERT_TRUE(kt::tap(bill->withdrawalBtn));
    auto* withdrawal = waitForTop<MyWithdrawalViewController>();
    ASSERT_TRUE(withdrawal);
    ASSERT_TRUE(kt::pumpUntil([&] { return withdrawal->model().count() == items.count(); }));
    ASSERT_TRUE(statusGone());
    // Nothing is chosen yet, so the model's applyProblem() stops the tap with a message and no
    // password is asked for.
    kt::tap(withdrawal->withdrawalBtn);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyWithdrawalModel::kNothingChosenText));
    ASSERT_TRUE(statusGone());
    // Row 1 is tapped before row 0 on purpose. The ids must go out in the order of choice, and
    // tapping from the top down could not tell that order from the list's.
    for (const int row : {1, 0})
        ASSERT_TRUE(kt::tap(cellAt<WithdrawalCell>(withdrawal->mainTable, row)->btn_select));
    const kit::Money chosen = money(items.at(0)["incomemoney"]) + money(items.at(1)["incomemoney"]);
    EXPECT_EQ(withdrawal->withdrawalMoney->text(), chosen.fixed(2));
    // Each item shows its whole title within its lines, clear of "佣金", and "佣金" clear of the amount.
    for (int row = 0; row < withdrawal->model().count(); ++row) {
        auto* item = cellAt<WithdrawalCell>(withdrawal->mainTable, row);
        ASSERT_TRUE(item);
        kit::Label* title = item->business;
        SCOPED_TRACE(title->text().toStdString());
        EXPECT_FALSE(title->text().isEmpty());
        // Measured at the label's own width, the height grows with each wrapped line. It must fit
        // both the permitted number of lines and the frame, since a title can pass one limit and
        // still be cut off by the other.
        const QSizeF needed = kit::TextMeasurer::boundingSize(title->text(), title->font(), title->frame().width());
        EXPECT_LE(needed.height(), kit::TextMeasurer::lineHeight(title->font()) * title->numberOfLines());
        EXPECT_LE(needed.height(), title->frame().height());
        EXPECT_LE(kit::TextMeasurer::width(item->incometype->text(), item->incometype->font()),
                  item->incometype->frame().width());
        EXPECT_LT(title->frame().right(), item->incometype->frame().left());
        EXPECT_LT(item->incometype->frame().right(), item->incomemoney->frame().left());
        EXPECT_LE(kit::TextMeasurer::width(item->incomemoney->text(), item->incomemoney->font()),
                  item->incomemoney->frame().width());
    }
    kt::screenshot(window.get(), "wallet_withdrawal");

    // Without a pay password it offers to set one.
    setLoginField("havesafepsd", false);
    // The login data changes while the withdrawal is already open, so this also shows that
    // "havesafepsd" is looked up at the tap and not remembered from when the screen was built.
    ASSERT_TRUE(kt::tap(withdrawal->withdrawalBtn));
    kit::Alert* alert = alertShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "此权限需要安全密码");
    // Button 1 goes ahead and button 0 cancels, here and on the password alert below.
    ASSERT_TRUE(answerAlert(alert, 1));
    ASSERT_TRUE(waitForTop<SetSecurityCodeViewController>());
    navigation->popViewControllerAnimated(false);
    kt::settle();

    // "取消" on the password only closes it: nothing is checked, the bill is not told.
    setLoginField("havesafepsd", true);
    // The bill has already loaded, so its requests are compared with a count taken now. The
    // password check has not been asked for in this test, so that one can be compared with zero.
    const int billRequests = requestCount("user/bill/list");
    ASSERT_TRUE(kt::tap(withdrawal->withdrawalBtn));
    alert = alertShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "安全码");
    kt::screenshot(window.get(), "wallet_withdrawal_password");
    ASSERT_TRUE(answerAlert(alert, 0));
    // Settling gives a wrongly sent request time to go out; without it the checks for no request
    // could pass too early.
    kt::settle();
    EXPECT_TRUE(isTop(withdrawal));
    EXPECT_EQ(requestCount("verifysafepsd"), 0);
    EXPECT_EQ(requestCount("user/bill/list"), billRequests);

    // A refused password leaves everything as it was.
    ASSERT_TRUE(kt::tap(withdrawal->withdrawalBtn));
    ASSERT_TRUE(answerAlert(alertShown(), 1, "123123"));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "安全密码错误"));
    // The model holds an application once a password has passed, so a refused one must leave it
    // empty. Otherwise a later step could send ids that nobody confirmed.
    EXPECT_FALSE(withdrawal->pendingApplication().has_value());
    EXPECT_EQ(requestCount("user/bill/apply"), 0);
    ASSERT_TRUE(statusGone());

    // The right one applies for the chosen items, in the order chosen.
    ASSERT_TRUE(kt::tap(withdrawal->withdrawalBtn));
    ASSERT_TRUE(answerAlert(alertShown(), 1, "666666"));
    // waitForRequest() gives the parameters themselves, while lastRequest() keeps them under
    // "params", which is why the two are read differently below.
    const Value applied = waitForRequest("user/bill/apply");
    EXPECT_EQ(applied["id"].toString(),
              items.at(1)["id"].toString() + QStringLiteral(",") + items.at(0)["id"].toString());
    // The password leaves the app as this digest, not as typed, and the same digest must appear in
    // both the check and the application.
    const QString payPassword = DataTypeManipulation::myThreedMD5("666666");
    EXPECT_EQ(server().lastRequest("verifysafepsd")["params"]["safepassword"].toString(), payPassword);
    EXPECT_EQ(applied["safepassword"].toString(), payPassword) << "the application carries the password that passed";
    alert = alertShown();
    ASSERT_TRUE(alert);
    // The two items go from the model without waiting for a new list, which empties the choice and
    // brings the total back to 0.00.
    EXPECT_EQ(alert->title(), "提现申请成功");
    // The items left the list at once, and the bill was told.
    EXPECT_EQ(withdrawal->model().count(), items.count() - 2);
    EXPECT_EQ(withdrawal->withdrawalMoney->text(), "0.00");
    // The bill reloads by itself once told, so the new balance has to be waited for. With 150.00
    // open and 120.50 chosen it would settle at 29.50. An empty shownBalance() equals no amount,
    // so the wait simply goes on.
    ASSERT_TRUE(kt::pumpUntil([&] { return bill->shownBalance() == balance - chosen; }));
    ASSERT_TRUE(answerAlert(alert, 0));
    EXPECT_TRUE(kt::pumpUntil([&] { return isTop(bill.get()); }));

    // The record is listed with the exact amount, and the same items cannot be applied for again.
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(bill->recordBtn));
    auto* records = waitForTop<RecordViewController>();
    ASSERT_TRUE(records);
    ASSERT_TRUE(kt::pumpUntil([&] { return records->records().count() > 0; }));
    // Records use the bill's cell with other contents: the state stands in billYype, the kind of
    // account in RUserLab, and the name is hidden. Two items applied for together make one record
    // with their sum.
    auto* record = cellAt<MyBillCell>(records->mainTable, 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->money->text(), BillItem::moneyText(chosen));
    EXPECT_EQ(record->billYype->text(), "申请中");
    EXPECT_EQ(record->RUserLab->text(), "支付宝账户");
    EXPECT_TRUE(record->userNane->isHidden());
    ASSERT_TRUE(statusGone());
    kt::screenshot(window.get(), "wallet_records");
    // The screen no longer offers these items, so the repeat goes straight to the server. The
    // login and the pay password are the ones accepted before, which leaves the ids as the reason
    // for the refusal.
    const Value again = callAsApp("user/bill/apply",
                                  Value::dictionary({{"username", "demo"},
                                                     {"password", apptest::seededPasswordHash()},
                                                     {"id", applied["id"]},
                                                     {"safepassword", payPassword}}));
    EXPECT_FALSE(again["result"].boolValue());
    EXPECT_EQ(again["message"].toString(), "提现项目不存在或已提现");
}

TEST_F(Wallet, ABlankAccountIsNoneAndTheFormSetsItBeforeTheApplication)
{
    signIn("曾雯");
    // Set after signing in, because it changes the login data that the sign-in stored.
    // hasCashAccount() takes an empty text as no account, so the password that passes leads to the
    // form before the application.
    setLoginField("cashaccount", "");
    const Value items = withdrawable("曾雯");
    ASSERT_GE(items.count(), 1);
    auto withdrawal = withdrawalWithFirstChosen(items);
    ASSERT_TRUE(kt::tap(withdrawal->withdrawalBtn));
    ASSERT_TRUE(answerAlert(alertShown(), 1, "666666"));

    auto* form = waitForTop<SetWithdrawalViewController>();
    ASSERT_TRUE(form);
    // The value 1 is what the form carries when the withdrawal opens it, the case in which saving
    // must go on to the application.
    EXPECT_EQ(form->sourceFlag(), 1);
    // Despite how it reads, isEidt() is true while a stored account is shown read-only. False
    // therefore belongs with an enabled field.
    EXPECT_FALSE(form->isEidt());
    EXPECT_TRUE(form->accountText->isEnabled());
    EXPECT_EQ(requestCount("user/bill/apply"), 0);

    // A comma in a number is no number.
    kt::typeText(form->accountText, "18,12345678");
    ASSERT_TRUE(kt::tap(form->enterBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, CashAccount::kBadText));
    EXPECT_EQ(requestCount("setcashaccount"), 0);
    // The refused number is still in the field, so it is cleared first; what is typed next must
    // stand alone to be valid.
    form->accountText->setText(QString());
    kt::typeText(form->accountText, "13812345678");
    kt::screenshot(window.get(), "wallet_account_form_edit");
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(form->enterBtn));

    // Saved on the server and in the login data, then the application goes; both carry the pay
    // password that passed.
    const QString payPassword = DataTypeManipulation::myThreedMD5("666666");
    // The account is waited for before the application, which is the order the form must keep: the
    // server needs to know where the money goes first.
    const Value saved = waitForRequest("setcashaccount");
    EXPECT_EQ(saved["cashaccount"].toString(), "13812345678");
    EXPECT_EQ(saved["safepassword"].toString(), payPassword);
    const Value applied = waitForRequest("user/bill/apply");
    EXPECT_EQ(applied["id"].toString(), items.at(0)["id"].toString());
    EXPECT_EQ(applied["safepassword"].toString(), payPassword);
    EXPECT_TRUE(kt::pumpUntil([&] { return isTop(withdrawal.get()); }));
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["cashaccount"].toString(),
              "13812345678");
    ASSERT_TRUE(alertShown());
    EXPECT_EQ(alertShown()->title(), "提现申请成功");
}

// The server's refusal is the server's words on screen, and nothing changes there: the account form
// keeps what was typed and the login data its account; the withdrawal keeps its list and choice.
TEST_F(Wallet, ARefusalShowsTheServersWordsAndChangesNothing)
{
    signIn("曾雯");
    const Value account = UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["cashaccount"];
    ASSERT_FALSE(account.toString().isEmpty());
    // Opened with no pay password checked: the server will not change where the money goes.
    auto form = push(std::make_shared<SetWithdrawalViewController>());
    // The first tap only turns the read-only form into an editable one; the second, after typing,
    // sends the number. The number is well formed, so the form's own check passes and the message
    // shown is the server's.
    ASSERT_TRUE(kt::tap(form->enterBtn));
    kt::typeText(form->accountText, "13912345678");
    ASSERT_TRUE(kt::tap(form->enterBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "请输入安全密码"));
    EXPECT_TRUE(isTop(form.get()));
    EXPECT_EQ(form->accountText->text(), "13912345678");
    EXPECT_EQ(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["cashaccount"], account);
    navigation->popViewControllerAnimated(false);
    kt::settle();
    ASSERT_TRUE(statusGone());

    // The item chosen here is taken out from elsewhere before this application arrives.
    const Value items = withdrawable("曾雯");
    ASSERT_GE(items.count(), 1);
    auto withdrawal = withdrawalWithFirstChosen(items);
    const QString total = withdrawal->withdrawalMoney->text();
    const QString payPassword = DataTypeManipulation::myThreedMD5("666666");
    // This call must succeed: it uses the item up on the server while the open withdrawal still
    // lists it and keeps it chosen.
    ASSERT_TRUE(callAsApp("user/bill/apply",
                          Value::dictionary({{"username", "曾雯"},
                                             {"password", apptest::seededPasswordHash()},
                                             {"id", items.at(0)["id"]},
                                             {"safepassword", payPassword}}))["result"]
                    .boolValue());
    // Counted after the direct call, so that waiting for one more can only be met by the screen's
    // own application.
    const int applications = requestCount("user/bill/apply");
    ASSERT_TRUE(kt::tap(withdrawal->withdrawalBtn));
    ASSERT_TRUE(answerAlert(alertShown(), 1, "666666"));
    waitForRequest("user/bill/apply", applications + 1);
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, "提现项目不存在或已提现"));
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty()) << "no success to tell";
    EXPECT_EQ(withdrawal->model().count(), items.count());
    EXPECT_EQ(withdrawal->model().chosenIds(), QStringList({items.at(0)["id"].toString()}));
    EXPECT_EQ(withdrawal->withdrawalMoney->text(), total);
    // The password did pass, so the application stays pending after the server's refusal. The
    // model drops it, together with its items, in applied(), which must run only on success.
    EXPECT_TRUE(withdrawal->pendingApplication().has_value());
}

TEST_F(Wallet, AnAccountSetShowsReadOnlyUntilChanged)
{
    signIn("demo");
    auto form = push(std::make_shared<SetWithdrawalViewController>());
    EXPECT_TRUE(form->isEidt());
    EXPECT_FALSE(form->accountText->isEnabled());
    EXPECT_EQ(form->accountText->text(),
              UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)["cashaccount"].toString());
    EXPECT_EQ(form->enterBtn->currentTitle(), "修改");
    kt::screenshot(window.get(), "withdrawal_account");

    // The button has two meanings: "修改" empties and unlocks the field without a request, and "确认"
    // checks and sends. Tapping again with the field empty therefore ends in the empty-text
    // message.
    ASSERT_TRUE(kt::tap(form->enterBtn));
    EXPECT_FALSE(form->isEidt());
    EXPECT_TRUE(form->accountText->isEnabled());
    EXPECT_TRUE(form->accountText->text().isEmpty());
    EXPECT_EQ(form->enterBtn->currentTitle(), "确认");
    EXPECT_EQ(requestCount("setcashaccount"), 0);
    ASSERT_TRUE(kt::tap(form->enterBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, CashAccount::kEmptyText));
}

// A tap on the form's ground beside the field puts the keyboard away.
TEST_F(Wallet, ATapBesideTheAccountFieldEndsItsEditing)
{
    signIn("曾雯");
    setLoginField("cashaccount", "");
    auto form = push(std::make_shared<SetWithdrawalViewController>());
    ASSERT_TRUE(form->accountText->isEnabled());
    // The field must hold the focus first; otherwise the last check would pass without the tap
    // beside it doing anything.
    ASSERT_TRUE(kt::tap(form->accountText));
    EXPECT_TRUE(form->accountText->isFirstResponder());
    ASSERT_TRUE(kt::tapAt(form->mainScroll, QPointF(20, 200)));
    kt::settle();
    EXPECT_FALSE(form->accountText->isFirstResponder());
}

// An amount the bill does not give is not known, never a zero: the balance and the row show it
// as such, the withdrawal opens on it, and a choice of such items alone is refused for what it is.
TEST_F(Wallet, AmountsTheBillDoesNotGiveShowAsNotKnown)
{
    signIn("demo");
    // The items differ only in id and amount, so any difference between the rows comes from the
    // amount.
    const auto item = [](const char* id, const Value& amount) {
        return Value::dictionary({{"id", id},
                                  {"ctype", 2},
                                  {"username", "张三"},
                                  {"business", "启航香颂推荐佣金"},
                                  {"incometime", "2014-05-12 10:20:30"},
                                  {"incometype", 1},
                                  {"incomemoney", amount}});
    };
    const Value bill = Value::dictionary(
        {{"result", "true"},
         {"data",
          Value::dictionary(
              {{"balance", Value::null()},
               {"detial", Value::array({item("901", Value::null()), item("902", Value()), item("903", 88.5)})}})}});
    // The reply is given twice because the bill and then the withdrawal each load this list. With
    // one use, the withdrawal would get the server's real items and not these three.
    server().injectReply("user/bill/list", bill, 2);

    auto screen = push(std::make_shared<MyBillViewController>());
    // shownBalance() stays empty for a null balance, so waiting for it would run out of time;
    // billArrived() tells that the reply has landed whatever it holds.
    ASSERT_TRUE(kt::pumpUntil([&] { return screen->billArrived(); }));
    EXPECT_EQ(screen->balance->text(), "--");
    const QString shown[] = {"--", "--", "￥88.50"};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(cellAt<MyBillCell>(screen->mainTable, row)->money->text(), shown[row]) << row;
    ASSERT_TRUE(statusGone());
    kt::screenshot(window.get(), "wallet_bill_amounts_unknown");

    ASSERT_TRUE(kt::tap(screen->withdrawalBtn));
    auto* withdrawal = waitForTop<MyWithdrawalViewController>();
    ASSERT_TRUE(withdrawal) << "a balance not known is no zero";
    ASSERT_TRUE(kt::pumpUntil([&] { return withdrawal->model().count() == 3; }));
    ASSERT_TRUE(statusGone());
    // Both chosen rows have unknown amounts. Adding the third, at 88.50, would leave the total at
    // "--" but let the application go on, as the server may judge a choice with one known amount.
    for (const int row : {0, 1})
        ASSERT_TRUE(kt::tap(cellAt<WithdrawalCell>(withdrawal->mainTable, row)->btn_select));
    EXPECT_EQ(cellAt<WithdrawalCell>(withdrawal->mainTable, 0)->incomemoney->text(), "--");
    EXPECT_EQ(withdrawal->withdrawalMoney->text(), "--");
    ASSERT_TRUE(kt::tap(withdrawal->withdrawalBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyWithdrawalModel::kAmountsUnknownText));
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());
    kt::screenshot(window.get(), "wallet_withdrawal_amounts_unknown");
}

TEST_F(Wallet, ANothingBalanceOpensNoWithdrawal)
{
    signIn("buyer01");
    auto bill = push(std::make_shared<MyBillViewController>());
    ASSERT_TRUE(kt::pumpUntil([&] { return bill->shownBalance().has_value(); }));
    EXPECT_EQ(bill->balance->text(), "￥0.00");
    EXPECT_EQ(bill->mainTable->numberOfRowsInSection(0), 0);
    ASSERT_TRUE(statusGone());
    // A known zero stops here with a message, while a balance not known opens the withdrawal. The
    // two must not be merged into one test for an empty amount.
    ASSERT_TRUE(kt::tap(bill->withdrawalBtn));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyBillViewController::kNoBalanceText));
    kt::settle();
    EXPECT_TRUE(isTop(bill.get()));

    // A failed reload keeps what the bill shows.
    server().injectFault("user/bill/list", Fault::Status500);
    // Called directly, this is the notice a finished withdrawal gives the bill, and it makes the
    // bill reload. The fault has to be in place before it so that this reload is the one that
    // fails.
    bill->withdrawSuccess();
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, MyBillViewController::kFailureText));
    EXPECT_EQ(bill->balance->text(), "￥0.00");
}

TEST_F(Wallet, ShareRewardsShowEachTabsRewards)
{
    signIn("demo");
    auto rewards = push(std::make_shared<ShareRewardsViewController>());
    ASSERT_TRUE(kt::pumpUntil([&] { return !rewards->isLoading(); }));
    // The type sent is the tab's index plus one: 1 for the first tab, 2 for the second.
    EXPECT_EQ(waitForRequest("user/myshare/bill")["type"].intValue(), 1);
    EXPECT_TRUE(rewards->tabStrip->tab(0)->isSelected());
    // At least one row is needed, since the cell below is compared with the first reward.
    ASSERT_GT(rewards->datas().count(), 0);
    auto* cell = cellAt<MyShareCell>(rewards->mainTable, 0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->buildingName->text(), rewards->datas().at(0)["title"].toString());
    EXPECT_EQ(cell->viewedNumber->text(), rewards->datas().at(0)["looknum"].description());
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "share_rewards_received");

    // The other tab asks for its own; a reply of the tab left, coming late, would not land.
    ASSERT_TRUE(kt::tap(rewards->tabStrip->tab(1)));
    EXPECT_TRUE(rewards->tabStrip->tab(1)->isSelected());
    EXPECT_FALSE(rewards->tabStrip->tab(0)->isSelected());
    ASSERT_TRUE(kt::pumpUntil([&] { return !rewards->isLoading(); }));
    EXPECT_EQ(server().lastRequest("user/myshare/bill")["params"]["type"].intValue(), 2);
    EXPECT_EQ(rewards->tabStrip->underline()->frame().x(), rewards->tabStrip->tab(1)->frame().x());
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(picturesShown());
    kt::screenshot(window.get(), "share_rewards_not_received");

    // A failure keeps the rows.
    const int rows = static_cast<int>(rewards->datas().count());
    server().injectFault("user/myshare/bill", Fault::Status500);
    // The tap goes back to the first tab, whose request now fails, so the rows that remain are
    // those of the second tab.
    ASSERT_TRUE(kt::tap(rewards->tabStrip->tab(0)));
    EXPECT_TRUE(hudShows(kit::StatusHUD::Kind::Error, ShareRewardsViewController::kFailureText));
    EXPECT_EQ(rewards->datas().count(), rows);
}

TEST_F(Wallet, ThePersonalPageAndMySharesLeadHere)
{
    signIn("demo");
    auto shares = push(std::make_shared<MyShareViewController>());
    ASSERT_TRUE(statusGone());
    ASSERT_TRUE(kt::tap(shares->rewardsBtn));
    ASSERT_TRUE(waitForTop<ShareRewardsViewController>());
    ASSERT_TRUE(statusGone());
    // Going back to the root clears the screens of the first route, so the second starts from the
    // same place and cannot pass on a screen left over from it.
    navigation->popToRootViewControllerAnimated(false);
    kt::settle();

    auto info = push(std::make_shared<MyInfoViewController>());
    // The action is called directly with no sender, so this covers where it leads and not the
    // control that triggers it.
    info->myWalletAction(nullptr);
    EXPECT_TRUE(waitForTop<MYwalletViewController>());
}

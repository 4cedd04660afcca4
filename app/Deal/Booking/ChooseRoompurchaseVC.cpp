/*
 * Runs the subscription form for one room: it fills the labels from the model, passes taps on to
 * the model and sends the order. The choices live in model_, while the buyer's input is added by
 * readBuyer when form() is called. The purchase data and room detail have to be set before the
 * view loads, because viewDidLoad copies them into the labels once. Replies come back through
 * QVReplyBlock to getAvailablefavs, which completes the offers, and to getSubmitOrders, which
 * picks the next screen.
 */
#include "Deal/Booking/ChooseRoompurchaseVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/Page.h"
#include "Deal/Booking/DealChoiceList.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OrderHandOff.h"
#include "Deal/Booking/PurchaseViewController.h"
#include "Deal/TheRulesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"

using kit::Value;

// Defined in ChooseRoompurchaseVCLayout.cpp. It creates the widgets behind this controller's
// pointers and sets its view, so viewDidLoad can use them without checks.
void buildChooseRoompurchaseVC(ChooseRoompurchaseVC* c);

ChooseRoompurchaseVC::ChooseRoompurchaseVC() = default;

ChooseRoompurchaseVC::~ChooseRoompurchaseVC() = default;

void ChooseRoompurchaseVC::loadView()
{
    buildChooseRoompurchaseVC(this);
}

void ChooseRoompurchaseVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Has to come before the texts below: the contract total depends on the purchase mode that
    // start() sets.
    model_.start();
    // A short screen gives the form more room to scroll.
    const bool tall = AppStyle::Page::frame().bottom() > 500;
    // The content is at least 1000 or 1100 high, or reaches 20 below the submit button if that is
    // more. On a tall screen a button ending at 1020 gives 1040, so the last widget can still be
    // scrolled into sight.
    scrollView->setContentSize(
        QSizeF(scrollView->frame().width(), std::max(tall ? 1000.0 : 1100.0, submitBtn->frame().bottom() + 20)));
    AppStyle::dressPushedScreen(this, QStringLiteral("认购"));
    startBuyerInfo(NameFromLogin::Yes);

    const Value p = model_.purchaseData();
    label_houseName->setText(p[QStringLiteral("HouseName")].toString());
    label_building->setText(p[QStringLiteral("BuildingName")].toString());
    label_unit->setText(p[QStringLiteral("UnitName")].toString());
    label_floor->setText(p[QStringLiteral("FloorName")].toString());
    label_room->setText(p[QStringLiteral("RoomNumber")].toString());
    label_allfund->setText(model_.allfundText());
    label_mortgage->setText(model_.mortgageText());
    label_staging->setText(model_.stagingText());
    label_buildarea->setText(model_.buildAreaText());
    label_indoorarea->setText(model_.indoorAreaText());
    label_unitPrice->setText(model_.unitPriceText());
    label_totalPrice->setText(model_.totalPriceText());
    label_contractTotal->setText(model_.contractTotalText());
    label_buyMoney->setText(model_.buyMoneyText());

    // These two match the values start() has just set, buytype 1 and isonline 1. A change of
    // default has to be made in both places.
    btn_full->setSelected(true);
    btn_online->setSelected(true);
    agreementTick->setSelected(model_.agreed());
    sfbiBnt->setEnabled(model_.mortgageRatioEnabled());
    kit::onTap(zjBtn, this, &ChooseRoompurchaseVC::IdCardTouch);
    kit::onTap(sfbiBnt, this, &ChooseRoompurchaseVC::mortgageRatioTouch);
    kit::onTap(btn_favortable, this, &ChooseRoompurchaseVC::youhuiBtnTouch);
    for (kit::Button* mode : {btn_full, btn_mortgage, btn_staging})
        kit::onTap(mode, this, &ChooseRoompurchaseVC::paymentTypeTouch);
    for (kit::Button* kind : {btn_offline, btn_online})
        kit::onTap(kind, this, &ChooseRoompurchaseVC::whetheronlineTouch);
    kit::onTap(agreementTick, this, &ChooseRoompurchaseVC::isreadingiTouch);
    kit::onTap(agreementLink, this, &ChooseRoompurchaseVC::subscribeAgreementTouch);
    kit::onTap(submitBtn, this, &ChooseRoompurchaseVC::submitThouch);
    refreshSubmit();

    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    // Type "1" asks for the coupons and type "2" for the activity, sent kActivityDelay later. The
    // delayed call uses `this` after viewDidLoad has returned, hence the guard.
    requestFavs(QStringLiteral("1"));
    kit::dispatch::after(kActivityDelay, kit::guarded(this, [this] { requestFavs(QStringLiteral("2")); }));
}

void ChooseRoompurchaseVC::requestFavs(const QString& type)
{
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const int kind = type.toInt();
    // Both requests answer through the same method, so each callback carries the kind it asked
    // for; getAvailablefavs tells the replies apart by that number alone.
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getAvailablefavs, this,
                           [this, kind](bool status, const Value& result) { getAvailablefavs(status, result, kind); });
    client->setDelegate(delegate);
    const Value& p = model_.purchaseData();
    client->postAvailablefavs(p[QStringLiteral("htype")].description(), p[QStringLiteral("hid")], type);
}

void ChooseRoompurchaseVC::getAvailablefavs(bool status, const Value& result, int type)
{
    // Without an offer the form goes on without one: nothing to say.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.tell = QVReplyTell::Nothing});
    // Returning here leaves the placeholders from the layout on the coupon button and the activity
    // label.
    if (!reply)
        return;
    // The model picks the first coupon as soon as the list arrives, so the contract total has to
    // be shown again along with the title. An activity does not enter the total, so only its label
    // changes.
    if (type == 1) {
        if (const auto title = model_.couponsArrived(reply.data())) {
            btn_favortable->setTitle(*title);
            label_contractTotal->setText(model_.contractTotalText());
        }
    } else if (const auto title = model_.activityArrived(reply.data())) {
        label_activity->setText(*title);
    }
}

void ChooseRoompurchaseVC::IdCardTouch(kit::Button*)
{
    chooseCertificate(this);
}

void ChooseRoompurchaseVC::mortgageRatioTouch(kit::Button*)
{
    // The model turns the row into its text and keeps it, so the button shows the same ratio that
    // form() puts in the order.
    DealChoiceList::show(view(), QStringLiteral("按揭比例"), OrderFormModel::Room::mortgageRows,
                         kit::guarded(this, [this](int row) { sfbiBnt->setTitle(model_.chooseMortgageRatio(row)); }));
}

void ChooseRoompurchaseVC::youhuiBtnTouch(kit::Button*)
{
    if (!model_.hasCoupons()) {
        AppStyle::Hud::failure(QStringLiteral("您没有可用的优惠劵"));
        return;
    }
    // couponTitles keeps the order of the reply, so the chosen row is also the index chooseCoupon
    // needs. The total is read after the choice, since the coupon is part of it.
    DealChoiceList::show(view(), QStringLiteral("优惠券"), model_.couponTitles(), kit::guarded(this, [this](int row) {
                             btn_favortable->setTitle(model_.chooseCoupon(row));
                             label_contractTotal->setText(model_.contractTotalText());
                         }));
}

void ChooseRoompurchaseVC::paymentTypeTouch(kit::Button* sender)
{
    // The three buttons act as one group: the tapped one ends up selected and the other two not,
    // also when it was selected before.
    for (kit::Button* mode : {btn_full, btn_mortgage, btn_staging})
        mode->setSelected(mode == sender);
    // The codes are 1 full payment, 2 mortgage and 3 instalment. Both the ratio button and the
    // contract total depend on the mode, so they are refreshed after it is set.
    model_.setBuytype(sender == btn_full ? 1 : sender == btn_mortgage ? 2 : 3);
    sfbiBnt->setEnabled(model_.mortgageRatioEnabled());
    label_contractTotal->setText(model_.contractTotalText());
}

void ChooseRoompurchaseVC::whetheronlineTouch(kit::Button* sender)
{
    btn_offline->setSelected(sender == btn_offline);
    btn_online->setSelected(sender == btn_online);
    // 1 is online and 2 offline. The model's outcome() reads this value to choose between the
    // payment screen and the offline page.
    model_.setIsonline(sender == btn_offline ? 2 : 1);
}

void ChooseRoompurchaseVC::isreadingiTouch(kit::Button*)
{
    model_.setAgreed(!model_.agreed());
    agreementTick->setSelected(model_.agreed());
    refreshSubmit();
}

void ChooseRoompurchaseVC::refreshSubmit()
{
    // Call this after any change to the agreement or the sending flag; the button does not follow
    // the model by itself. Its enabled state and colour come from one reading, so they agree.
    const bool on = model_.submitEnabled();
    submitBtn->setEnabled(on);
    submitBtn->setBackgroundColor(on ? AppStyle::Colour::submit : AppStyle::Colour::submitOff);
}

void ChooseRoompurchaseVC::subscribeAgreementTouch(kit::Button*)
{
    auto rules = std::make_shared<TheRulesViewController>();
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/buy-rule.html"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(rules, true);
}

OrderFormModel::Room::Form ChooseRoompurchaseVC::form() const
{
    // The model supplies the choices and identifiers, then readBuyer adds the buyer's part. The
    // form is put together anew at each call, so nothing has to be kept in step while the buyer
    // types.
    OrderFormModel::Room::Form f = model_.form();
    readBuyer(f);
    return f;
}

void ChooseRoompurchaseVC::submitThouch(kit::Button*)
{
    // Asks the model, not the button, so a direct call keeps to the same rule as a tap.
    if (!model_.submitEnabled())
        return;
    const OrderFormModel::Built built = OrderFormModel::Room::build(form());
    // An error ends the attempt before the sending flag is set, so the buyer can correct the input
    // and submit again.
    if (!built.error.isEmpty()) {
        AppStyle::Hud::failure(built.error);
        return;
    }
    // Set before the request goes out and cleared first thing in getSubmitOrders, so the flag
    // covers the whole wait.
    model_.setSending(true);
    refreshSubmit();
    AppStyle::Hud::progress(QStringLiteral("提交中..."));
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getSubmitOrders, this,
                           [this](bool status, const Value& result) { getSubmitOrders(status, result); });
    client->setDelegate(delegate);
    client->postSubmitOrders(built.params);
}

void ChooseRoompurchaseVC::getSubmitOrders(bool status, const Value& result)
{
    // Cleared before any of the returns below, so no outcome leaves the form marked as sending.
    model_.setSending(false);
    refreshSubmit();
    // No answer to this request: nothing was refused, so the form stays for another try. A
    // refusal opens the page that says why.
    const QVReplyCheck reply = QVReplyCheck::take(
        status, result, {.failureText = QStringLiteral("网络出错"), .tell = QVReplyTell::ExceptRefusal});
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // The two flags separate three cases: no answer stays here, an answer that was not accepted
    // opens the refusal page, and an accepted one goes on by payment kind.
    switch (model_.outcome(reply.verdict() != QVReplyCheck::Verdict::NoAnswer, static_cast<bool>(reply))) {
    case ChooseRoompurchaseVCModel::Outcome::Stay: return;
    case ChooseRoompurchaseVCModel::Outcome::Refused: {
        auto refused = std::make_shared<PurchaseViewController>();
        refused->setMessage(reply.message());
        navigation->pushViewController(refused, true);
        return;
    }
    case ChooseRoompurchaseVCModel::Outcome::Payment:
        OrderHandOff::pushPayment(*navigation, PayOrderKind::RoomSubscription,
                                  model_.paymentHandOff(nameField->text(), numberField->text(), reply.reply()));
        return;
    case ChooseRoompurchaseVCModel::Outcome::Offline:
        OrderHandOff::pushOfflineResult(*navigation, std::make_shared<RoomOfflinePayVC>(), reply.reply());
        return;
    }
}

/*
 * Takes an order for one flash sale: it loads the sale's details, fills the labels from the
 * answer, gathers the buyer's data and places the order. Choices go to the model as they are made,
 * while the text fields are read only when the order is built. The detail request uses the sale id
 * held by the model, so the id has to be there before the view loads.
 */
#include "Deal/Offers/SecondKillDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Booking/BuyerInfoForm.h"
#include "Deal/Offers/OfferOrderForm.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientDetailEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Tap.h"

using kit::Value;

SecondKillDetailViewController::SecondKillDetailViewController() = default;

void SecondKillDetailViewController::loadView()
{
    // The widgets come from the builder, and viewDidLoad relies on them being there when it
    // attaches the handlers.
    buildSecondKillDetailViewController(this);
}

void SecondKillDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("秒杀"));
    kit::onTap(_btn_next, this, &SecondKillDetailViewController::nextStep);
    kit::onTap(_btn_choose, this, &SecondKillDetailViewController::agreement);
    kit::onTap(_btn_offline, this, &SecondKillDetailViewController::offlinePay);
    kit::onTap(_btn_online, this, &SecondKillDetailViewController::onlinePay);
    kit::onTap(_btn_rules, this, &SecondKillDetailViewController::ruleClick);
    kit::onValueChanged(sexSwitch, this, [this] { sexaswitchChange(); });
    // The switch takes its first state from the model because later changes only flip the model's
    // value, so the two must begin in step.
    sexSwitch->setOn(model_.sexSwitchOn());
    // A button's position in typeButtons is the index the model receives as the certificate
    // choice, so reordering the buttons changes what is ordered with.
    for (int i = 0; i < typeButtons.size(); ++i)
        kit::onTap(typeButtons.at(i), this, [this, i] { chooseType(i); });
    // These are only starting values. nextStep reads the fields again, so what the user types over
    // them is what gets sent.
    BuyerInfoForm::fillFromLogin(UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData),
                                 _txt_buyPerson, _txt_cardNum, _txt_tel, _txt_address);
    // With the screen as delegate, the Return key reaches textFieldShouldReturn, which closes the
    // keyboard.
    for (kit::TextField* field : {_txt_buyPerson.data(), _txt_tel.data(), _txt_cardNum.data(), _txt_address.data()})
        field->setDelegate(this);

    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientDetailEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getSeckillDetails, this,
                                             [this](bool status, const Value& result) { detailReply(status, result); });
    // Set before the request is posted, since the answer reaches detailReply through this
    // delegate.
    client->setDelegate(delegate);
    client->postSeckillDetails(model_.saleId());
}

void SecondKillDetailViewController::detailReply(bool status, const Value& result)
{
    // The data must be a dictionary for the reply to pass. Otherwise the model and the labels keep
    // what they had.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary()});
    if (!reply)
        return;
    // The model takes the data first, because the label texts below are all read back from it.
    model_.setDetail(reply.data());
    _label_houseName->setText(model_.text(QStringLiteral("hname")));
    _label_houseFloor->setText(model_.text(QStringLiteral("building")));
    _label_houseNum->setText(model_.text(QStringLiteral("danyuan")));
    _label_houseFloorm->setText(model_.text(QStringLiteral("floor")));
    _label_houseRoomNUm->setText(model_.text(QStringLiteral("roomnumber")));
    _label_buildSize->setText(model_.text(QStringLiteral("area")));
    _label_indoorSize->setText(model_.text(QStringLiteral("tarea")));
    _label_secondKillPrice->setText(model_.salePriceText());
    _label_price->setText(model_.oldPriceText());
    _label_totalPrice->setText(model_.totalText());
    _label_buildSizePrice->setText(model_.unitPriceText());
}

bool SecondKillDetailViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void SecondKillDetailViewController::sexaswitchChange()
{
    // The model flips its value and does not read the switch, so this has to run exactly once per
    // change or the order would carry the opposite of what is shown.
    model_.flipSex();
}

void SecondKillDetailViewController::agreement()
{
    OfferOrderForm::toggleAgreement(_btn_choose, _btn_next);
}

void SecondKillDetailViewController::offlinePay()
{
    // The model's flag decides the pay mode, and the buttons only display it. This method and
    // onlinePay set all three together, so one button is marked after either tap.
    model_.setOffline(true);
    _btn_offline->setSelected(true);
    _btn_online->setSelected(false);
}

void SecondKillDetailViewController::onlinePay()
{
    model_.setOffline(false);
    _btn_online->setSelected(true);
    _btn_offline->setSelected(false);
}

void SecondKillDetailViewController::chooseType(int index)
{
    // The loop that follows sets each button, which clears the former choice while marking the new
    // one.
    model_.chooseCertificate(index);
    for (int i = 0; i < typeButtons.size(); ++i)
        typeButtons.at(i)->setSelected(i == index);
}

void SecondKillDetailViewController::ruleClick()
{
    OfferOrderForm::openRules(this, QStringLiteral("app/html/buy-rule.html"));
}

void SecondKillDetailViewController::nextStep()
{
    // The callback named here has to belong to the request posted in the first function, as the
    // order's answer comes back through it.
    OfferOrderForm::placeOrder(
        this, sending_, QVHttpClientDlegate::Callback::getSecondKillOrderWithStatus,
        [this](OfferOrderForm::OrderClient& client) {
            // The order is put together when the helper calls this function, so it carries the
            // field texts and choices of that moment. The region comes from the stored settings,
            // not from the form.
            const SecondKillDetailViewControllerModel::Order order =
                model_.order(UserDefaults::readText(UserDefaultKey::region_id), _txt_buyPerson->text(),
                             _txt_tel->text(), _txt_cardNum->text(), _txt_address->text());
            client.postSecondKillOrderWithBayId(order.saleId, order.region, order.name, order.mobile,
                                                order.certificateType, order.certificateNumber, order.sex,
                                                order.address, QString(), order.payMode);
        },
        // The pay mode is read anew: the one chosen when the answer came.
        2, [this] { return model_.isOffline(); });
}

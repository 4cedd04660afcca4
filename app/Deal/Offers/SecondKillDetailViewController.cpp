#include "Deal/Offers/SecondKillDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Booking/BuyerInfoForm.h"
#include "Deal/Offers/OfferOrderForm.h"
#include "Deal/Offers/OfferText.h"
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
    sexSwitch->setOn(infoDic_[QStringLiteral("sex")].intValue() != 1);
    for (int i = 0; i < typeButtons.size(); ++i)
        kit::onTap(typeButtons.at(i), this, [this, i] { chooseType(i); });
    BuyerInfoForm::fillFromLogin(_txt_buyPerson, _txt_cardNum, _txt_tel, _txt_address);
    for (kit::TextField* field : {_txt_buyPerson.data(), _txt_tel.data(), _txt_cardNum.data(), _txt_address.data()})
        field->setDelegate(this);

    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientDetailEndpoints>::make();
    const auto delegate = QVReplyBlock::make(QVHttpClientDlegate::Callback::getSeckillDetails, this,
                                             [this](bool status, const Value& result) { detailReply(status, result); });
    client->setDelegate(delegate);
    client->postSeckillDetails(detailsData_[QStringLiteral("id")]);
}

void SecondKillDetailViewController::detailReply(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary()});
    if (!reply)
        return;
    getDetails_ = reply.data();
    const auto text = [this](const char* key) { return CellText::changeString(getDetails_[QString::fromLatin1(key)]); };
    _label_houseName->setText(text("hname"));
    _label_houseFloor->setText(text("building"));
    _label_houseNum->setText(text("danyuan"));
    _label_houseFloorm->setText(text("floor"));
    _label_houseRoomNUm->setText(text("roomnumber"));
    _label_buildSize->setText(text("area"));
    _label_indoorSize->setText(text("tarea"));
    _label_secondKillPrice->setText(OfferText::exactPrice(getDetails_[QStringLiteral("newprice")]));
    _label_price->setText(OfferText::exactPrice(getDetails_[QStringLiteral("oldprice")]));
    _label_totalPrice->setText(OfferText::exactPrice(getDetails_[QStringLiteral("newprice")]));
    // A room without an area has no price a square metre: a dash, never "inf" or "nan".
    _label_buildSizePrice->setText(
        OfferText::unitPrice(getDetails_[QStringLiteral("oldprice")], getDetails_[QStringLiteral("area")]));
}

bool SecondKillDetailViewController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

// Each change a finger makes flips the sex; nothing chosen counts as female (0).
void SecondKillDetailViewController::sexaswitchChange()
{
    infoDic_.set(QStringLiteral("sex"), infoDic_[QStringLiteral("sex")].intValue() == 1 ? 0 : 1);
}

void SecondKillDetailViewController::agreement()
{
    OfferOrderForm::toggleAgreement(_btn_choose, _btn_next);
}

void SecondKillDetailViewController::offlinePay()
{
    _btn_offline->setSelected(true);
    _btn_online->setSelected(false);
}

void SecondKillDetailViewController::onlinePay()
{
    _btn_online->setSelected(true);
    _btn_offline->setSelected(false);
}

void SecondKillDetailViewController::chooseType(int index)
{
    ctype_ = index + 1;
    for (int i = 0; i < typeButtons.size(); ++i)
        typeButtons.at(i)->setSelected(i == index);
}

void SecondKillDetailViewController::ruleClick()
{
    OfferOrderForm::openRules(this, QStringLiteral("app/html/buy-rule.html"));
}

void SecondKillDetailViewController::nextStep()
{
    OfferOrderForm::placeOrder(
        this, sending_, QVHttpClientDlegate::Callback::getSecondKillOrderWithStatus,
        [this](OfferOrderForm::OrderClient& client) {
            client.postSecondKillOrderWithBayId(detailsData_[QStringLiteral("id")],
                                                UserDefaults::readText(UserDefaultKey::region_id),
                                                _txt_buyPerson->text(), _txt_tel->text(), ctype_, _txt_cardNum->text(),
                                                infoDic_[QStringLiteral("sex")].intValue(), _txt_address->text(),
                                                QString(), _btn_offline->isSelected() ? 2 : 1);
        },
        // The pay mode is read anew: the one chosen when the answer came.
        2, [this] { return _btn_offline->isSelected(); });
}

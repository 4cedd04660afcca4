#pragma once

#include "AppShell/Widgets/QVSwitch.h"
#include "Deal/Offers/SecondKillDetailViewControllerModel.h"
#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The flash-sale order form "秒杀": the room on offer with its prices, the buyer's name, phone,
// certificate type and number, address and sex (a switch: 0 female, 1 male, as this order codes
// it), the pay mode and the rules tick. An accepted online order goes on to the payment screen.
// The buyer's fields start from the signed-in buyer's stored data, as the room form's do; the
// return key ends the editing of a field.
class SecondKillDetailViewController : public kit::ViewController, public PayOrderForm, public kit::TextFieldDelegate {
    Q_OBJECT

public:
    SecondKillDetailViewController();

    void setDetailsData(const kit::Value& value) { model_.setRow(value); }
    kit::Value detailsData() const { return model_.row(); }
    const kit::Value& getDetails() const { return model_.detail(); }
    int certificateType() const { return model_.certificateType(); }
    int sex() const { return model_.sex(); }

    void loadView() override;
    void viewDidLoad() override;

    // Actions.
    void nextStep();
    void agreement();
    void offlinePay();
    void onlinePay();
    void chooseType(int index);
    void ruleClick();
    void sexaswitchChange();

    bool textFieldShouldReturn(kit::TextField& field) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> _itemScrollView;
    QPointer<kit::Label> _label_houseName;
    QPointer<kit::Label> _label_houseFloor;
    QPointer<kit::Label> _label_houseNum;
    QPointer<kit::Label> _label_houseFloorm;
    QPointer<kit::Label> _label_houseRoomNUm;
    QPointer<kit::Label> _label_buildSize;
    QPointer<kit::Label> _label_indoorSize;
    QPointer<kit::Label> _label_buildSizePrice;
    QPointer<kit::Label> _label_secondKillPrice;
    QPointer<kit::Label> _label_price;
    QPointer<kit::Label> _label_totalPrice;
    QPointer<kit::TextField> _txt_buyPerson;
    QPointer<kit::TextField> _txt_tel;
    QPointer<kit::TextField> _txt_cardNum;
    QPointer<kit::TextField> _txt_address;
    // The certificate types, one button each (the chosen one selected).
    QList<QPointer<kit::Button>> typeButtons;
    QPointer<kit::View> _view_write;
    // The sex: on shows "女" (0), off "男" (1).
    QPointer<QVSwitch> sexSwitch;
    QPointer<kit::Button> _btn_offline;
    QPointer<kit::Button> _btn_online;
    QPointer<kit::Button> _btn_choose;
    QPointer<kit::Button> _btn_rules;
    QPointer<kit::Button> _btn_next;

private:
    void detailReply(bool status, const kit::Value& result);

    SecondKillDetailViewControllerModel model_;
    bool sending_ = false;
};

void buildSecondKillDetailViewController(SecondKillDetailViewController* screen);

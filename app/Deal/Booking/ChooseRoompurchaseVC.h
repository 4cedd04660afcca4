#pragma once

#include "Deal/Booking/BuyerInfoForm.h"
#include "Deal/Booking/ChooseRoompurchaseVCModel.h"
#include "Deal/Booking/OrderFormModel.h"
#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QStringList>

namespace kit {
class Button;
class Label;
class ScrollView;
}  // namespace kit

// "认购": the order for one chosen room. It shows the room, its prices and the contract total,
// offers the buyer's usable coupons and the project's current activity, and takes the buyer, the
// certificate type, the purchase mode, the payment kind and the agreement's tick. An accepted
// online order goes on to the payment screen, an offline one to the room's offline page; a refused
// order opens the refused-subscription page, while a request that never got an answer says so and
// leaves the form as it was.
class ChooseRoompurchaseVC : public kit::ViewController, public BuyerInfoForm, public PayOrderForm {
    Q_OBJECT

public:
    static constexpr double kActivityDelay = 1.0;

    ChooseRoompurchaseVC();
    ~ChooseRoompurchaseVC() override;

    void setPurchaseData(const kit::Value& value) { model_.setPurchaseData(value); }
    kit::Value purchaseData() const { return model_.purchaseData(); }
    void setRoomDetailData(const kit::Value& value) { model_.setRoomDetailData(value); }
    kit::Value roomDetailData() const { return model_.roomDetailData(); }

    void loadView() override;
    void viewDidLoad() override;

    void IdCardTouch(kit::Button* sender);
    void mortgageRatioTouch(kit::Button* sender);
    void youhuiBtnTouch(kit::Button* sender);
    void paymentTypeTouch(kit::Button* sender);
    void whetheronlineTouch(kit::Button* sender);
    void isreadingiTouch(kit::Button* sender);
    void subscribeAgreementTouch(kit::Button* sender);
    void submitThouch(kit::Button* sender);
    void getAvailablefavs(bool status, const kit::Value& result, int type);
    void getSubmitOrders(bool status, const kit::Value& result);

    OrderFormModel::Room::Form form() const;
    const ChooseRoompurchaseVCModel& model() const { return model_; }
    const kit::Value& preferentialData() const { return model_.preferentialData(); }
    QString fid() const { return model_.fid(); }
    QString aid() const { return model_.aid(); }
    bool isSending() const { return model_.isSending(); }
    // The contract total shown: the chosen mode's and the chosen coupon's together, as the order
    // will record it.
    std::optional<kit::Money> contractTotal() const { return model_.contractTotal(); }

    kit::ScrollView* scrollView = nullptr;
    kit::Label* label_houseName = nullptr;
    kit::Label* label_building = nullptr;
    kit::Label* label_unit = nullptr;
    kit::Label* label_floor = nullptr;
    kit::Label* label_room = nullptr;
    kit::Label* label_allfund = nullptr;
    kit::Label* label_mortgage = nullptr;
    kit::Label* label_staging = nullptr;
    kit::Label* label_buildarea = nullptr;
    kit::Label* label_indoorarea = nullptr;
    kit::Label* label_unitPrice = nullptr;
    kit::Label* label_totalPrice = nullptr;
    kit::Label* label_contractTotal = nullptr;
    kit::Label* label_buyMoney = nullptr;
    kit::Label* label_activity = nullptr;
    kit::Button*& zjBtn = certificateButton;  // the buyer block's certificate type
    kit::Button* sfbiBnt = nullptr;
    kit::Button* btn_favortable = nullptr;
    kit::Button* submitBtn = nullptr;
    kit::Button* agreementTick = nullptr;
    kit::Button* agreementLink = nullptr;
    // Tags 90 full payment, 91 mortgage, 92 instalment; 100 offline, 101 online.
    kit::Button* btn_full = nullptr;
    kit::Button* btn_mortgage = nullptr;
    kit::Button* btn_staging = nullptr;
    kit::Button* btn_offline = nullptr;
    kit::Button* btn_online = nullptr;

private:
    void requestFavs(const QString& type);
    void refreshSubmit();

    ChooseRoompurchaseVCModel model_;
};

#pragma once

#include "Deal/Booking/BayNumViewControllerModel.h"
#include "Deal/Booking/BuyerInfoForm.h"
#include "Deal/Booking/OrderFormModel.h"
#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Value.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Label;
class ScrollView;
}  // namespace kit

// "排号": the booking of a place in a project's room-number queue. The buyer's data, the floors,
// unit type and price range wished for, online or offline payment and the queue rules' tick; the
// accepted order goes on to the payment screen (online) or the offline result page.
class BayNumViewController : public kit::ViewController, public BuyerInfoForm, public PayOrderForm {
    Q_OBJECT

public:
    BayNumViewController();
    ~BayNumViewController() override;

    void setHtype(const QString& value) { model_.setHtype(value); }
    QString htype() const { return model_.htype(); }
    void setHouseInfoDic(const kit::Value& value) { model_.setHouseInfoDic(value); }
    kit::Value houseInfoDic() const { return model_.houseInfoDic(); }

    void loadView() override;
    void viewDidLoad() override;

    void certificateTouch(kit::Button* sender);
    void floorTouch(kit::Button* sender);
    void PuttingonTouch(kit::Button* sender);
    void offlinePay(kit::Button* sender);
    void onlinePay(kit::Button* sender);
    void agreement(kit::Button* sender);
    void buyAgreement(kit::Button* sender);
    void nextStep(kit::Button* sender);
    void getBayNumOrderWithStatus(bool status, const kit::Value& result);

    // The form as it stands, for tests.
    OrderFormModel::BayNum::Form form() const;
    const BayNumViewControllerModel& model() const { return model_; }
    int isonline() const { return model_.isonline(); }
    bool isSending() const { return model_.isSending(); }

    kit::ScrollView* itemScrollView = nullptr;
    kit::Label* label_houseName = nullptr;
    kit::Label* label_houseDev = nullptr;
    kit::Label* label_houseLevelPrice = nullptr;
    kit::Label* label_saleTime = nullptr;
    kit::Label* NumeralAmountLabel = nullptr;
    kit::TextField* txt_priceLow = nullptr;
    kit::TextField* txt_priceHeight = nullptr;
    kit::Button*& numberBtn = certificateButton;  // the buyer block's certificate type
    kit::Button* intentionFloor = nullptr;
    kit::Button* intentionPuttingonBtn = nullptr;
    kit::Button* btn_onlinePay = nullptr;
    kit::Button* btn_offonlinePay = nullptr;
    kit::Button* btn_agreement = nullptr;
    kit::Button* btn_agreementLink = nullptr;
    kit::Button* btn_next = nullptr;

private:
    void refreshSubmit();
    void showPayment();

    BayNumViewControllerModel model_;
};

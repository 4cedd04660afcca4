#pragma once

#include "AppShell/Widgets/PopTableView.h"
#include "Deal/Offers/CouponsToBuyControllerModel.h"
#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/TextField.h"
#include "kit/ui/ViewController.h"

#include <QPointer>

// The coupon purchase form "优惠券购买": the buyer's name, mobile number, certificate type and
// number and the tick that the rules were read. It checks the numbers (the ID-card pattern only
// for an ID card), places the coupon order for the buyer's region and hands the accepted order to
// the online payment screen.
class CouponsToBuyController : public kit::ViewController,
                               public PopTableViewDelegate,
                               public kit::TextFieldDelegate,
                               public PayOrderForm {
    Q_OBJECT

public:
    CouponsToBuyController();
    ~CouponsToBuyController() override;

    void setDetailsData(const kit::Value& value) { model_.setRow(value); }
    kit::Value detailsData() const { return model_.row(); }
    int cardtype() const { return model_.cardType(); }

    void loadView() override;
    void viewDidLoad() override;

    // Actions.
    void payButtonPressed();
    void chooseType();
    void agreedButtonPressed();
    void preterentialDelegateButtonPressed();
    void selectDataString(const QString& string) override;
    // The return key ends the field's editing. A field the keyboard would cover is brought into
    // view by the keyboard itself (kit::Keyboard), as on every form.
    bool textFieldShouldReturn(kit::TextField& field) override;
    // The mobile field takes no more than a mobile number's digits.
    bool shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                       const QString& replacement) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollView;
    QPointer<kit::TextField> userName;
    QPointer<kit::TextField> phoneNumber;
    QPointer<kit::TextField> userIdCode;
    QPointer<kit::Label> label_singlePrice;
    QPointer<kit::Label> label_total;
    QPointer<kit::Label> preferentialTitleLabel;
    QPointer<kit::Button> btn_type;
    QPointer<kit::Button> btn_agree;
    QPointer<kit::Button> btn_rules;
    QPointer<kit::Button> btn_buyNow;

private:
    void endEditing();

    CouponsToBuyControllerModel model_;
    bool sending_ = false;
};

void buildCouponsToBuyController(CouponsToBuyController* screen);
// The certificate types to choose from, over the whole screen on the form's view.
PopTableView* buildCertificateChoice(CouponsToBuyController* screen);

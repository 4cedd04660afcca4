#pragma once

#include "Deal/Payment/PayResultPage.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// "支付结果" after an online payment: a success and a failure page for each order kind. They show
// the order (`dataDic` is the "user/order/show" reply the payment screen kept) and lead back: a
// success page to the screen the order began on, telling it that the order is paid
// ("UPDATE_PAY_STATE_NOTIFICATION": an order detail, a coupon's or flash sale's page asks again);
// a failure page to the same place, or to the payment screen to pay again. The pages differ only
// in where they return to and whether they post; when none of
// their targets is in the stack they return to the screen the order began on (see
// PayOrder::backTarget), never leaving the person without a way back.
class OnlinePayResultVC : public PayResultPage {
    Q_OBJECT

public:
    // The page of an order kind and result; null for a kind outside 1..4.
    static kit::Ref<OnlinePayResultVC> make(PayOrderKind kind, bool success);

    OnlinePayResultVC(PayOrderKind kind, bool success);

    bool isSuccess() const { return success_; }

    void loadView() override;
    void viewDidLoad() override;

    void payAgain(kit::Button* sender);

    kit::Label* label_resultMessage = nullptr;
    kit::Button* btn_payAgain = nullptr;

protected:
    std::vector<PayOrder::TargetTest> targets() const override;
    bool postsOnReturn() const override;

private:
    bool success_;
};

// The eight pages by their names.
class PreferentialOnlinePayVC final : public OnlinePayResultVC {
    Q_OBJECT
public:
    PreferentialOnlinePayVC() : OnlinePayResultVC(PayOrderKind::Coupon, true) {}
};
class PreferentialOnlinePayErrorVC final : public OnlinePayResultVC {
    Q_OBJECT
public:
    PreferentialOnlinePayErrorVC() : OnlinePayResultVC(PayOrderKind::Coupon, false) {}
};
class SecondSkillOnlinePayVC final : public OnlinePayResultVC {
    Q_OBJECT
public:
    SecondSkillOnlinePayVC() : OnlinePayResultVC(PayOrderKind::FlashSale, true) {}
};
class SecondOnlinePayErrorVC final : public OnlinePayResultVC {
    Q_OBJECT
public:
    SecondOnlinePayErrorVC() : OnlinePayResultVC(PayOrderKind::FlashSale, false) {}
};
class BayNumOnlinePayVC final : public OnlinePayResultVC {
    Q_OBJECT
public:
    BayNumOnlinePayVC() : OnlinePayResultVC(PayOrderKind::RoomNumber, true) {}
};
class BayNumOnlinePayErrorVC final : public OnlinePayResultVC {
    Q_OBJECT
public:
    BayNumOnlinePayErrorVC() : OnlinePayResultVC(PayOrderKind::RoomNumber, false) {}
};
class RoomOnlinePayVC final : public OnlinePayResultVC {
    Q_OBJECT
public:
    RoomOnlinePayVC() : OnlinePayResultVC(PayOrderKind::RoomSubscription, true) {}
};
class RoomOnlinePayErrorVC final : public OnlinePayResultVC {
    Q_OBJECT
public:
    RoomOnlinePayErrorVC() : OnlinePayResultVC(PayOrderKind::RoomSubscription, false) {}
};

#pragma once

#include "Deal/PayOrderKind.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

#include <vector>

namespace kit {
class Button;
class Label;
}  // namespace kit

// "支付结果" after an online payment: a success and a failure page for each order kind. They show
// the order (`dataDic` is the "user/order/show" reply the payment screen kept) and lead back: a
// success page to the screen the order began on, telling an order detail that the order is paid;
// a failure page to the same place, or to the payment screen to pay again. The pages differ only
// in where they return to and whether they post "UPDATE_PAY_STATE_NOTIFICATION"; when none of
// their targets is in the stack they return to the screen the order began on (see
// PayOrder::backTarget), never leaving the person without a way back.
class OnlinePayResultVC : public kit::ViewController {
    Q_OBJECT

public:
    // The page of an order kind and result; null for a kind outside 1..4.
    static kit::Ref<OnlinePayResultVC> make(PayOrderKind kind, bool success);

    OnlinePayResultVC(PayOrderKind kind, bool success);

    void setDataDic(const kit::Value& value) { dataDic_ = value; }
    const kit::Value& dataDic() const { return dataDic_; }
    PayOrderKind kind() const { return kind_; }
    bool isSuccess() const { return success_; }

    void loadView() override;
    void viewDidLoad() override;

    void leftBarBtnAction(kit::Button* sender);
    void payAgain(kit::Button* sender);

    // The stack position the back button returns to (-1: none).
    int backTargetIndex() const;

    kit::Label* label_userName = nullptr;
    kit::Label* label_userID = nullptr;
    kit::Label* label_productName = nullptr;
    kit::Label* label_buyMoney = nullptr;
    kit::Label* label_address = nullptr;
    kit::Label* label_resultMessage = nullptr;
    kit::Button* btn_payAgain = nullptr;
    kit::Button* btn_back = nullptr;

private:
    std::vector<PayOrder::TargetTest> targets() const;
    bool postsOnReturnTo(const kit::ViewController* target) const;

    PayOrderKind kind_;
    bool success_;
    kit::Value dataDic_;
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

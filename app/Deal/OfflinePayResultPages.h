#pragma once

#include "Deal/PayOrderKind.h"
#include "kit/foundation/Timer.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Label;
}  // namespace kit

// "支付结果" for an order to be paid at the sales office: the order ("user/order/show" of the
// form's reply's `data`) and a countdown of the time it is held, fixed when the page loads. Back
// returns to the screen the order began on and posts "UPDATE_PAY_STATE_NOTIFICATION". The timer
// stops when the page leaves the stack or goes.
class OfflinePayResultVC : public kit::ViewController {
    Q_OBJECT

public:
    explicit OfflinePayResultVC(PayOrderKind kind);
    ~OfflinePayResultVC() override;

    void setDataDic(const kit::Value& value) { dataDic_ = value; }
    const kit::Value& dataDic() const { return dataDic_; }
    // Before the page loads: the deadline is fixed then.
    void setLockingTime(qint64 seconds) { LockingTime_ = seconds; }
    qint64 lockingTime() const { return LockingTime_; }
    PayOrderKind kind() const { return kind_; }
    double deadline() const { return ss_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void requestOrderDetail();
    void getOrderDetailWithStatus(bool status, const kit::Value& result);
    void tuangouTime();
    void leftBarBtnAction(kit::Button* sender);
    int backTargetIndex() const;

    kit::Label* label_address = nullptr;
    kit::Label* label_userName = nullptr;
    kit::Label* label_userID = nullptr;
    kit::Label* label_productName = nullptr;
    kit::Label* label_buyMoney = nullptr;
    kit::Label* label_hh = nullptr;
    kit::Label* label_mm = nullptr;
    kit::Label* label_ss = nullptr;
    kit::Button* btn_back = nullptr;

private:
    void stopTimer();

    PayOrderKind kind_;
    kit::Value dataDic_;
    qint64 LockingTime_ = 0;
    double ss_ = 0;
    kit::Ref<kit::Timer> timer_;
};

class BayNumOfflinePayVC final : public OfflinePayResultVC {
    Q_OBJECT
public:
    BayNumOfflinePayVC() : OfflinePayResultVC(PayOrderKind::RoomNumber) {}
};
class SecondSkillOfflinePayVC final : public OfflinePayResultVC {
    Q_OBJECT
public:
    SecondSkillOfflinePayVC() : OfflinePayResultVC(PayOrderKind::FlashSale) {}
};
class RoomOfflinePayVC final : public OfflinePayResultVC {
    Q_OBJECT
public:
    RoomOfflinePayVC() : OfflinePayResultVC(PayOrderKind::RoomSubscription) {}
};

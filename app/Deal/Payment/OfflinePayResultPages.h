#pragma once

#include "Deal/Payment/PayResultPage.h"
#include "AppShell/Helpers/CountdownClock.h"

namespace kit {
class Label;
}  // namespace kit

// "支付结果" for an order to be paid at the sales office: the order ("user/order/show" of the
// form's reply's `data`) and a countdown of the time it is held, fixed when the page loads. Back
// returns to the screen the order began on and posts "UPDATE_PAY_STATE_NOTIFICATION". The timer
// stops when the page leaves the stack or goes.
class OfflinePayResultVC : public PayResultPage {
    Q_OBJECT

public:
    explicit OfflinePayResultVC(PayOrderKind kind);
    ~OfflinePayResultVC() override;

    // Before the page loads: the deadline is fixed then.
    void setLockingTime(qint64 seconds) { LockingTime_ = seconds; }
    qint64 lockingTime() const { return LockingTime_; }
    double deadline() const { return ss_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void requestOrderDetail();
    void getOrderDetailWithStatus(bool status, const kit::Value& result);
    void tuangouTime();

    kit::Label* label_hh = nullptr;
    kit::Label* label_mm = nullptr;
    kit::Label* label_ss = nullptr;

protected:
    std::vector<PayOrder::TargetTest> targets() const override;
    // Every return tells the screens below that the order changed.
    bool postsOnReturn() const override { return true; }

private:
    void stopTimer();

    qint64 LockingTime_ = 0;
    double ss_ = 0;
    CountdownClock countdown_;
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

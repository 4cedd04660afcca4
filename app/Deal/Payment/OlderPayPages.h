#pragma once

#include "AppShell/Helpers/CountdownClock.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ViewController.h"

namespace kit {
class Button;
class Label;
class View;
}  // namespace kit

// Older pages of a payment that no screen of the app opens any more; they show what they are
// handed and lead back.

// "线上支付": the order handed over in `data` (`name`, `idnumber`, `goodsName`, `totalPrice`). For a
// room-number booking (`isnumeral` set) the goods and amount captions say so and the subscription
// note goes. The back button and "去支付" both return to the screen below.
class ErronlineVC : public kit::ViewController {
    Q_OBJECT

public:
    void setData(const kit::Value& value) { data_ = value; }
    const kit::Value& data() const { return data_; }
    void setIsnumeral(const QString& value) { isnumeral_ = value; }
    const QString& isnumeral() const { return isnumeral_; }

    void loadView() override;
    void viewDidLoad() override;

    void leftBarBtnAction(kit::Button* sender);
    void toPayForTouch(kit::Button* sender);

    // Outlets (OlderPayPagesLayout.cpp).
    kit::Label* label_name = nullptr;
    kit::Label* label_idnumber = nullptr;
    kit::Label* label_goodsName = nullptr;
    kit::Label* label_totalPrice = nullptr;
    kit::Label* label_goodsCaption = nullptr;
    kit::Label* label_priceCaption = nullptr;
    kit::View* subscriptionView = nullptr;
    kit::Button* btn_pay = nullptr;

private:
    kit::Value data_;
    QString isnumeral_;
};

// "线下支付": the order handed over in `data` to be paid at the sales office, the office's address
// from `buildingDetailDic`, and a countdown to 40 minutes after the page loaded. For a room-number
// booking (`isnumeral` set) the messages say so, the subscription note goes and the order moves up
// in its place. The back button returns to the screen below; the countdown stops when the page
// leaves the stack.
class OfflineVC : public kit::ViewController {
    Q_OBJECT

public:
    static constexpr int kHoldSeconds = 40 * 60;

    ~OfflineVC() override;

    void setData(const kit::Value& value) { data_ = value; }
    const kit::Value& data() const { return data_; }
    void setIsnumeral(const QString& value) { isnumeral_ = value; }
    void setBuildingDetailDic(const kit::Value& value) { buildingDetailDic_ = value; }
    double deadline() const { return deadline_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    void tuangouTime();

    // Outlets (OlderPayPagesLayout.cpp).
    kit::Label* label_message = nullptr;
    kit::Label* label_note = nullptr;
    kit::Label* label_hh = nullptr;
    kit::Label* label_mm = nullptr;
    kit::Label* label_ss = nullptr;
    kit::View* isNumeralView = nullptr;
    kit::View* numeralview = nullptr;
    kit::Label* label_address = nullptr;
    kit::Label* label_name = nullptr;
    kit::Label* label_idnumber = nullptr;
    kit::Label* label_goodsName = nullptr;
    kit::Label* label_totalPrice = nullptr;

private:
    void stopTimer();

    kit::Value data_;
    QString isnumeral_;
    kit::Value buildingDetailDic_;
    double deadline_ = 0;
    CountdownClock countdown_;
};

// The page of a coupon paid at the sales office: it holds the order reply and shows nothing of its
// own but the bar and its way back.
class PreferentialOfflinePayVC : public kit::ViewController {
    Q_OBJECT

public:
    void setDataDic(const kit::Value& value) { dataDic_ = value; }
    const kit::Value& dataDic() const { return dataDic_; }

    void viewDidLoad() override;

private:
    kit::Value dataDic_;
};

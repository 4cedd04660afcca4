#pragma once

#include "Deal/Booking/OrderFormModel.h"
#include "kit/foundation/Value.h"

#include <QString>

// The room-number booking apart from its widgets: the project's figures, the floors and unit type
// wished for, the payment kind, when the form may be sent and what it sends.
//
// - The form starts offline, its agreement ticked, on no floor and any unit type ("不限").
// - The form is sent once at a time, and only with the agreement ticked.
// - An accepted booking goes to the payment screen when paid online, else to the offline page.
class BayNumViewControllerModel {
public:
    // The project the booking is for (`title`, `developer`, `openingtime`, `averageprive`,
    // `rownumber`'s `id` and `price`, `hid`) and its kind.
    void setHouseInfoDic(const kit::Value& value) { houseInfoDic_ = value; }
    const kit::Value& houseInfoDic() const { return houseInfoDic_; }
    void setHtype(const QString& value) { htype_ = value; }
    const QString& htype() const { return htype_; }

    // The form as it opens.
    void start();

    // The average price, "12800元/㎡", or "待定" when the project has none (nor an empty text); the
    // booking's amount, "￥5000", or "--".
    QString averagePriceText() const;
    QString amountText() const;

    // Chooses the floors of a row of OrderFormModel::BayNum::floorRows; answers its title.
    QString chooseFloor(int row);
    int minfloor() const { return minfloor_; }
    int maxfloor() const { return maxfloor_; }
    // Chooses the unit type of a row of OrderFormModel::BayNum::unitTypeRows; answers its title.
    QString chooseUnitType(int row);
    const QString& housetype() const { return housetype_; }

    // 1 online, 2 offline.
    void setIsonline(int isonline) { isonline_ = isonline; }
    int isonline() const { return isonline_; }
    bool sendsToPayment() const { return isonline_ == 1; }

    void setAgreed(bool agreed) { agreed_ = agreed; }
    bool agreed() const { return agreed_; }
    void setSending(bool sending) { sending_ = sending; }
    bool isSending() const { return sending_; }
    bool submitEnabled() const { return agreed_ && !sending_; }

    // The order's form without what the screen reads from its fields (the buyer and the two
    // amounts typed).
    OrderFormModel::BayNum::Form form() const;

private:
    kit::Value houseInfoDic_;
    QString htype_;
    int isonline_ = 2;
    int minfloor_ = 0;
    int maxfloor_ = 0;
    QString housetype_ = OrderFormModel::BayNum::unitTypeRows().first();
    bool agreed_ = true;
    bool sending_ = false;
};

#pragma once

#include "Deal/Booking/OrderFormModel.h"
#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>

// The room subscription form apart from its widgets: the room's figures, the purchase mode and
// payment kind chosen, the coupon and activity the server offers, when the form may be sent,
// what it sends and where an answer leads.
//
// - The contract total follows the purchase mode and the chosen coupon together, as the server
//   prices the order (OrderFormModel::Room::contractTotal).
// - The first usable coupon is chosen as the coupons arrive; the first current activity goes with
//   the order.
// - The mortgage's share can be chosen only for a mortgage.
// - The form is sent once at a time, and only with the agreement ticked.
// - No answer keeps the form for another try; a refusal opens the page that says why; an
//   accepted order goes to the payment screen (online) or to the room's offline page.
class ChooseRoompurchaseVCModel {
public:
    enum class Outcome { Stay, Refused, Payment, Offline };

    // What the room page hands over: the room and its project (`totalprice`, `allfund`,
    // `mortgage`, `rid`, `hid`, `htype`, the names) and the room's detail (`staging`, the areas,
    // `buypay`).
    void setPurchaseData(const kit::Value& value) { purchaseData_ = value; }
    const kit::Value& purchaseData() const { return purchaseData_; }
    void setRoomDetailData(const kit::Value& value) { roomDetailData_ = value; }
    const kit::Value& roomDetailData() const { return roomDetailData_; }

    // The form as it opens: full payment, online, the agreement ticked, no coupon or activity.
    void start();

    // The figures: the three plans' discounts ("全款8％", "--" in place of a rate not given), the
    // areas, the unit price, the total, the contract total and the deposit.
    QString allfundText() const;
    QString mortgageText() const;
    QString stagingText() const;
    QString buildAreaText() const;
    QString indoorAreaText() const;
    QString unitPriceText() const;
    QString totalPriceText() const;
    QString contractTotalText() const;
    std::optional<kit::Money> contractTotal() const;
    QString buyMoneyText() const;
    // What the payment screen names the order: the project, building, unit, floor and room.
    QString goodsName() const;

    // The purchase mode: 1 full payment, 2 mortgage, 3 instalment.
    void setBuytype(int buytype) { buytype_ = buytype; }
    int buytype() const { return buytype_; }
    bool mortgageRatioEnabled() const { return buytype_ == 2; }
    // The mortgage share of the row chosen from OrderFormModel::Room::mortgageRows; its title.
    QString chooseMortgageRatio(int row);
    const QString& mortgageRatio() const { return mortgageRatio_; }

    // 1 online, 2 at the sales office.
    void setIsonline(int isonline) { isonline_ = isonline; }
    int isonline() const { return isonline_; }

    // The usable coupons (the `data` of the coupon reply, anything else is none): the first is
    // chosen; answers its title, nothing when there is none.
    std::optional<QString> couponsArrived(const kit::Value& data);
    const kit::Value& preferentialData() const { return preferentialData_; }
    bool hasCoupons() const { return !preferentialData_.isEmpty(); }
    QStringList couponTitles() const;
    // Chooses the coupon of a row of the list; answers its title.
    QString chooseCoupon(int row);
    const QString& fid() const { return fid_; }
    // The current activities (the `data` of the activity reply, its `list`): the first goes with
    // the order; answers its title, nothing when there is none.
    std::optional<QString> activityArrived(const kit::Value& data);
    const QString& aid() const { return aid_; }

    void setAgreed(bool agreed) { agreed_ = agreed; }
    bool agreed() const { return agreed_; }
    void setSending(bool sending) { sending_ = sending; }
    bool isSending() const { return sending_; }
    bool submitEnabled() const { return agreed_ && !sending_; }

    // The order's form without the buyer's part, which the screen reads from its fields.
    OrderFormModel::Room::Form form() const;
    // Where the order's answer leads: whether the request was answered, and accepted.
    Outcome outcome(bool answered, bool accepted) const;
    // What the payment screen takes for an accepted online order: the buyer, the order's name and
    // total, and the reply's own keys over them.
    kit::Value paymentHandOff(const QString& name, const QString& idnumber, const kit::Value& reply) const;

private:
    kit::Value planRate() const;

    kit::Value purchaseData_;
    kit::Value roomDetailData_;
    int buytype_ = 1;
    int isonline_ = 1;
    QString mortgageRatio_;
    QString fid_;
    kit::Value coupon_;  // the chosen coupon, or nothing
    QString aid_;
    kit::Value preferentialData_ = kit::Value::array();
    bool agreed_ = true;
    bool sending_ = false;
};

#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The coupon purchase form without widgets: the coupon's heading and price, the chosen
// certificate type, the checks of the typed numbers and the order it sends.
//
// - The certificate type is the position in OfferText::certificateTypes() plus 1; an ID card (1)
//   until another is chosen, and a name that is none of them changes nothing.
// - The ID-card pattern holds for an ID card only: a passport or a business licence has numbers
//   of its own. The number is checked before the mobile number.
class CouponsToBuyControllerModel {
public:
    void setRow(const kit::Value& row) { row_ = row; }
    const kit::Value& row() const { return row_; }

    // "\"<privilegeinfo>\"优惠券".
    QString titleText() const;
    // "单价：<price>" and "金额：<price>": one coupon, the price as the server sent it.
    QString unitPriceText() const;
    QString totalText() const;

    int cardType() const { return cardType_; }
    // Chooses the type named `name`; answers whether it is one.
    bool chooseCardType(const QString& name);

    // The most the mobile field holds: a mainland mobile number's 11 digits.
    static constexpr qsizetype kMobileDigits = 11;
    // Whether an edit of the mobile field is kept: one that replaces `replaced` of its `length`
    // units with `inserted` more, as long as the number stays within kMobileDigits (a paste too
    // long is refused whole; a deletion always passes).
    static bool acceptsMobileEdit(qsizetype length, qsizetype replaced, qsizetype inserted)
    {
        return inserted == 0 || length - replaced + inserted <= kMobileDigits;
    }

    // Why the order may not go (empty when it may): the numbers first, then a name typed that is
    // no person's name (kit::TypedText::isPersonName). An empty name is the server's to refuse.
    QString problem(const QString& name, const QString& cardNumber, const QString& mobile) const;

    // What the order sends: the coupon, the buyer's region and the typed fields.
    struct Order {
        kit::Value couponId;
        QString region;
        QString name;
        QString mobile;
        int cardType = 1;
        QString cardNumber;
    };
    Order order(const QString& region, const QString& name, const QString& mobile, const QString& cardNumber) const;

private:
    kit::Value row_{};
    int cardType_ = 1;
};

#pragma once

#include "Deal/Offers/OfferText.h"
#include "kit/foundation/Value.h"

#include <QString>
#include <QUrl>

// The offer detail page without widgets: which detail it asks for, what each kind of offer shows,
// the flash sale's state and look, the countdowns and what the main button does.
//
// - A group purchase (1) counts down to its end, a flash sale (2) to its start; a coupon (3) has
//   no countdown.
// - A flash sale to come (state 1) shows "即将开始", off; running (2) "立即抢购", on; ended (3)
//   "秒杀结束", off. Once the start passes the page takes the state anew.
// - Flash-sale prices show in 万 to one place, "--" for no amount.
// - The main button signs up for a group purchase, opens the flash-sale order form or the coupon
//   purchase form.
class PreferentialInfoViewControllerModel {
public:
    enum Kind { GroupPurchase = 1, FlashSale = 2, Coupon = 3 };
    enum class Action { SignUp, FlashSaleForm, CouponForm };

    void setType(int type) { type_ = type; }
    int type() const { return type_; }
    void setRow(const kit::Value& row) { row_ = row; }
    const kit::Value& row() const { return row_; }
    // An accepted detail (a dictionary).
    void setDetail(const kit::Value& detail) { detail_ = detail; }
    const kit::Value& detail() const { return detail_; }

    // The offer the detail request names: a coupon's `fid`, another offer's `id`.
    kit::Value requestId() const;
    // The page's title once the detail is in.
    QString screenTitle() const;
    QUrl pictureUrl() const;
    QString content() const;
    // Only a flash sale has no share button; a flash sale's content grows to its height, as a
    // coupon's does; a group purchase's keeps its 300 points.
    bool hasShare() const { return type_ != FlashSale; }
    bool contentGrows() const { return type_ != GroupPurchase; }
    QString shareText() const;
    kit::Value shareLink() const { return detail_[QStringLiteral("shareurl")]; }

    // A flash sale.
    QString projectText() const;
    QString roomText() const;
    QString layoutText() const;
    QString salePriceText() const;
    QString oldPriceText() const;
    int flashSaleState(double now) const;
    struct FlashSaleLook {
        bool counting = false;  // the countdown to the start shows
        QString status;  // in place of the countdown
        QString button;
        bool enabled = false;
    };
    static FlashSaleLook flashSaleLook(int state);
    // The parts left to the start (empty once it has passed).
    kit::Value flashSaleParts(double now) const;

    // A group purchase.
    QString groupTitle() const;
    QString averagePriceText() const;
    QString signTimeText() const;
    QString peopleText() const;
    bool isSignedUp() const;
    // The parts left to the end (empty once it has passed).
    kit::Value groupParts(double now) const;

    // A coupon.
    QString title() const;
    QString periodText() const;
    QString leftText() const;
    QString soldText() const;
    QString couponPriceText() const;
    OfferText::CouponValue couponValue() const;

    Action action() const;
    kit::Value signUpParameters() const;
    // The rules page under the server's root.
    QString rulesPage() const;
    QString projectId() const;
    int projectType() const;

private:
    int type_{};
    kit::Value row_{};
    kit::Value detail_ = kit::Value::dictionary();
};

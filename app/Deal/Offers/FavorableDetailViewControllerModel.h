#pragma once

#include "Deal/Offers/OfferDetailScreenModel.h"
#include "Deal/Offers/OfferText.h"

// The coupon detail's figures, without widgets: the price paid for the coupon ("%1元", as the
// server sent it), its value (a share of the house price or cash), its period (the dates of its
// start and end), and the numbers left and sold.
class FavorableDetailViewControllerModel : public OfferDetailScreenModel {
public:
    FavorableDetailViewControllerModel();

    // The coupon the detail request asks for: the row's `fid`.
    kit::Value couponId() const { return row_[QStringLiteral("fid")]; }

    QString leftText() const;
    QString soldText() const;
    QString priceText() const;
    OfferText::CouponValue value() const;
    QString periodText() const;
};

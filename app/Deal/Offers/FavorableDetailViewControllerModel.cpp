/*
 * Turns the coupon's detail into the texts of the page. Each one is read from detail_ at the call
 * and nothing is stored, so after a reload the next showDetail gives the new figures.
 */
#include "Deal/Offers/FavorableDetailViewControllerModel.h"

FavorableDetailViewControllerModel::FavorableDetailViewControllerModel()
    : OfferDetailScreenModel(QStringLiteral("image"))
{
}

QString FavorableDetailViewControllerModel::leftText() const
{
    return QString::number(detail_[QStringLiteral("maxnumber")].intValue());
}

QString FavorableDetailViewControllerModel::soldText() const
{
    return QString::number(detail_[QStringLiteral("salenumber")].intValue());
}

QString FavorableDetailViewControllerModel::priceText() const
{
    return QStringLiteral("%1元").arg(OfferText::exactPrice(detail_[QStringLiteral("price")]));
}

// The type goes along with the number because it decides whether the number is a share of the
// house price or cash.
OfferText::CouponValue FavorableDetailViewControllerModel::value() const
{
    return OfferText::couponValue(detail_[QStringLiteral("valuetype")], detail_[QStringLiteral("value")]);
}

QString FavorableDetailViewControllerModel::periodText() const
{
    return QStringLiteral("%1至%2").arg(OfferText::beforeT(detail_[QStringLiteral("starttime")]),
                                        OfferText::beforeT(detail_[QStringLiteral("endtime")]));
}

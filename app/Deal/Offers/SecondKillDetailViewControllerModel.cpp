/*
 * Turns the stored detail into display text through the shared helpers and packs the buyer's input
 * into one Order. The methods here are const: they read what setRow, setDetail and the choice
 * setters stored last, so the result follows the state at the moment of the call.
 */
#include "Deal/Offers/SecondKillDetailViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "Deal/Offers/OfferText.h"

QString SecondKillDetailViewControllerModel::text(const QString& key) const
{
    return CellText::changeString(detail_[key]);
}

QString SecondKillDetailViewControllerModel::salePriceText() const
{
    return OfferText::exactPrice(detail_[QStringLiteral("newprice")]);
}

QString SecondKillDetailViewControllerModel::oldPriceText() const
{
    return OfferText::exactPrice(detail_[QStringLiteral("oldprice")]);
}

QString SecondKillDetailViewControllerModel::unitPriceText() const
{
    return OfferText::unitPrice(detail_[QStringLiteral("oldprice")], detail_[QStringLiteral("area")]);
}

SecondKillDetailViewControllerModel::Order SecondKillDetailViewControllerModel::order(const QString& region,
                                                                                      const QString& name,
                                                                                      const QString& mobile,
                                                                                      const QString& certificateNumber,
                                                                                      const QString& address) const
{
    // Filled by position, so the values must keep the order of Order's fields; two swapped strings
    // would still compile. The sale id comes from the row, not from the detail.
    return {saleId(), region, name, mobile, certificateType_, certificateNumber, sex_, address, payMode()};
}

/*
 * Holds what the purchase form knows apart from its widgets. The texts and the order's coupon are
 * read from the row given to setRow, and chooseCardType sets the type that both problem() and
 * order() then use.
 */
#include "Deal/Offers/CouponsToBuyControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "Deal/Offers/OfferText.h"

#include "kit/foundation/TypedText.h"

QString CouponsToBuyControllerModel::titleText() const
{
    return QStringLiteral("\"%1\"优惠券").arg(CellText::changeString(row_[QStringLiteral("privilegeinfo")]));
}

QString CouponsToBuyControllerModel::unitPriceText() const
{
    return QStringLiteral("单价：%1").arg(OfferText::exactPrice(row_[QStringLiteral("price")]));
}

QString CouponsToBuyControllerModel::totalText() const
{
    return QStringLiteral("金额：%1").arg(OfferText::exactPrice(row_[QStringLiteral("price")]));
}

bool CouponsToBuyControllerModel::chooseCardType(const QString& name)
{
    // The third name has index 2 and becomes type 3. An unknown name gives -1 and leaves the
    // earlier choice in place.
    const int index = static_cast<int>(OfferText::certificateTypes().indexOf(name));
    if (index < 0)
        return false;
    cardType_ = index + 1;
    return true;
}

QString CouponsToBuyControllerModel::problem(const QString& name, const QString& cardNumber,
                                             const QString& mobile) const
{
    if (!OfferText::validCertificate(cardType_, cardNumber))
        return cardType_ == 1 ? QStringLiteral("身份证格式错误") : QStringLiteral("证件号码格式错误");
    if (!OfferText::validMobile(mobile))
        return QStringLiteral("电话号码格式错误");
    // The name is trimmed for this check alone: order() sends it as typed. A name of blanks counts
    // as empty and passes.
    if (const QString typed = name.trimmed(); !typed.isEmpty() && !kit::TypedText::isPersonName(typed))
        return kit::TypedText::notAPersonName();
    return {};
}

CouponsToBuyControllerModel::Order CouponsToBuyControllerModel::order(const QString& region, const QString& name,
                                                                      const QString& mobile,
                                                                      const QString& cardNumber) const
{
    // The values fill Order by position. Four of its fields are QStrings, so swapping two of them
    // would still compile and send the wrong data.
    return {row_[QStringLiteral("fid")], region, name, mobile, cardType_, cardNumber};
}

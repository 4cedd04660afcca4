/*
 * Keeps the choices and received data of one room order and derives the texts, the amounts and the
 * request's form from them. The arithmetic is left to OrderFormModel; this class feeds it the
 * current purchase mode, coupon and room data. Totals are not stored but worked out at each call,
 * so the screen has to ask again after a choice changes. Once the order is answered, outcome()
 * names the next step and paymentHandOff() gathers what the payment screen gets.
 */
#include "Deal/Booking/ChooseRoompurchaseVCModel.h"

#include "kit/foundation/Device.h"
#include "kit/foundation/Format.h"

using kit::Value;

namespace {

// A project without a rate shows a placeholder in its place.
QString rateText(const QString& format, const Value& rate)
{
    // A missing rate and one with an empty description end alike: 95 reads "全款95％", nothing reads
    // "全款--％".
    const QString text = rate.isNothing() ? QString() : rate.description();
    return kit::stringWithFormat(format, {text.isEmpty() ? QStringLiteral("--") : text});
}

}  // namespace

void ChooseRoompurchaseVCModel::start()
{
    buytype_ = 1;
    isonline_ = 1;
    agreed_ = true;
}

QString ChooseRoompurchaseVCModel::allfundText() const
{
    return rateText(QStringLiteral("全款%@％"), purchaseData_[QStringLiteral("allfund")]);
}

QString ChooseRoompurchaseVCModel::mortgageText() const
{
    return rateText(QStringLiteral("按揭%@％"), purchaseData_[QStringLiteral("mortgage")]);
}

QString ChooseRoompurchaseVCModel::stagingText() const
{
    // The instalment rate comes from the room detail, while the other two come from the purchase
    // data.
    return rateText(QStringLiteral("分期%@％"), roomDetailData_[QStringLiteral("staging")]);
}

QString ChooseRoompurchaseVCModel::buildAreaText() const
{
    return OrderFormModel::Room::areaText(roomDetailData_[QStringLiteral("buildarea")]);
}

QString ChooseRoompurchaseVCModel::indoorAreaText() const
{
    return OrderFormModel::Room::areaText(roomDetailData_[QStringLiteral("indoorarea")]);
}

QString ChooseRoompurchaseVCModel::unitPriceText() const
{
    return OrderFormModel::Room::unitPriceText(purchaseData_[QStringLiteral("totalprice")],
                                               purchaseData_[QStringLiteral("buildarea")]);
}

QString ChooseRoompurchaseVCModel::totalPriceText() const
{
    return OrderFormModel::Room::totalPriceText(purchaseData_[QStringLiteral("totalprice")]);
}

Value ChooseRoompurchaseVCModel::planRate() const
{
    return OrderFormModel::Room::planRate(buytype_, purchaseData_, roomDetailData_);
}

QString ChooseRoompurchaseVCModel::contractTotalText() const
{
    return OrderFormModel::Room::contractTotalText(purchaseData_[QStringLiteral("totalprice")], planRate(), coupon_);
}

std::optional<kit::Money> ChooseRoompurchaseVCModel::contractTotal() const
{
    // Takes the same three inputs as contractTotalText; change both together, or the amount shown
    // and the amount reported will differ.
    return OrderFormModel::Room::contractTotal(purchaseData_[QStringLiteral("totalprice")], planRate(), coupon_);
}

QString ChooseRoompurchaseVCModel::buyMoneyText() const
{
    return OrderFormModel::amountText(roomDetailData_[QStringLiteral("buypay")]);
}

QString ChooseRoompurchaseVCModel::goodsName() const
{
    QString name;
    // The order of the keys is the order in the name, joined without separators: "A", "1", "2",
    // "3", "301" give "A123301".
    for (const char* key : {"HouseName", "BuildingName", "UnitName", "FloorName", "RoomNumber"})
        name += purchaseData_[QString::fromLatin1(key)].toString();
    return name;
}

QString ChooseRoompurchaseVCModel::chooseMortgageRatio(int row)
{
    mortgageRatio_ = OrderFormModel::Room::mortgageRows.value(row);
    return mortgageRatio_;
}

std::optional<QString> ChooseRoompurchaseVCModel::couponsArrived(const Value& data)
{
    // Anything but a list is kept as an empty one, so couponTitles and later lookups have an array
    // to work on.
    preferentialData_ = data.isArray() ? data : Value::array();
    if (preferentialData_.isEmpty())
        return std::nullopt;
    // The first coupon counts as chosen without a tap, so the caller has to show both its title
    // and the new total.
    return chooseCoupon(0);
}

QStringList ChooseRoompurchaseVCModel::couponTitles() const
{
    QStringList titles;
    for (const Value& coupon : preferentialData_.elements())
        titles << coupon[QStringLiteral("title")].toString();
    return titles;
}

QString ChooseRoompurchaseVCModel::chooseCoupon(int row)
{
    const Value coupon = preferentialData_.at(row);
    // A row without a dictionary leaves the earlier choice in place.
    if (!coupon.isDictionary())
        return QString();
    // fid_ goes into the order and coupon_ into the total, so they have to change together.
    fid_ = coupon[QStringLiteral("id")].description();
    coupon_ = coupon;
    return coupon[QStringLiteral("title")].toString();
}

std::optional<QString> ChooseRoompurchaseVCModel::activityArrived(const Value& data)
{
    const Value list = data[QStringLiteral("list")];
    if (list.count() <= 0)
        return std::nullopt;
    // Only the first activity of the list is used, for the order's identifier and for the title.
    aid_ = list.at(0)[QStringLiteral("id")].description();
    return list.at(0)[QStringLiteral("title")].toString();
}

OrderFormModel::Room::Form ChooseRoompurchaseVCModel::form() const
{
    OrderFormModel::Room::Form f;
    f.buytype = buytype_;
    f.isonline = isonline_;
    f.mortgageRatio = mortgageRatio_;
    f.fid = fid_;
    f.aid = aid_;
    f.equipment = kit::Device::model();
    f.purchaseData = purchaseData_;
    return f;
}

ChooseRoompurchaseVCModel::Outcome ChooseRoompurchaseVCModel::outcome(bool answered, bool accepted) const
{
    // Tested first, because a request without an answer is not accepted either and would otherwise
    // count as refused.
    if (!answered)
        return Outcome::Stay;
    if (!accepted)
        return Outcome::Refused;
    return isonline_ == 1 ? Outcome::Payment : Outcome::Offline;
}

Value ChooseRoompurchaseVCModel::paymentHandOff(const QString& name, const QString& idnumber, const Value& reply) const
{
    Value hand = Value::dictionary({{QStringLiteral("name"), name},
                                    {QStringLiteral("idnumber"), idnumber},
                                    {QStringLiteral("goodsName"), goodsName()},
                                    {QStringLiteral("totalPrice"), totalPriceText()},
                                    {QStringLiteral("issubscribe"), QStringLiteral("1")}});
    // The reply's entries are set last, so they win over the values above: a "totalPrice" in the
    // reply replaces the text made here.
    for (const auto& [key, value] : reply.entries())
        hand.set(key, value);
    return hand;
}

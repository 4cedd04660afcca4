/*
 * Turns the stored order detail into the texts and choices the page shows. The getters compute
 * their result anew from the detail or the list's row and keep nothing, so they follow the latest
 * setDetail at once.
 */
#include "Deal/Payment/OrderDetailViewControllerModel.h"

#include "kit/foundation/Format.h"
#include "kit/foundation/Money.h"

using kit::Value;

QString OrderDetailViewControllerModel::unitPriceText(const Value& price)
{
    const auto money = kit::Money::fromValue(price);
    // An amount of 1200 gives "¥1200.00"; a value that is no amount gives "¥--".
    return QStringLiteral("¥") + (money ? money->fixed(2) : QStringLiteral("--"));
}

QString OrderDetailViewControllerModel::totalPriceText(const Value& total)
{
    return unitPriceText(total);
}

QString OrderDetailViewControllerModel::buildingName() const
{
    const Value hname = detail_[QStringLiteral("hname")];
    // Unlike the goods name, a null here becomes an empty text, which clears the row.
    return hname.isNull() ? QString() : hname.toString();
}

std::optional<QString> OrderDetailViewControllerModel::goodsName() const
{
    const Value name = detail_[QStringLiteral("name")];
    if (name.isNull())
        return std::nullopt;
    return name.toString();
}

QString OrderDetailViewControllerModel::countText() const
{
    return kit::stringWithFormat(QStringLiteral("%d"), {detail_[QStringLiteral("count")].intValue()});
}

std::optional<QString> OrderDetailViewControllerModel::payTime() const
{
    const Value time = detail_[QStringLiteral("paytime")];
    if (time.isNull())
        return std::nullopt;
    // "2025-12-06T10:00:00" becomes "2025-12-06 10:00:00".
    return time.toString().replace(u'T', u' ');
}

QString OrderDetailViewControllerModel::payWay() const
{
    // Reads the detail's `paytype`, while showsPayBlock reads the one in the list's row.
    switch (detail_[QStringLiteral("paytype")].intValue()) {
    case 1: return QStringLiteral("在线支付");
    case 2: return QStringLiteral("线下支付");
    default: return QString();
    }
}

QString OrderDetailViewControllerModel::stateText() const
{
    return PayOrder::orderState(detail_[QStringLiteral("state")]).text;
}

bool OrderDetailViewControllerModel::showsPayButton() const
{
    return detail_[QStringLiteral("state")].intValue() == 1;
}

bool OrderDetailViewControllerModel::showsPayBlock() const
{
    // Any value but 2 keeps the block.
    return orderInfo_[QStringLiteral("paytype")].intValue() != 2;
}

OrderDetailViewControllerModel::MoneyCaptions OrderDetailViewControllerModel::moneyCaptions() const
{
    // Only the first caption depends on the kind; the total is called the same for all orders.
    if (payKind() == PayOrderKind::RoomSubscription)
        return {QStringLiteral("定金"), QStringLiteral("合计")};
    return {QStringLiteral("单价"), QStringLiteral("合计")};
}

PayOrderKind OrderDetailViewControllerModel::payKind() const
{
    return PayOrder::kindOfOrderType(detail_[QStringLiteral("type")]);
}

Value OrderDetailViewControllerModel::payOrder() const
{
    // A row whose `orderid` is 57 gives {data: 57}; the detail is not needed for it.
    return Value::dictionary({{QStringLiteral("data"), orderInfo_[QStringLiteral("orderid")]}});
}

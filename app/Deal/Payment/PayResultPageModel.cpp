/*
 * Works out the texts and return targets of the pay result pages from an order's reply, the order
 * kind and the outcome. The functions share no state and touch no widgets; only wrappedAddress
 * measures text, with the font and width it is given. The order's block can be read from two
 * replies with different keys, and both readers format card number and amount alike.
 */
#include "Deal/Payment/PayResultPageModel.h"

#include "kit/foundation/Format.h"
#include "kit/ui/TextMeasurer.h"

using kit::Value;

namespace PayResultPageModel {

namespace {

// Uses description rather than a string read, so a card number sent as a number still gives text;
// a missing one gives an empty string instead of a printed null.
QString cardText(const Value& card)
{
    return card.isNothing() ? QString() : card.description();
}

}  // namespace

OrderBlock orderOf(const Value& order, const QString& goodsKey)
{
    return {
        .buyer = order[QStringLiteral("username")].toString(),
        .cardNumber = cardText(order[QStringLiteral("cardnumber")]),
        .goods = order[goodsKey].toString(),
        .amount = PayOrder::paidAmount(order[QStringLiteral("price")]),
        .address =
            kit::stringWithFormat(QStringLiteral("售楼处地址：%@"), {order[QStringLiteral("saleaddress")].toString()}),
    };
}

OrderBlock handedOrder(const Value& data)
{
    return {
        .buyer = data[QStringLiteral("name")].toString(),
        .cardNumber = cardText(data[QStringLiteral("idnumber")]),
        .goods = data[QStringLiteral("goodsName")].toString(),
        .amount = PayOrder::paidAmount(data[QStringLiteral("totalPrice")]),
        .address = QString(),
    };
}

// A note qualifies when it closes the address in full-width brackets, is at most 10 characters
// long and has text before it: "（售楼部）" counts 5. Anything else returns unchanged.
QString wrappedAddress(const QString& address, const QFont& font, double width)
{
    constexpr qsizetype kLongestNote = 10;  // brackets included
    const qsizetype open = address.lastIndexOf(u'（');
    if (open <= 0 || !address.endsWith(u'）') || address.size() - open > kLongestNote)
        return address;
    const QString head = address.left(open);
    const auto height = [&](const QString& text) {
        return kit::TextMeasurer::boundingSize(text, font, width).height();
    };
    // Equal heights mean the note adds no line. If the head takes one line and the whole address
    // two, the note would wrap, so it is moved to its own line.
    if (height(address) <= height(head))
        return address;  // the note fits after the rest
    return head + u'\n' + address.mid(open);
}

// The lists feed PayOrder::backTarget, so an empty one, as for None, leads back to the screen the
// order began on. A failed subscription may also return to the offer, a paid one only to the room.
std::vector<ReturnTo> onlineTargets(PayOrderKind kind, bool success)
{
    switch (kind) {
    case PayOrderKind::Coupon: return {ReturnTo::OfferInfo, ReturnTo::OrderDetail, ReturnTo::OfferDetail};
    case PayOrderKind::FlashSale: return {ReturnTo::OfferInfo, ReturnTo::OrderDetail};
    case PayOrderKind::RoomNumber: return {ReturnTo::ProjectPage, ReturnTo::OrderDetail};
    case PayOrderKind::RoomSubscription:
        if (success)
            return {ReturnTo::RoomPage};
        return {ReturnTo::OfferInfo, ReturnTo::RoomPage};
    case PayOrderKind::None: break;
    }
    return {};
}

bool onlineTells(bool success)
{
    return success;
}

// Coupon and None have no targets here and take backTarget's fallback.
std::vector<ReturnTo> offlineTargets(PayOrderKind kind)
{
    switch (kind) {
    case PayOrderKind::RoomNumber: return {ReturnTo::ProjectPage};
    case PayOrderKind::FlashSale: return {ReturnTo::OfferInfo};
    case PayOrderKind::RoomSubscription: return {ReturnTo::RoomPage};
    default: return {};
    }
}

QString offlineGoodsKey(PayOrderKind kind)
{
    return kind == PayOrderKind::RoomNumber ? QStringLiteral("hname") : QStringLiteral("name");
}

OnlineTexts onlineTexts(bool success)
{
    if (success)
        return {QStringLiteral("success.png"), QStringLiteral("支付成功"),
                QStringLiteral("请凭订单到售楼处办理后续手续"), false};
    return {QStringLiteral("error.png"), QStringLiteral("支付失败"), QStringLiteral("订单尚未支付，可重新支付"), true};
}

// Only emptiness is tested: any text, even "0", counts as a queue number. For an empty one the
// captions stay unset and the subscription note stays on.
OlderOnlineTexts olderOnlineTexts(const QString& isnumeral)
{
    if (isnumeral.isEmpty())
        return {};
    return {QStringLiteral("排 号  商 品"), QStringLiteral("排 号  金 额"), false};
}

std::optional<OlderOfflineTexts> olderOfflineTexts(const QString& isnumeral)
{
    if (isnumeral.isEmpty())
        return std::nullopt;
    return OlderOfflineTexts{QStringLiteral("您的排号提交成功"), QStringLiteral("如未在该时间付款，订单将自动失效")};
}

// Reads `address`, not the `saleaddress` of orderOf, and its caption ends in a half-width colon
// where orderOf's has a full-width one.
QString olderOfflineAddress(const Value& buildingDetailDic)
{
    return kit::stringWithFormat(QStringLiteral("售楼处地址:%@"),
                                 {buildingDetailDic[QStringLiteral("address")].toString()});
}

}  // namespace PayResultPageModel

#pragma once

#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Value.h"

#include <QFont>
#include <QString>

#include <optional>
#include <vector>

// What the pay result pages show and where they lead, per order kind, without widgets.
//
// - The order's block: buyer, certificate number (none for a missing one), goods and the amount
//   as sent, to the cent; the sales office's address where the page has it.
// - The way back: the screens a page returns to, in the order they are looked for in the stack
//   (PayOrder::backTarget takes the lowest one there), and whether the return tells the screens
//   that show a payment state ("UPDATE_PAY_STATE_NOTIFICATION"). An online success tells every
//   target (the flash sale's page too: it shows the sale sold); a failure tells none; an offline
//   page tells always.
namespace PayResultPageModel {

struct OrderBlock {
    QString buyer;
    QString cardNumber;
    QString goods;
    QString amount;
    QString address;
};
// An order of "user/order/show"; `goodsKey` names its goods.
OrderBlock orderOf(const kit::Value& order, const QString& goodsKey);
// The order the older pages were handed (`name`, `idnumber`, `goodsName`, `totalPrice`).
OrderBlock handedOrder(const kit::Value& data);

// The address line as shown `width` points wide in `font`: a short bracketed note that closes it
// ("（售楼部）") is never split by a wrap; where it does not fit whole after the rest, it starts
// a line of its own.
QString wrappedAddress(const QString& address, const QFont& font, double width);

// The screens a result page returns to.
enum class ReturnTo { OfferInfo, OrderDetail, OfferDetail, ProjectPage, RoomPage };
std::vector<ReturnTo> onlineTargets(PayOrderKind kind, bool success);
// Whether an online page's return tells its target: a success changes what every target shows
// (a flash sale's page then shows the sale sold), a failure nothing.
bool onlineTells(bool success);
std::vector<ReturnTo> offlineTargets(PayOrderKind kind);
// The key of an offline order's goods: a queue number's project, another order's name.
QString offlineGoodsKey(PayOrderKind kind);

// The online page's banner and buttons.
struct OnlineTexts {
    QString mark;  // the picture in the banner
    QString message;
    QString note;
    bool paysAgain = false;  // "重新支付" above "返回", or "完成" alone
};
OnlineTexts onlineTexts(bool success);

// The older online page's captions: a queue number ("isnumeral" set) names its goods and amount so
// and has no subscription note.
struct OlderOnlineTexts {
    std::optional<QString> goodsCaption;
    std::optional<QString> priceCaption;
    bool showsSubscriptionNote = true;
};
OlderOnlineTexts olderOnlineTexts(const QString& isnumeral);
// The older offline page's messages for a queue number; nothing keeps the page's own.
struct OlderOfflineTexts {
    QString message;
    QString note;
};
std::optional<OlderOfflineTexts> olderOfflineTexts(const QString& isnumeral);
// The older offline page's address line of `buildingDetailDic`.
QString olderOfflineAddress(const kit::Value& buildingDetailDic);

}  // namespace PayResultPageModel

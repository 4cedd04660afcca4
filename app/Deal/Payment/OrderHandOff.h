#pragma once

#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Value.h"

#include <memory>

class OfflinePayResultVC;
namespace kit {
class NavigationController;
}  // namespace kit

// Where an order form goes once the server accepted its order: an online order on to the payment
// screen, an offline one on to its offline result page. Either tells the screens that show offers
// that one was taken (OfferTaken.h).
namespace OrderHandOff {

// Pushes the payment screen for an order of `kind`, showing and paying `payData`.
void pushPayment(kit::NavigationController& navigation, PayOrderKind kind, const kit::Value& payData);
// Pushes `page` with the order's reply; the reply's "message" is the seconds the order is held.
void pushOfflineResult(kit::NavigationController& navigation, const std::shared_ptr<OfflinePayResultVC>& page,
                       const kit::Value& result);

}  // namespace OrderHandOff

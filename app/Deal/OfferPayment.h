#pragma once

#include "kit/foundation/Value.h"

namespace kit {
class ViewController;
}

// Hands an order the server accepted to the online payment screen: `reply` is the order reply
// whole (its `data` the order id, its `message` the seconds the order is held), `kind` the
// PayOrderKind (1 coupon, 2 flash sale).
void openOfferPayment(kit::ViewController* form, const kit::Value& reply, int kind);

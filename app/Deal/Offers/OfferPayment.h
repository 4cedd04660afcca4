#pragma once

#include "kit/foundation/Value.h"

namespace kit {
class ViewController;
}

// Hands an order the server accepted to where it is paid: `reply` is the order reply whole (its
// `data` the order id, its `message` the seconds the order is held), `kind` the PayOrderKind
// (1 coupon, 2 flash sale). Online, the payment screen; a flash sale paid offline, its offline
// result page with the lock time.
void openOfferPayment(kit::ViewController* form, const kit::Value& reply, int kind, bool offline = false);

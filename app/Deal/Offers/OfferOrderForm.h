#pragma once

#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"

#include <QString>

#include <functional>

namespace kit {
class Button;
class ViewController;
}  // namespace kit

// What the two offer order forms (the coupon's and the flash sale's) do alike: send the order one
// at a time and hand its answer on, tick their rules, open the rules page.
namespace OfferOrderForm {

using OrderClient = QVHttpClientWith<QVHttpClientOrderEndpoints>;

// Sends `form`'s order through `post`, unless its last one is still on its way (`sending`, the
// form's own flag, holds until the reply), with "订单生成中..." over the form until the answer. No
// answer says "绑定失败", a refused order the server's message; an accepted one goes on to its
// payment (openOfferPayment with `kind`, offline when `offline`, read as the answer comes, says so).
void placeOrder(kit::ViewController* form, bool& sending, QVHttpClientDlegate::Callback callback,
                const std::function<void(OrderClient&)>& post, int kind, const std::function<bool()>& offline = {});

// Flips the rules tick; the order button works exactly while it is ticked.
void toggleAgreement(kit::Button* tick, kit::Button* order);

// Pushes the server's rules page `page` ("app/html/...") over `form`.
void openRules(kit::ViewController* form, const QString& page);

}  // namespace OfferOrderForm

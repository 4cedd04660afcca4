/*
 * Carries out what the offer order forms share: sending an order, tying the order button to the
 * rules tick, and opening the rules page. placeOrder hands the caller's `post` a fresh client, and
 * the reply either ends in a message or leads on to payment.
 */
#include "Deal/Offers/OfferOrderForm.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Offers/OfferPayment.h"
#include "Deal/TheRulesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/Button.h"
#include "kit/ui/NavigationController.h"

using kit::Value;

namespace OfferOrderForm {

void placeOrder(kit::ViewController* form, bool& sending, QVHttpClientDlegate::Callback callback,
                const std::function<void(OrderClient&)>& post, int kind, const std::function<bool()>& offline)
{
    if (sending)
        return;
    sending = true;
    auto client = OrderClient::make();
    // The block runs only while the form lives, so its flag is still there.
    const auto delegate =
        QVReplyBlock::make(callback, form, [form, &sending, kind, offline](bool status, const Value& result) {
            // Cleared before the reply is checked, so a failed or refused order can be sent again
            // from the same form.
            sending = false;
            const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("绑定失败")});
            if (!reply)
                return;
            openOfferPayment(form, reply.reply(), kind, offline && offline());
        });
    // Set before `post` runs, so the request starts with its reply handler in place.
    client->setDelegate(delegate);
    post(*client);
    AppStyle::Hud::progress(QStringLiteral("订单生成中..."));
}

void toggleAgreement(kit::Button* tick, kit::Button* order)
{
    tick->setSelected(!tick->isSelected());
    // Reads the tick after the flip above; the other order would leave the button one tap behind.
    order->setEnabled(tick->isSelected());
}

void openRules(kit::ViewController* form, const QString& page)
{
    auto rules = std::make_shared<TheRulesViewController>();
    rules->setUrl(ApiServerRoot() + page);
    form->navigationController()->pushViewController(rules, true);
}

}  // namespace OfferOrderForm

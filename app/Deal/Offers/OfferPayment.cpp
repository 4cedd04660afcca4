/*
 * Chooses the page an accepted order goes to and pushes it on the form's navigation stack.
 */
#include "Deal/Offers/OfferPayment.h"

#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OrderHandOff.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"

void openOfferPayment(kit::ViewController* form, const kit::Value& reply, int kind, bool offline)
{
    // A null form, or one outside a navigation stack, ends here with nothing pushed.
    kit::NavigationController* navigation = form ? form->navigationController() : nullptr;
    if (!navigation)
        return;
    if (offline)
        OrderHandOff::pushOfflineResult(*navigation, std::make_shared<SecondSkillOfflinePayVC>(), reply);
    else
        OrderHandOff::pushPayment(*navigation, static_cast<PayOrderKind>(kind), reply);
}

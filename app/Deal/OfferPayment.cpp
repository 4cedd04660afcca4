/*
 * Takes an accepted order on to a payment page, pushed on the navigation stack of the form that
 * placed it. The offline branch returns early, so one call pushes at most one page.
 */
#include "Deal/OfferPayment.h"

#include "Deal/FavorablePayViewController.h"
#include "Deal/OfflinePayResultPages.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ViewController.h"

void openOfferPayment(kit::ViewController* form, const kit::Value& reply, int kind, bool offline)
{
    // A null form, or one without a navigation controller, makes the call do nothing.
    kit::NavigationController* navigation = form ? form->navigationController() : nullptr;
    if (!navigation)
        return;
    if (offline) {
        auto page = std::make_shared<SecondSkillOfflinePayVC>();
        page->setDataDic(reply);
        page->setLockingTime(reply[QStringLiteral("message")].intValue());
        navigation->pushViewController(page, true);
        return;
    }
    auto pay = std::make_shared<FavorablePayViewController>();
    pay->setDataDic(reply);
    pay->setFlag(kind);
    navigation->pushViewController(pay, true);
}

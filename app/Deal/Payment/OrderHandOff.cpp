#include "Deal/Payment/OrderHandOff.h"

#include "AppShell/Shell/OfferTaken.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "kit/ui/NavigationController.h"

namespace OrderHandOff {

void pushPayment(kit::NavigationController& navigation, PayOrderKind kind, const kit::Value& payData)
{
    // Accepting the order, the server has taken what it orders: the lists under the form ask again.
    OfferTaken::tell();
    auto pay = std::make_shared<FavorablePayViewController>();
    pay->setDataDic(payData);
    pay->setFlag(static_cast<qint64>(kind));
    navigation.pushViewController(pay, true);
}

void pushOfflineResult(kit::NavigationController& navigation, const std::shared_ptr<OfflinePayResultVC>& page,
                       const kit::Value& result)
{
    OfferTaken::tell();
    page->setDataDic(result);
    page->setLockingTime(result[QStringLiteral("message")].integerValue());
    navigation.pushViewController(page, true);
}

}  // namespace OrderHandOff

#include "Deal/Payment/OrderHandOff.h"

#include "Deal/Payment/FavorablePayViewController.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "kit/ui/NavigationController.h"

namespace OrderHandOff {

void pushPayment(kit::NavigationController& navigation, PayOrderKind kind, const kit::Value& payData)
{
    auto pay = std::make_shared<FavorablePayViewController>();
    pay->setDataDic(payData);
    pay->setFlag(static_cast<qint64>(kind));
    navigation.pushViewController(pay, true);
}

void pushOfflineResult(kit::NavigationController& navigation, const std::shared_ptr<OfflinePayResultVC>& page,
                       const kit::Value& result)
{
    page->setDataDic(result);
    page->setLockingTime(result[QStringLiteral("message")].integerValue());
    navigation.pushViewController(page, true);
}

}  // namespace OrderHandOff

#include "Deal/Payment/PayResultPage.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Shell/QVNotifications.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

PayResultPage::PayResultPage(PayOrderKind kind) : kind_(kind) {}

void PayResultPage::dressResultPage()
{
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("支付结果"), bar);
    kit::onTap(btn_back, this, &PayResultPage::leftBarBtnAction);
}

void PayResultPage::showOrder(const Value& order, const QString& goodsKey)
{
    if (label_address)
        label_address->setText(
            kit::stringWithFormat(QStringLiteral("售楼处地址：%@"), {order[QStringLiteral("saleaddress")].toString()}));
    label_userName->setText(order[QStringLiteral("username")].toString());
    label_userID->setText(order[QStringLiteral("cardnumber")].isNothing()
                              ? QString()
                              : order[QStringLiteral("cardnumber")].description());
    label_productName->setText(order[goodsKey].toString());
    label_buyMoney->setText(PayOrder::paidAmount(order[QStringLiteral("price")]));
}

int PayResultPage::backTargetIndex() const
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return -1;
    std::vector<const kit::ViewController*> stack;
    for (const auto& screen : navigation->viewControllers())
        stack.push_back(screen.get());
    return PayOrder::backTarget(stack, targets());
}

void PayResultPage::leftBarBtnAction(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    const int index = backTargetIndex();
    if (!navigation || index < 0)
        return;
    kit::ViewController* target = navigation->viewControllers()[static_cast<size_t>(index)].get();
    if (postsOnReturnTo(target))
        kit::NotificationCenter::defaultCenter().post(QVNotification::UPDATE_PAY_STATE_NOTIFICATION);
    navigation->popToViewController(target, true);
}

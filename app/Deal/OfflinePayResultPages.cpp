/*
 * Shows an order to be paid at the sales office and counts down the time it is held. Loading the
 * view asks for the order and fixes the deadline, so the reply data and the locking time must be
 * set before that. The reply fills the labels whenever it arrives, while a repeating timer
 * rewrites the countdown on its own. The back action looks for a screen in the navigation stack by
 * order kind, posts the pay state notification and pops to that screen.
 */
#include "Deal/OfflinePayResultPages.h"

#include "AppShell/AppStyle.h"
#include "AppShell/QVNotifications.h"
#include "Deal/PreferentialInfoViewController.h"
#include "House/ProjectPage/HouseDetailViewController.h"
#include "House/ProjectRooms/HousingDetailsVC.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/Tap.h"

using kit::Value;

namespace {

// A type test handed to PayOrder::backTarget. It also accepts subclasses of T and answers false
// for a null screen.
template <class T>
bool offlineTargetIs(const kit::ViewController* screen)
{
    return dynamic_cast<const T*>(screen) != nullptr;
}

}  // namespace

void buildOfflinePayResultVC(OfflinePayResultVC* page);

OfflinePayResultVC::OfflinePayResultVC(PayOrderKind kind) : kind_(kind) {}

OfflinePayResultVC::~OfflinePayResultVC()
{
    // Covers a page destroyed while its timer still runs. A second stop does no harm, because
    // stopTimer tests timer_ and clears it.
    stopTimer();
}

void OfflinePayResultVC::loadView()
{
    buildOfflinePayResultVC(this);
}

void OfflinePayResultVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("支付结果"), bar);
    kit::onTap(btn_back, this, &OfflinePayResultVC::leftBarBtnAction);
    requestOrderDetail();
    // The deadline is a point in time, not a counter: loaded at 1000 with a lock of 900 it stays
    // 1900, and a late tick still shows the right remainder.
    ss_ = PayOrder::nowInWholeSeconds() + static_cast<double>(LockingTime_);
    timer_ = kit::Timer::scheduled(1.0, true, kit::guarded(this, [this](kit::Timer&) { tuangouTime(); }));
}

void OfflinePayResultVC::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    // A page covered by another pushed screen still has its navigation controller and goes on
    // counting; a page taken off the stack has none, and its timer ends here.
    if (!navigationController())
        stopTimer();
}

void OfflinePayResultVC::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void OfflinePayResultVC::requestOrderDetail()
{
    kit::StatusHUD::showWithStatus(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getOrderDetailWithStatus, this,
                           [this](bool status, const Value& result) { getOrderDetailWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postOrderDetaileWithData(dataDic_[QStringLiteral("data")]);
}

void OfflinePayResultVC::getOrderDetailWithStatus(bool status, const Value& result)
{
    kit::StatusHUD::dismiss();
    // A failed status or a false result leaves the labels untouched. The countdown runs on, since
    // it needs nothing from this reply.
    if (!status || !result[QStringLiteral("result")].boolValue())
        return;
    const Value data = result[QStringLiteral("data")];
    label_address->setText(
        kit::stringWithFormat(QStringLiteral("售楼处地址：%@"), {data[QStringLiteral("saleaddress")].toString()}));
    label_userName->setText(data[QStringLiteral("username")].toString());
    label_userID->setText(
        data[QStringLiteral("cardnumber")].isNothing() ? QString() : data[QStringLiteral("cardnumber")].description());
    const QString goods = kind_ == PayOrderKind::RoomNumber ? QStringLiteral("hname") : QStringLiteral("name");
    label_productName->setText(data[goods].toString());
    label_buyMoney->setText(PayOrder::wholePrice(data[QStringLiteral("price")]));
}

void OfflinePayResultVC::tuangouTime()
{
    const PayOrder::Countdown left = PayOrder::countdown(ss_, PayOrder::nowInWholeSeconds());
    label_hh->setText(left.hh);
    label_mm->setText(left.mm);
    label_ss->setText(left.ss);
}

// The result is a position in viewControllers() as the stack stands now, so it must be used before
// the stack changes; -1 means there is no navigation controller or no target.
int OfflinePayResultVC::backTargetIndex() const
{
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return -1;
    // Copied one for one in stack order, so that a position in this list is also valid in
    // viewControllers(), where leftBarBtnAction uses it.
    std::vector<const kit::ViewController*> stack;
    for (const auto& screen : navigation->viewControllers())
        stack.push_back(screen.get());
    switch (kind_) {
    case PayOrderKind::RoomNumber: return PayOrder::backTarget(stack, {offlineTargetIs<HouseDetailViewController>});
    case PayOrderKind::FlashSale: return PayOrder::backTarget(stack, {offlineTargetIs<PreferentialInfoViewController>});
    case PayOrderKind::RoomSubscription: return PayOrder::backTarget(stack, {offlineTargetIs<HousingDetailsVC>});
    default: return PayOrder::backTarget(stack, {});
    }
}

void OfflinePayResultVC::leftBarBtnAction(kit::Button*)
{
    kit::NavigationController* navigation = navigationController();
    const int index = backTargetIndex();
    if (!navigation || index < 0)
        return;
    // Posted for each order kind, and before the pop, while this page is still in the stack.
    kit::NotificationCenter::defaultCenter().post(QVNotification::UPDATE_PAY_STATE_NOTIFICATION);
    navigation->popToViewController(navigation->viewControllers()[static_cast<size_t>(index)].get(), true);
}

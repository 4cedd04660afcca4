/*
 * Shows an order awaiting offline payment with the time left to pay. Loading the page requests the
 * order, fixes the deadline and starts the clock, whose ticks rewrite the three time labels. The
 * order kind given to the constructor picks both the goods key and the screens to return to.
 */
#include "Deal/Payment/OfflinePayResultPages.h"

#include "AppShell/Style/Hud.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/Label.h"

using kit::Value;

void buildOfflinePayResultVC(OfflinePayResultVC* page);

OfflinePayResultVC::OfflinePayResultVC(PayOrderKind kind) : PayResultPage(kind) {}

OfflinePayResultVC::~OfflinePayResultVC() = default;

void OfflinePayResultVC::loadView()
{
    buildOfflinePayResultVC(this);
}

void OfflinePayResultVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    dressResultPage();
    requestOrderDetail();
    // The deadline is a point in time: with a locking time of 1800 it lies 1800 seconds after
    // loading. Setting the locking time later has no effect on it.
    ss_ = PayOrder::nowInWholeSeconds() + static_cast<double>(LockingTime_);
    countdown_.start([this] { tuangouTime(); });
    tuangouTime();  // the time left shows at once, not a second later
}

void OfflinePayResultVC::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    // A screen pushed on top also makes this one disappear, but it then still has its navigation
    // controller and the countdown goes on.
    if (!navigationController())
        stopTimer();
}

void OfflinePayResultVC::stopTimer()
{
    countdown_.stop();
}

void OfflinePayResultVC::requestOrderDetail()
{
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getOrderDetailWithStatus, this,
                           [this](bool status, const Value& result) { getOrderDetailWithStatus(status, result); });
    client->setDelegate(delegate);
    client->postOrderDetaileWithData(dataDic_[QStringLiteral("data")]);
}

void OfflinePayResultVC::getOrderDetailWithStatus(bool status, const Value& result)
{
    // Without the order the page shows what it was handed, and says nothing.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.tell = QVReplyTell::Nothing});
    if (!reply)
        return;
    showOrder(reply.data(), PayResultPageModel::offlineGoodsKey(kind()));
}

void OfflinePayResultVC::tuangouTime()
{
    // Worked out from the deadline and the present time, not by counting down, so a late or missed
    // tick causes no drift.
    const PayOrder::Countdown left = PayOrder::countdown(ss_, PayOrder::nowInWholeSeconds());
    label_hh->setText(left.hh);
    label_mm->setText(left.mm);
    label_ss->setText(left.ss);
}

std::vector<PayOrder::TargetTest> OfflinePayResultVC::targets() const
{
    return screensOf(PayResultPageModel::offlineTargets(kind()));
}

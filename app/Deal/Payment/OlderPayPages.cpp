#include "Deal/Payment/OlderPayPages.h"

#include "AppShell/Style/AppStyle.h"
#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

using kit::Value;

void buildErronlineVC(ErronlineVC* page);
void buildOfflineVC(OfflineVC* page);

namespace {

// The order's four figures as the older pages were handed them.
void showHandedOrder(const Value& data, kit::Label* name, kit::Label* idnumber, kit::Label* goods, kit::Label* total)
{
    name->setText(data[QStringLiteral("name")].toString());
    idnumber->setText(data[QStringLiteral("idnumber")].isNothing() ? QString()
                                                                   : data[QStringLiteral("idnumber")].description());
    goods->setText(data[QStringLiteral("goodsName")].toString());
    total->setText(PayOrder::paidAmount(data[QStringLiteral("totalPrice")]));
}

void popScreen(kit::ViewController* screen)
{
    if (kit::NavigationController* navigation = screen->navigationController())
        navigation->popViewControllerAnimated(true);
}

}  // namespace

// ===== ErronlineVC

void ErronlineVC::loadView()
{
    buildErronlineVC(this);
}

void ErronlineVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.back = [this](kit::Button* sender) { leftBarBtnAction(sender); };
    AppStyle::dressPushedScreen(this, QStringLiteral("线上支付"), bar);
    showHandedOrder(data_, label_name, label_idnumber, label_goodsName, label_totalPrice);
    if (!isnumeral_.isEmpty()) {
        label_goodsCaption->setText(QStringLiteral("排 号  商 品"));
        label_priceCaption->setText(QStringLiteral("排 号  金 额"));
        subscriptionView->setHidden(true);
    }
    kit::onTap(btn_pay, this, &ErronlineVC::toPayForTouch);
}

void ErronlineVC::leftBarBtnAction(kit::Button*)
{
    popScreen(this);
}

void ErronlineVC::toPayForTouch(kit::Button*)
{
    popScreen(this);
}

// ===== OfflineVC

OfflineVC::~OfflineVC()
{
    stopTimer();
}

void OfflineVC::loadView()
{
    buildOfflineVC(this);
}

void OfflineVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("线下支付"));
    if (!isnumeral_.isEmpty()) {
        label_message->setText(QStringLiteral("您的排号提交成功"));
        label_note->setText(QStringLiteral("如未在该时间付款，订单将自动失效"));
        const double top = isNumeralView->frame().y();
        isNumeralView->removeFromSuperview();
        isNumeralView->deleteLater();
        isNumeralView = nullptr;
        QRectF frame = numeralview->frame();
        frame.moveTop(top);
        numeralview->setFrame(frame);
    }
    label_address->setText(kit::stringWithFormat(QStringLiteral("售楼处地址:%@"),
                                                 {buildingDetailDic_[QStringLiteral("address")].toString()}));
    showHandedOrder(data_, label_name, label_idnumber, label_goodsName, label_totalPrice);
    deadline_ = PayOrder::nowInWholeSeconds() + kHoldSeconds;
    timer_ = kit::Timer::scheduled(1.0, true, kit::guarded(this, [this](kit::Timer&) { tuangouTime(); }));
}

void OfflineVC::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    if (!navigationController())
        stopTimer();
}

void OfflineVC::stopTimer()
{
    if (timer_)
        timer_->invalidate();
    timer_.reset();
}

void OfflineVC::tuangouTime()
{
    const PayOrder::Countdown left = PayOrder::countdown(deadline_, PayOrder::nowInWholeSeconds());
    label_hh->setText(left.hh);
    label_mm->setText(left.mm);
    label_ss->setText(left.ss);
}

// ===== PreferentialOfflinePayVC

void PreferentialOfflinePayVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressShell(this, QString());
}

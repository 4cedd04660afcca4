/*
 * Runs the older payment pages, which show an order handed to them and lead back to the screen
 * below. The setters must be called before the view loads, because viewDidLoad reads the order,
 * the room-number mark and the building detail just once. loadView lets a builder create the
 * widgets, then viewDidLoad fills them with texts from PayResultPageModel. The offline page also
 * keeps a deadline, from which each tick of its clock works out the time left.
 */
#include "Deal/Payment/OlderPayPages.h"

#include "AppShell/Style/AppStyle.h"
#include "Deal/Payment/PayOrderKind.h"
#include "Deal/Payment/PayResultPageModel.h"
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
    const PayResultPageModel::OrderBlock order = PayResultPageModel::handedOrder(data);
    name->setText(order.buyer);
    idnumber->setText(order.cardNumber);
    goods->setText(order.goods);
    total->setText(order.amount);
}

void popScreen(kit::ViewController* screen)
{
    // A screen outside a navigation stack has nothing to pop, so the tap then does nothing.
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
    const PayResultPageModel::OlderOnlineTexts texts = PayResultPageModel::olderOnlineTexts(isnumeral_);
    // An empty optional keeps the caption the layout gave the row.
    if (texts.goodsCaption)
        label_goodsCaption->setText(*texts.goodsCaption);
    if (texts.priceCaption)
        label_priceCaption->setText(*texts.priceCaption);
    if (!texts.showsSubscriptionNote)
        subscriptionView->setHidden(true);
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

OfflineVC::~OfflineVC() = default;

void OfflineVC::loadView()
{
    buildOfflineVC(this);
}

void OfflineVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("线下支付"));
    // Texts come back just for a room-number booking; otherwise the banner texts and the note stay
    // as built.
    if (const auto texts = PayResultPageModel::olderOfflineTexts(isnumeral_)) {
        label_message->setText(texts->message);
        label_note->setText(texts->note);
        // The note's top has to be read before the note is detached and deleted.
        const double top = isNumeralView->frame().y();
        isNumeralView->removeFromSuperview();
        // deleteLater frees the view once control is back in the event loop; the outlet is cleared
        // at once so that nothing reaches it meanwhile.
        isNumeralView->deleteLater();
        isNumeralView = nullptr;
        QRectF frame = numeralview->frame();
        // The layout puts this view 82 below the note's top (72 of note and 10 of gap), so the
        // order moves up by 82 and keeps its size.
        frame.moveTop(top);
        numeralview->setFrame(frame);
    }
    label_address->setText(PayResultPageModel::olderOfflineAddress(buildingDetailDic_));
    showHandedOrder(data_, label_name, label_idnumber, label_goodsName, label_totalPrice);
    // Set before the first tick, which reads it: a page loaded at 10:00:00 counts down to
    // 10:40:00.
    deadline_ = PayOrder::nowInWholeSeconds() + kHoldSeconds;
    countdown_.start([this] { tuangouTime(); });
    tuangouTime();  // the time left shows at once, not a second later
}

void OfflineVC::viewDidDisappear(bool animated)
{
    kit::ViewController::viewDidDisappear(animated);
    // A page covered by a pushed screen still has its navigation controller and keeps counting;
    // one taken off the stack has none, and its clock stops.
    if (!navigationController())
        stopTimer();
}

void OfflineVC::stopTimer()
{
    countdown_.stop();
}

void OfflineVC::tuangouTime()
{
    // Worked out from the deadline at each tick rather than by subtracting a second, so late or
    // missed ticks add no error.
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

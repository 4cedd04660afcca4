/*
 * Runs the queue booking form from the first display to the hand-over of the accepted order. The
 * layout builder makes the outlets, and viewDidLoad fills them from the model and connects the
 * taps. Floor, unit type, payment kind and the rules' tick go to the model as they are chosen,
 * while the typed prices stay in their fields until form() reads them. nextStep builds and posts
 * the order with the model marked as sending; getBayNumOrderWithStatus takes the mark off and
 * opens the next screen.
 */
#include "Deal/Booking/BayNumViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/Page.h"
#include "Deal/Booking/DealChoiceList.h"
#include "Deal/Payment/OfflinePayResultPages.h"
#include "Deal/Payment/OrderHandOff.h"
#include "Deal/TheRulesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientOrderEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/Tap.h"

using kit::Value;

// Has to set every outlet that viewDidLoad uses: they are plain pointers, null at first and not
// tested there.
void buildBayNumViewController(BayNumViewController* c);

BayNumViewController::BayNumViewController() = default;

BayNumViewController::~BayNumViewController() = default;

void BayNumViewController::loadView()
{
    buildBayNumViewController(this);
}

void BayNumViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Comes before anything is read from the model, so the labels and ticks below show its started
    // state.
    model_.start();
    AppStyle::dressPushedScreen(this, QStringLiteral("排号"));
    const Value& house = model_.houseInfoDic();
    label_houseName->setText(house[QStringLiteral("title")].toString());
    label_houseDev->setText(house[QStringLiteral("developer")].toString());
    label_saleTime->setText(house[QStringLiteral("openingtime")].toString());
    NumeralAmountLabel->setText(model_.amountText());
    label_houseLevelPrice->setText(model_.averagePriceText());
    // The content reaches at least 200 points past the page's bottom, or 20 past the submit button
    // if that is lower. With the page ending at 667 and the button at 900, it is max(867, 920) =
    // 920.
    itemScrollView->setContentSize(
        QSizeF(itemScrollView->frame().width(),
               std::max(AppStyle::Page::frame().bottom() + 200, btn_next->frame().bottom() + 20)));
    // The booking's name starts empty.
    startBuyerInfo(NameFromLogin::No);

    // Ticked directly and not through showPayment, so the title colours stay as the layout set
    // them until a payment kind is tapped. The model has to start with offline too.
    btn_offonlinePay->setSelected(true);
    btn_agreement->setSelected(model_.agreed());
    kit::onTap(numberBtn, this, &BayNumViewController::certificateTouch);
    kit::onTap(intentionFloor, this, &BayNumViewController::floorTouch);
    kit::onTap(intentionPuttingonBtn, this, &BayNumViewController::PuttingonTouch);
    kit::onTap(btn_onlinePay, this, &BayNumViewController::onlinePay);
    kit::onTap(btn_offonlinePay, this, &BayNumViewController::offlinePay);
    kit::onTap(btn_agreement, this, &BayNumViewController::agreement);
    kit::onTap(btn_agreementLink, this, &BayNumViewController::buyAgreement);
    kit::onTap(btn_next, this, &BayNumViewController::nextStep);
    // Comes last, so the submit button starts in the state the model asks for and not the
    // layout's.
    refreshSubmit();
}

void BayNumViewController::certificateTouch(kit::Button*)
{
    chooseCertificate(this);
}

void BayNumViewController::floorTouch(kit::Button*)
{
    // The list hands back a row number; chooseFloor turns it into the button's new title. Until a
    // row is picked, the button and the model stay as they are.
    DealChoiceList::show(view(), QStringLiteral("意向楼层"), OrderFormModel::BayNum::floorRows(),
                         kit::guarded(this, [this](int row) { intentionFloor->setTitle(model_.chooseFloor(row)); }));
}

void BayNumViewController::PuttingonTouch(kit::Button*)
{
    DealChoiceList::show(
        view(), QStringLiteral("意向套型"), OrderFormModel::BayNum::unitTypeRows(),
        kit::guarded(this, [this](int row) { intentionPuttingonBtn->setTitle(model_.chooseUnitType(row)); }));
}

void BayNumViewController::onlinePay(kit::Button*)
{
    // 1 stands for online and 2 for offline; showPayment compares with 1.
    model_.setIsonline(1);
    showPayment();
}

void BayNumViewController::offlinePay(kit::Button*)
{
    model_.setIsonline(2);
    showPayment();
}

// The kind tapped ticked in black, the other in the muted colour.
void BayNumViewController::showPayment()
{
    // Both buttons are set from this one value, so exactly one of them is ticked; anything but 1
    // shows as offline.
    const bool online = model_.isonline() == 1;
    btn_onlinePay->setSelected(online);
    btn_offonlinePay->setSelected(!online);
    btn_onlinePay->setTitleColor(online ? AppStyle::Colour::black : AppStyle::Colour::muted);
    btn_offonlinePay->setTitleColor(online ? AppStyle::Colour::muted : AppStyle::Colour::black);
}

void BayNumViewController::agreement(kit::Button*)
{
    // The model changes first and the button copies it, so the tick shown and the value used for
    // submitting cannot drift apart.
    model_.setAgreed(!model_.agreed());
    btn_agreement->setSelected(model_.agreed());
    refreshSubmit();
}

// Enabling is decided by the model alone. Call this after each change to the tick or the sending
// mark, or the button shows an outdated state.
void BayNumViewController::refreshSubmit()
{
    btn_next->setEnabled(model_.submitEnabled());
}

void BayNumViewController::buyAgreement(kit::Button*)
{
    auto rules = std::make_shared<TheRulesViewController>();
    // The path is joined on without a slash, so the root must end with one.
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/wait-rule.html"));
    if (kit::NavigationController* navigation = navigationController())
        navigation->pushViewController(rules, true);
}

// Starts from the choices the model holds, then adds the buyer's block and the two prices exactly
// as typed. Checking them is left to OrderFormModel::BayNum::build.
OrderFormModel::BayNum::Form BayNumViewController::form() const
{
    OrderFormModel::BayNum::Form f = model_.form();
    readBuyer(f);
    f.priceLow = txt_priceLow->text();
    f.priceHeight = txt_priceHeight->text();
    return f;
}

// Checks, locks and sends, in that order. A form with an error is reported before the sending mark
// is set, so the buyer can correct it and tap again at once.
void BayNumViewController::nextStep(kit::Button*)
{
    // Tested here as well as on the button, because this public method can be called without a
    // tap.
    if (!model_.submitEnabled())
        return;
    const OrderFormModel::Built built = OrderFormModel::BayNum::build(form());
    if (!built.error.isEmpty()) {
        AppStyle::Hud::failure(built.error);
        return;
    }
    // One order per tap: the button waits for the answer.
    model_.setSending(true);
    // Disables the button now that the sending mark is set.
    refreshSubmit();
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = QVHttpClientWith<QVHttpClientOrderEndpoints>::make();
    const auto delegate =
        QVReplyBlock::make(QVHttpClientDlegate::Callback::getBayNumOrderWithStatus, this,
                           [this](bool status, const Value& result) { getBayNumOrderWithStatus(status, result); });
    // Set before the post, so the answer finds its receiver.
    client->setDelegate(delegate);
    client->postBayNumOrderWithBayId(built.params);
}

void BayNumViewController::getBayNumOrderWithStatus(bool status, const Value& result)
{
    // Cleared before any return below; otherwise a failed order would leave the button disabled
    // and the buyer unable to try again.
    model_.setSending(false);
    refreshSubmit();
    // A reply that does not answer this request (no reply, or another request's code) is a
    // failure whatever it says.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = QStringLiteral("加载失败")});
    if (!reply)
        return;
    // Null when the screen is no longer in a navigation controller; there is then nowhere to push
    // the next page.
    kit::NavigationController* navigation = navigationController();
    if (!navigation)
        return;
    // Either page is given the server's reply and not the form, so it works from the order as the
    // server answered it.
    if (model_.sendsToPayment())
        OrderHandOff::pushPayment(*navigation, PayOrderKind::RoomNumber, reply.reply());
    else
        OrderHandOff::pushOfflineResult(*navigation, std::make_shared<BayNumOfflinePayVC>(), reply.reply());
}

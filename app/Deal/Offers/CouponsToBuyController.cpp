/*
 * Runs the form that orders one coupon. loadView fills the outlets, then viewDidLoad connects the
 * buttons and writes the labels from the model, so setDetailsData must come before the view loads.
 * A tap on the buy button goes through the model's checks and then to OfferOrderForm::placeOrder,
 * which is given the request to send. The certificate type takes its own path, from the pop-up
 * list through selectDataString into the model.
 */
#include "Deal/Offers/CouponsToBuyController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Offers/OfferOrderForm.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Tap.h"

using kit::Value;

CouponsToBuyController::CouponsToBuyController() = default;

CouponsToBuyController::~CouponsToBuyController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void CouponsToBuyController::loadView()
{
    buildCouponsToBuyController(this);
}

void CouponsToBuyController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("优惠券购买"));
    kit::onTap(btn_type, this, &CouponsToBuyController::chooseType);
    kit::onTap(btn_agree, this, &CouponsToBuyController::agreedButtonPressed);
    kit::onTap(btn_rules, this, &CouponsToBuyController::preterentialDelegateButtonPressed);
    kit::onTap(btn_buyNow, this, &CouponsToBuyController::payButtonPressed);
    preferentialTitleLabel->setText(model_.titleText());
    label_singlePrice->setText(model_.unitPriceText());
    label_total->setText(model_.totalText());
    // As delegate of all three fields the form gets their return keys and edits; only the mobile
    // field's edits are then restricted.
    for (kit::TextField* field : {userName.data(), phoneNumber.data(), userIdCode.data()})
        field->setDelegate(this);
}

bool CouponsToBuyController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

// With 11 digits typed, replacing one selected digit gives 11 - 1 + 1 = 11 and passes, while
// adding one more gives 12 and is refused.
bool CouponsToBuyController::shouldChangeCharactersInRange(kit::TextField& field, kit::TextRange range,
                                                           const QString& replacement)
{
    return &field != phoneNumber.data() ||
        CouponsToBuyControllerModel::acceptsMobileEdit(field.text().size(), range.length, replacement.size());
}

void CouponsToBuyController::endEditing()
{
    for (kit::TextField* field : {userName.data(), phoneNumber.data(), userIdCode.data()})
        if (field)
            field->resignFirstResponder();
}

// Only opens the list. The choice arrives later in selectDataString, because the form is set as
// the list's delegate.
void CouponsToBuyController::chooseType()
{
    endEditing();
    PopTableView* pop = buildCertificateChoice(this);
    pop->setDelegate(std::static_pointer_cast<PopTableViewDelegate>(kit::sharedFrom<CouponsToBuyController>(this)));
    view()->addSubview(pop);
}

void CouponsToBuyController::selectDataString(const QString& string)
{
    // The button's title changes only when the model took the name, so the type on show and the
    // type sent stay the same.
    if (model_.chooseCardType(string))
        btn_type->setTitle(string);
}

void CouponsToBuyController::agreedButtonPressed()
{
    OfferOrderForm::toggleAgreement(btn_agree, btn_buyNow);
}

void CouponsToBuyController::preterentialDelegateButtonPressed()
{
    endEditing();
    OfferOrderForm::openRules(this, QStringLiteral("app/html/favour-rule.html"));
}

void CouponsToBuyController::payButtonPressed()
{
    endEditing();
    // A tap while an order is under way does nothing. Here the flag is only read and handed on to
    // placeOrder.
    if (sending_)
        return;
    // Shows one problem at a time and stops before anything is sent, so the buyer can correct the
    // field and tap again.
    if (const QString problem = model_.problem(userName->text(), userIdCode->text(), phoneNumber->text());
        !problem.isEmpty()) {
        AppStyle::Hud::failure(problem);
        return;
    }
    // The order is put together inside the callback, so the region and the fields are read when
    // placeOrder runs it, not at the tap's check. The closing 1 marks a coupon order.
    OfferOrderForm::placeOrder(
        this, sending_, QVHttpClientDlegate::Callback::getFavoriteOrderWithStatus,
        [this](OfferOrderForm::OrderClient& client) {
            // The order belongs to the region the buyer chose, not to one fixed city.
            const CouponsToBuyControllerModel::Order order =
                model_.order(UserDefaults::readText(UserDefaultKey::region_id), userName->text(), phoneNumber->text(),
                             userIdCode->text());
            client.postFavoriteOrderWithBayId(order.couponId, order.region, order.name, order.mobile, order.cardType,
                                              order.cardNumber, Value(), QString(), QString());
        },
        1);
}

#include "Deal/Offers/CouponsToBuyController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Style/Hud.h"
#include "Deal/Offers/OfferOrderForm.h"
#include "Deal/Offers/OfferText.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Animation.h"
#include "kit/ui/Keyboard.h"
#include "kit/ui/Tap.h"
#include "kit/ui/Window.h"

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
    preferentialTitleLabel->setText(
        QStringLiteral("\"%1\"优惠券").arg(CellText::changeString(detailsData_[QStringLiteral("privilegeinfo")])));
    const QString price = OfferText::exactPrice(detailsData_[QStringLiteral("price")]);
    label_singlePrice->setText(QStringLiteral("单价：%1").arg(price));
    label_total->setText(QStringLiteral("金额：%1").arg(price));
    cardtype_ = 1;
    for (kit::TextField* field : {userName.data(), phoneNumber.data(), userIdCode.data()})
        field->setDelegate(this);
}

bool CouponsToBuyController::textFieldShouldReturn(kit::TextField& field)
{
    field.resignFirstResponder();
    return true;
}

void CouponsToBuyController::endEditing()
{
    for (kit::TextField* field : {userName.data(), phoneNumber.data(), userIdCode.data()})
        if (field)
            field->resignFirstResponder();
}

void CouponsToBuyController::chooseType()
{
    endEditing();
    const QSizeF size = kit::Window::screenSize();
    auto* pop = new PopTableView(QRectF(0, 0, size.width(), size.height()), OfferText::certificateTypes(),
                                 QStringLiteral("证件类型"));
    pop->setDelegate(std::static_pointer_cast<PopTableViewDelegate>(kit::sharedFrom<CouponsToBuyController>(this)));
    view()->addSubview(pop);
}

void CouponsToBuyController::selectDataString(const QString& string)
{
    const int index = static_cast<int>(OfferText::certificateTypes().indexOf(string));
    if (index < 0)
        return;
    cardtype_ = index + 1;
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
    if (sending_)
        return;
    // The ID-card pattern holds for an ID card only: a passport or a business licence has
    // numbers of its own.
    if (!OfferText::validCertificate(cardtype_, userIdCode->text())) {
        AppStyle::Hud::failure(cardtype_ == 1 ? QStringLiteral("身份证格式错误") : QStringLiteral("证件号码格式错误"));
        return;
    }
    if (!OfferText::validMobile(phoneNumber->text())) {
        AppStyle::Hud::failure(QStringLiteral("电话号码格式错误"));
        return;
    }
    OfferOrderForm::placeOrder(
        this, sending_, QVHttpClientDlegate::Callback::getFavoriteOrderWithStatus,
        [this](OfferOrderForm::OrderClient& client) {
            // The order belongs to the region the buyer chose, not to one fixed city.
            client.postFavoriteOrderWithBayId(
                detailsData_[QStringLiteral("fid")], UserDefaults::readText(UserDefaultKey::region_id),
                userName->text(), phoneNumber->text(), cardtype_, userIdCode->text(), Value(), QString(), QString());
        },
        1);
}

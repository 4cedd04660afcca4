/*
 * Shows one coupon and leads on to its purchase form or its rules. viewDidLoad connects the
 * buttons, sends the first request and listens for payments, which send the same request again.
 * showDetail writes the model's texts into the labels, so the outlets from loadView must exist by
 * then.
 */
#include "Deal/Offers/FavorableDetailViewController.h"

#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "Deal/Offers/CouponsToBuyController.h"
#include "Deal/TheRulesViewController.h"
#include "AppShell/Shell/ApiConfig.h"
#include "AppShell/Shell/Screens.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/NotificationCenter.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Tap.h"

FavorableDetailViewController::FavorableDetailViewController() = default;

void FavorableDetailViewController::loadView()
{
    buildFavorableDetailViewController(this);
}

void FavorableDetailViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::dressPushedScreen(this, QStringLiteral("优惠劵详情"), 120);
    kit::onTap(btn_now_apply, this, &FavorableDetailViewController::nowApply);
    kit::onTap(btn_rules, this, &FavorableDetailViewController::BuingDetailsTouch);
    loadCoupon();
    // A paid coupon's result page that comes back here has changed the coupon (one more sold): it
    // is asked for again.
    kit::NotificationCenter::defaultCenter().addObserver(
        this, QVNotification::UPDATE_PAY_STATE_NOTIFICATION,
        kit::guarded(this, [this](const kit::Notification&) { loadCoupon(); }));
}

// The id comes from the row and not from the detail, so it is available before any reply has
// arrived.
void FavorableDetailViewController::loadCoupon()
{
    requestDetail(QVHttpClientDlegate::Callback::getCouponDetails,
                  [this](DetailClient& client) { client.postCouponDetails(model_.couponId()); });
}

void FavorableDetailViewController::showDetail()
{
    label_had_count->setText(model_.leftText());
    label_buy_count->setText(model_.soldText());
    label_buy_price->setText(model_.priceText());
    // Read once for both labels, so the caption and the amount belong to the same value.
    const OfferText::CouponValue value = model_.value();
    label_show_price->setText(value.caption);
    label_favorable_price->setText(value.amount);
    label_time->setText(model_.periodText());
}

// The event is counted before the sign-in check, so taps by signed-out users count too. For them
// the sign-in page is pushed and this tap opens no form.
void FavorableDetailViewController::nowApply()
{
    CustomTool::analyticsEvent(QStringLiteral("favorable_details_pay"));
    kit::Ref<kit::ViewController> next;
    if (UserDefaults::readBool(UserDefaultKey::islogin)) {
        auto form = std::make_shared<CouponsToBuyController>();
        // The form gets the row, not the loaded detail, so it doesn't depend on the detail's
        // reply. It has to be set before the push, since the form writes its price labels when its
        // view loads.
        form->setDetailsData(model_.row());
        next = form;
    } else {
        next = Screens::opener().signIn(Screens::SignInThen::BackToOpener, {});
    }
    navigationController()->pushViewController(next, true);
}

void FavorableDetailViewController::BuingDetailsTouch()
{
    auto rules = std::make_shared<TheRulesViewController>();
    // The path has no slash in front, so the join relies on the server root ending in one.
    rules->setUrl(ApiServerRoot() + QStringLiteral("app/html/favour-rule.html"));
    navigationController()->pushViewController(rules, true);
}

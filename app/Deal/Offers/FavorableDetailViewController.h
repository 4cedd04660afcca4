#pragma once

#include "Deal/Offers/FavorableDetailViewControllerModel.h"
#include "Deal/Offers/OfferDetailScreen.h"

// The coupon detail "优惠劵详情": picture, price, value, period, counts and the coupon's own
// description, with a buy button (the coupon purchase form, or sign-in first) and the coupon rules.
// Back from a paid coupon's result page it shows the coupon again as the server counts it.
class FavorableDetailViewController : public OfferDetailScreen {
    Q_OBJECT

public:
    FavorableDetailViewController();

    void loadView() override;
    void viewDidLoad() override;

    void nowApply();
    void BuingDetailsTouch();

    // Outlets of the layout (with the page's shared ones).
    QPointer<kit::Label> label_had_count;
    QPointer<kit::Label> label_buy_count;
    QPointer<kit::Label> label_buy_price;
    QPointer<kit::Label> label_show_price;
    QPointer<kit::Label> label_favorable_price;
    QPointer<kit::Label> label_time;
    QPointer<kit::View> view_active;
    QPointer<kit::Button> btn_rules;

protected:
    FavorableDetailViewControllerModel& detailModel() override { return model_; }
    const FavorableDetailViewControllerModel& detailModel() const override { return model_; }
    void showDetail() override;
    kit::View* belowContent() const override { return view_active; }

private:
    // Asks for the coupon: when the page loads and after a payment of it.
    void loadCoupon();

    FavorableDetailViewControllerModel model_;
};

void buildFavorableDetailViewController(FavorableDetailViewController* screen);

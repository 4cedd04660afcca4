#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// The coupon detail "优惠劵详情": picture, price, value, period, counts and the coupon's own
// description, with a buy button (the coupon purchase form, or sign-in first) and the coupon rules.
class FavorableDetailViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    FavorableDetailViewController();
    ~FavorableDetailViewController() override;

    void setDetailsData(const kit::Value& value) { detailsData_ = value; }
    kit::Value detailsData() const { return detailsData_; }
    const kit::Value& datadetails() const { return datadetails_; }

    void loadView() override;
    void viewDidLoad() override;

    void nowApply();
    void BuingDetailsTouch();
    void webViewDidFinishLoad(kit::WebView& webView) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollView;
    QPointer<kit::ImageView> imgView_top;
    QPointer<kit::Label> label_title;
    QPointer<kit::Label> label_had_count;
    QPointer<kit::Label> label_buy_count;
    QPointer<kit::Label> label_buy_price;
    QPointer<kit::Label> label_show_price;
    QPointer<kit::Label> label_favorable_price;
    QPointer<kit::Label> label_time;
    QPointer<kit::Button> btn_now_apply;
    QPointer<kit::WebView> contentWebView;
    QPointer<kit::View> view_active;
    QPointer<kit::Button> btn_rules;

private:
    void detailReply(bool status, const kit::Value& result);

    kit::Value detailsData_{};
    kit::Value datadetails_ = kit::Value::dictionary();
};

void buildFavorableDetailViewController(FavorableDetailViewController* screen);

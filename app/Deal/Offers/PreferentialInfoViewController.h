#pragma once

#include "AppShell/Helpers/CountdownClock.h"
#include "AppShell/Widgets/StrikeThroughLabel.h"
#include "Deal/Offers/PreferentialInfoViewControllerModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

#include <memory>

// The offer detail page: one offer of a project as a group purchase (1), a flash sale (2) or a
// coupon (3). It asks for the offer's detail, shows it, counts down each second (a flash sale to
// its start, a group purchase to its end) and offers the kind's action: sign up, open the
// flash-sale order form, or open the coupon purchase form.
//
// A flash sale that is still to come opens on the page when its start passes: the button turns
// to "立即抢购" and takes orders without the page being opened again.
//
// A payment that returns to the page (its result page posts "UPDATE_PAY_STATE_NOTIFICATION") has
// the page ask for the offer again: a flash sale just paid shows sold ("秒杀结束"), not on sale.
class PreferentialInfoViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    PreferentialInfoViewController();
    ~PreferentialInfoViewController() override;

    void setType(int value) { model_.setType(value); }
    int type() const { return model_.type(); }
    void setDetailsData(const kit::Value& value) { model_.setRow(value); }
    kit::Value detailsData() const { return model_.row(); }

    void loadView() override;
    void viewDidLoad() override;

    const kit::Value& datadetails() const { return model_.detail(); }
    // The flash sale's state: 0 before the detail, then 1 to come, 2 running, 3 ended.
    int flashSaleState() const { return state_; }
    std::weak_ptr<kit::Timer> timer() const { return countdown_.timer(); }

    // Actions.
    void applyButtonPressed();
    void BuingDetailsTouch();
    void activeDetail();

    void webViewDidFinishLoad(kit::WebView& webView) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScroll;
    QPointer<kit::View> mainView;
    QPointer<kit::View> cover;
    QPointer<kit::ImageView> img;
    QPointer<kit::View> titleView;
    QPointer<kit::Label> titleLabel;
    QPointer<kit::Label> buildingNameLabel;
    QPointer<kit::Label> roomLabel;
    QPointer<kit::Label> layoutLabel;
    QPointer<kit::Label> averagePriceLabel;
    QPointer<kit::Label> _timerLabel;
    QPointer<kit::View> timeBgview;
    QPointer<kit::Label> _hhLabel;
    QPointer<kit::Label> _mmLabel;
    QPointer<kit::Label> _ssLabel;
    QPointer<kit::Label> signingtimeLabel;
    QPointer<kit::Label> signingtimeLabels;
    QPointer<kit::Label> peopleNumberLabel;
    QPointer<kit::Label> peopleNumberLabels;
    QPointer<kit::View> inputNameView;
    QPointer<kit::Label> nametitleLabel;
    QPointer<kit::Label> priceLabel;
    QPointer<StrikeThroughLabel> oldPriceLabel;
    QPointer<kit::Label> valueCaption;
    QPointer<kit::Label> valueLabel;
    QPointer<kit::Button> _clickButton;
    QPointer<kit::Button> HousingDetailsBnt;
    QPointer<kit::Button> detailsBtn;
    QPointer<kit::Label> label_skillContentTitle;
    QPointer<kit::WebView> contentWebView;

private:
    void initializeUserInterface();
    void detailReply(bool status, const kit::Value& result);
    void signUpReply(bool status, const kit::Value& result);
    void initmiaoshaView();
    void inittuangouView();
    void inityouhuiView();
    void isSecondskill(int state);
    void skillDjs();
    void tuangouTime();
    void showParts(const kit::Value& parts);
    void markSignedUp();
    void stopTimer();

    PreferentialInfoViewControllerModel model_;
    int state_ = 0;
    CountdownClock countdown_;
};

void buildPreferentialInfoViewController(PreferentialInfoViewController* screen);
// The page laid out again for a group purchase: the project block's lines, the number signed up
// beside the countdown, the button under it, the content's caption and its page of 300 points.
void layOutGroupPurchase(PreferentialInfoViewController* screen);

#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// The group-purchase detail "团购详情": picture, title, project, average price, deadline, people
// signed up and the description; a signed-in user signs up with one tap (sign-in first
// otherwise), and the project link opens the project page.
class GroupDetailViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    GroupDetailViewController();
    ~GroupDetailViewController() override;

    void setDetailsData(const kit::Value& value) { detailsData_ = value; }
    kit::Value detailsData() const { return detailsData_; }
    const kit::Value& datadetails() const { return datadetails_; }

    void loadView() override;
    void viewDidLoad() override;

    void nowApply();
    void gotoHouseDetail();
    void webViewDidFinishLoad(kit::WebView& webView) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollView;
    QPointer<kit::ImageView> imgView_top;
    QPointer<kit::Label> label_title;
    QPointer<kit::Label> label_name;
    QPointer<kit::Label> label_price;
    QPointer<kit::Label> label_end_time;
    QPointer<kit::Label> label_person_count;
    QPointer<kit::Button> btn_now_apply;
    QPointer<kit::Button> btn_house;
    QPointer<kit::WebView> contentWebView;

private:
    void detailReply(bool status, const kit::Value& result);
    void signUpReply(bool status, const kit::Value& result);
    void markSignedUp();

    kit::Value detailsData_{};
    kit::Value datadetails_ = kit::Value::dictionary();
    bool signingUp_ = false;
};

void buildGroupDetailViewController(GroupDetailViewController* screen);

#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// The page of one prize-share activity ("活动详情"): its web page, its rules ("规则"), its project
// ("活动楼盘") and the share ("立即分享"); a share that went through is reported to the server,
// and "分享成功" shows once the server has it. Opened by the prize-share list with the activity
// set.
class ShareEventDetailsViewController : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    static inline const QString kLoadFailureText = QStringLiteral("加载失败！");
    static inline const QString kReportFailureText = QStringLiteral("请求超时");

    ShareEventDetailsViewController();
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void setSharedata(const kit::Value& value) { sharedata_ = value; }
    kit::Value sharedata() const { return sharedata_; }

    void detailsBtn(kit::Button* sender);
    void shareNow(kit::Button* sender);
    void rightButtonPressed(kit::Button* sender);

    void webViewDidStartLoad(kit::WebView& webView) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollView;
    QPointer<kit::WebView> webView;
    QPointer<kit::Button> detailBtn;
    QPointer<kit::Button> shareBtn;
    QPointer<kit::Button> rulesBtn;

private:
    void buildNavigationBar();
    void updateDataWithShareSuccessResult();
    void getShareSuccessWithStatus(bool status, const kit::Value& result);

    kit::Value sharedata_;
};

void buildShareEventDetailsViewController(ShareEventDetailsViewController* screen);

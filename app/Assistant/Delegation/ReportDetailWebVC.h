#pragma once

#include "Assistant/Delegation/ReportDetailWebVCModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// "报告详情": one hunt report, a page of the server. A project in it opens the project page, the
// analyst's card opens the adviser page, and the share strip sends the report's share page to
// friends and family ("发送给亲朋帮我选"). What it loads, where its links lead and what the share
// sends are its model's. A page that fails to load says so over the whole screen and can no
// longer be shared.
class ReportDetailWebVC : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    // `urlString`: the report's page, "<root>app/html/report-details.html?reportid=<id>".
    explicit ReportDetailWebVC(const QString& urlString);
    // The report's message of the delegation list.
    void setDic(const kit::Value& value) { model_.setDic(value); }
    const ReportDetailWebVCModel& model() const { return model_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void friendsSelectBtnTouched(kit::Button* sender);

    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType navigationType) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    // Outlets of the layout.
    QPointer<kit::WebView> webView;
    QPointer<kit::Button> shareButton;
    // Laid over everything once a load failed.
    QPointer<kit::View> failedView;

private:
    ReportDetailWebVCModel model_;
};

// The layout "ReportDetailWebVC": the web view over the 44-point share strip, and the failure
// view (hidden) over both.
void buildReportDetailWebVC(ReportDetailWebVC* controller);

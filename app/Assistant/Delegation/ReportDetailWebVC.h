#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

// "报告详情": one hunt report, a page of the server. A project in it opens the project page, the
// analyst's card opens the adviser page, and the share strip sends the report's share page to
// friends and family ("发送给亲朋帮我选"). The share link carries the report's own share code from
// the server, never anything of the buyer's session. A page that fails to load says so over the
// whole screen and can no longer be shared.
class ReportDetailWebVC : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    static const QString kTitle;  // "报告详情"
    static const QString kFailureText;  // "加载失败！"
    static const QString kFailedPageText;  // "数据加载失败！请检查网络连接状态!"
    static const QString kShareTitle;  // "最近准备买房，求参谋"

    // `urlString`: the report's page, "<root>app/html/report-details.html?reportid=<id>".
    explicit ReportDetailWebVC(const QString& urlString);
    // The report's message of the delegation list: its `reportid` and `sharecode` go into the
    // share link.
    void setDic(const kit::Value& value) { dic_ = value; }
    const kit::Value& dic() const { return dic_; }
    // The address the page loads: the given one with "&ios=1".
    QString pageAddress() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

    void friendsSelectBtnTouched(kit::Button* sender);
    // The link the share sends, and its text.
    QString shareAddress() const;
    QString shareText() const;

    // What a link of the page does: the adviser page ("...iosapp"), a project page
    // ("parameters:<hid>:<htype>"), or nothing (the page loads it).
    enum class Link { Adviser, Project, Load };
    struct LinkTarget {
        Link link = Link::Load;
        QString hid;
        int htype = 0;
    };
    static LinkTarget linkTarget(const QString& url);

    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType navigationType) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    // Outlets of the layout.
    QPointer<kit::WebView> webView;
    QPointer<kit::Button> shareButton;
    // Laid over everything once a load failed.
    QPointer<kit::View> failedView;

private:
    QString urlString_;
    kit::Value dic_ = kit::Value::dictionary();
};

// The layout "ReportDetailWebVC": the web view over the 44-point share strip, and the failure
// view (hidden) over both.
void buildReportDetailWebVC(ReportDetailWebVC* controller);

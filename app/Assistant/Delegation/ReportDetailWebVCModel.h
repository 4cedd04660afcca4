#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The hunt report page apart from its widgets: the address it loads and the session it carries,
// what a link of the page leads to, and the share of the report (its link and text). The share link
// carries the report's own share code from the server, never anything of the buyer's session.
class ReportDetailWebVCModel {
public:
    static const QString kTitle;  // "报告详情"
    static const QString kFailureText;  // "加载失败！"
    static const QString kFailedPageText;  // "数据加载失败！请检查网络连接状态!"
    static const QString kShareTitle;  // "最近准备买房，求参谋"
    static const QString kShareSucceededText;  // "分享成功！"
    static const QString kShareFailedText;  // "分享失败！"
    static constexpr double kPageTimeoutSeconds = 30;

    // `urlString`: the report's page, "<root>app/html/report-details.html?reportid=<id>".
    explicit ReportDetailWebVCModel(const QString& urlString) : urlString_(urlString) {}

    // The report's message of the delegation list: its `reportid` and `sharecode` go into the
    // share link.
    void setDic(const kit::Value& value) { dic_ = value; }
    const kit::Value& dic() const { return dic_; }

    // The address the page loads: the given one with "&ios=1".
    QString pageAddress() const;
    // The session cookie the page opens with: the app's session code when signed in, an empty one
    // otherwise, so that an earlier sign-in's cookie speaks for nobody.
    static QString pageSession(bool signedIn, const QString& usercod);

    // What a link of the page does: the adviser page ("...iosapp"), a project page
    // ("parameters:<hid>:<htype>"), or nothing (the page loads it).
    enum class Link { Adviser, Project, Load };
    struct LinkTarget {
        Link link = Link::Load;
        QString hid;
        int htype = 0;
    };
    static LinkTarget linkTarget(const QString& url);

    // The link the share sends, its text and its picture.
    QString shareAddress() const;
    QString shareText() const;
    static QString sharePicture();

private:
    QString urlString_;
    kit::Value dic_ = kit::Value::dictionary();
};

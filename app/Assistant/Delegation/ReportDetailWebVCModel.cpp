/*
 * Builds the report page's addresses and share texts and sorts its links, by string work alone
 * without touching the web view.
 */
#include "Assistant/Delegation/ReportDetailWebVCModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"

#include <QStringList>
#include <QUrl>

const QString ReportDetailWebVCModel::kTitle = QStringLiteral("报告详情");
const QString ReportDetailWebVCModel::kFailureText = QStringLiteral("加载失败！");
const QString ReportDetailWebVCModel::kFailedPageText = QStringLiteral("数据加载失败！请检查网络连接状态!");
const QString ReportDetailWebVCModel::kShareTitle = QStringLiteral("最近准备买房，求参谋");
const QString ReportDetailWebVCModel::kShareSucceededText = QStringLiteral("分享成功！");
const QString ReportDetailWebVCModel::kShareFailedText = QStringLiteral("分享失败！");

QString ReportDetailWebVCModel::pageAddress() const
{
    // Joined with "&" because the given address already has its query, "?reportid=...".
    return kit::stringWithFormat(QStringLiteral("%@&ios=1"), {urlString_});
}

QString ReportDetailWebVCModel::pageSession(bool signedIn, const QString& usercod)
{
    return signedIn ? usercod : QString();
}

ReportDetailWebVCModel::LinkTarget ReportDetailWebVCModel::linkTarget(const QString& url)
{
    // Decoded before the split, so a colon sent as %3A separates too. split gives at least one
    // part even for an empty address, which is why back() needs no check.
    const QStringList parts = QUrl::fromPercentEncoding(url.toUtf8()).split(u':');
    if (parts.back().endsWith(QStringLiteral("iosapp")))
        return {Link::Adviser, QString(), 0};
    // "parameters:123:2" splits into three parts and gives hid "123" and htype 2; a last part that
    // is no number gives htype 0.
    if (parts.size() >= 2 && parts.front().startsWith(QStringLiteral("parameters")))
        return {Link::Project, parts[1], parts.back().toInt()};
    return {};
}

QString ReportDetailWebVCModel::shareAddress() const
{
    const auto encoded = [this](const char* key) {
        // Percent-encoding keeps a "&" or "=" inside a value from starting a new query parameter.
        return QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(dic_[key])));
    };
    return kit::stringWithFormat(QStringLiteral("%@app/html/report-details-share.html?reportid=%@&code=%@"),
                                 {ApiServerRoot(), encoded("reportid"), encoded("sharecode")});
}

QString ReportDetailWebVCModel::shareText() const
{
    return kit::stringWithFormat(
        QStringLiteral("最近准备买房，找Quvan楼盘分析师做了份报告，请各位亲朋好友帮忙参谋参谋 %@"), {shareAddress()});
}

QString ReportDetailWebVCModel::sharePicture()
{
    return ApiServerRoot() + QStringLiteral("app/html/images/default/banner2-@3x.png");
}

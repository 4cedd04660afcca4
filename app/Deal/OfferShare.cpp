/*
 * Builds the sentences for sharing an offer, opens the share sheet and adds the bar button that
 * starts it. The text functions turn server times into one line, which shareOffer can send both as
 * content and as description, with picture and title taken from the offer's row. The button knows
 * nothing of offers: it runs the callback it was given, so the screen decides what is shared.
 */
#include "Deal/OfferShare.h"

#include "AppShell/CellText.h"
#include "AppShell/CustomBarButtonItem.h"
#include "AppShell/CustomTool.h"
#include "Network/ApiConfig.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Button.h"
#include "kit/ui/ShareSheet.h"
#include "kit/ui/StatusHUD.h"
#include "kit/ui/ViewController.h"

namespace {

// Ten characters are the length of a date such as 2015-06-01, so a time of day after it is
// dropped.
QString offerDateOrEmpty(const kit::Value& time)
{
    return time.isNull() ? QString() : CellText::changeString(time).left(10);
}

}  // namespace

// A missing end time leaves out the whole sentence, while periodShareText keeps its wording and
// leaves a gap where the date would be.
QString groupShareText(const kit::Value& endtime)
{
    return endtime.isNull() ? QString() : QStringLiteral("最后签约期限：%1").arg(offerDateOrEmpty(endtime));
}

QString periodShareText(const kit::Value& starttime, const kit::Value& endtime)
{
    // The cut applies to the finished sentence. With two full dates that is 5 + 10 + 1 + 10 = 26
    // characters, far below the limit.
    return QStringLiteral("使用期限：%1到%2").arg(offerDateOrEmpty(starttime), offerDateOrEmpty(endtime)).left(235);
}

void shareOffer(kit::View* container, const QString& text, const kit::Value& row, const kit::Value& link)
{
    kit::log(QStringLiteral("点击分享"));
    CustomTool::analyticsEvent(QStringLiteral("favorable_share"));
    QString root = ApiServerRoot();
    // The image path is appended directly, so the root gives up its final slash and a path that
    // begins with one doesn't end up with two.
    if (root.endsWith(u'/'))
        root.chop(1);
    kit::ShareSheet::Content content;
    content.content = text;
    content.image = QUrl(root + CellText::changeString(row[QStringLiteral("imgurl")]));
    content.title = CellText::changeString(row[QStringLiteral("title")]);
    // An empty link leaves the content's address unset.
    if (!CellText::isEmpty(link))
        content.url = QUrl(CellText::changeString(link));
    content.description = text;
    content.mediaType = 2;
    kit::ShareSheet::Options options;
    options.title = QStringLiteral("Quvan分享");
    options.qqButtonHidden = true;
    options.weChatSessionButtonHidden = true;
    options.weChatTimelineButtonHidden = true;
    options.autoShowKeyboard = false;
    options.statusBarTips = true;
    using S = kit::ShareSheet::Service;
    kit::ShareSheet::show(
        container, content, {S::SinaWeibo, S::TencentWeibo, S::QZone, S::WeChatSession, S::WeChatTimeline}, options,
        [](S, kit::ShareSheet::State state, int code, const QString& description) {
            // Only success and failure are reported; any other state passes without a message.
            if (state == kit::ShareSheet::State::Success) {
                kit::StatusHUD::showSuccessWithStatus(QStringLiteral("分享成功"));
            } else if (state == kit::ShareSheet::State::Fail) {
                auto* alert = new kit::Alert(
                    QString(), QStringLiteral("分享失败,错误码:%1,错误描述:%2").arg(code).arg(description), nullptr,
                    QStringLiteral("确定"));
                alert->show();
            }
        });
}

// The button's handler keeps `share`, so whatever the callback captures has to stay valid as long
// as the handler can run.
void addOfferShareButton(kit::ViewController* screen, std::function<void()> share)
{
    auto item = CustomBarButtonItem::initBarButtonWithTarget(screen, QString(), QStringLiteral("share_icon"), QString(),
                                                             QSizeF(20, 22),
                                                             [share = std::move(share)](kit::Button&) { share(); });
    screen->navigationItem().setRightBarButtonItem(item);
}

/*
 * Builds the share texts of the offer pages, opens the share sheet with an offer's picture, title
 * and link, and puts the button that starts it on a screen's bar. The two text functions cut their
 * times to the day through one helper, and the caller passes the finished text to shareOffer.
 */
#include "Deal/Offers/OfferShare.h"

#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Helpers/CustomTool.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"

namespace {

QString offerDateOrEmpty(const kit::Value& time)
{
    // "2016-05-01T10:00:00" becomes "2016-05-01".
    return time.isNull() ? QString() : CellText::changeString(time).left(10);
}

}  // namespace

QString groupShareText(const kit::Value& endtime)
{
    return endtime.isNull() ? QString() : QStringLiteral("最后签约期限：%1").arg(offerDateOrEmpty(endtime));
}

QString periodShareText(const kit::Value& starttime, const kit::Value& endtime)
{
    // The caption and "到" stay even when a time is null; only that date's place is left empty.
    return QStringLiteral("使用期限：%1到%2").arg(offerDateOrEmpty(starttime), offerDateOrEmpty(endtime)).left(235);
}

void shareOffer(kit::View* container, const QString& text, const kit::Value& row, const kit::Value& link)
{
    kit::log(QStringLiteral("点击分享"));
    CustomTool::analyticsEvent(QStringLiteral("favorable_share"));
    QString root = ApiServerRoot();
    // Drops the root's closing slash, so an "imgurl" that begins with one is not joined with two.
    if (root.endsWith(u'/'))
        root.chop(1);
    ShareHandOff::show(container,
                       ShareHandOff::content(text, QUrl(root + CellText::changeString(row[QStringLiteral("imgurl")])),
                                             CellText::changeString(row[QStringLiteral("title")]),
                                             CellText::isEmpty(link) ? QString() : CellText::changeString(link)));
}

void addOfferShareButton(kit::ViewController* screen, std::function<void()> share)
{
    // `share` is moved into the button's closure, so what it captures must stay valid for as long
    // as the button can be tapped, or be guarded by the caller.
    auto item = CustomBarButtonItem::initBarButtonWithTarget(screen, QString(), QStringLiteral("share_icon"), QString(),
                                                             QSizeF(20, 22),
                                                             [share = std::move(share)](kit::Button&) { share(); });
    screen->navigationItem().setRightBarButtonItem(item);
}

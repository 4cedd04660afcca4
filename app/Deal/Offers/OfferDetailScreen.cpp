/*
 * Takes a detail page from its request to its final layout. requestDetail shows the overlay and
 * posts the request, and detailReply spreads an accepted answer over the picture, the title, the
 * page's own figures and the button. It then loads the HTML, and the end of that load brings
 * control to webViewDidFinishLoad, which fits the scroll view to the measured text. The layout
 * must have set the outlets before the request goes out.
 */
#include "Deal/Offers/OfferDetailScreen.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/ImageViewLoading.h"

#include <algorithm>

using kit::Value;

namespace {

// A picture path of the server's ("/upload/..."), as an address under its root.
QUrl offerDetailPictureUrl(const Value& path)
{
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    return QUrl(root + CellText::changeString(path));
}

}  // namespace

OfferDetailScreen::OfferDetailScreen(QString pictureKey) : pictureKey_(std::move(pictureKey)) {}

void OfferDetailScreen::requestDetail(QVHttpClientDlegate::Callback callback,
                                      const std::function<void(DetailClient&)>& post)
{
    contentWebView->setDelegate(this);
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
    auto client = DetailClient::make();
    const auto delegate =
        QVReplyBlock::make(callback, this, [this](bool status, const Value& result) { detailReply(status, result); });
    // The delegate is attached before `post` runs, so the reply has a receiver from the start.
    client->setDelegate(delegate);
    post(*client);
}

void OfferDetailScreen::detailReply(bool status, const Value& result)
{
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.data = QVReplyShape::dictionary()});
    if (!reply)
        return;
    datadetails_ = reply.data();
    kit::setImageWithURL(imgView_top, offerDetailPictureUrl(datadetails_[pictureKey_]),
                         kit::Image::named(QStringLiteral("default_img_640x320")));
    label_title->setText(CellText::changeString(datadetails_[QStringLiteral("title")]));
    showDetail(datadetails_);
    // This only ever switches the button off. A detail without `isenroll` leaves it as it was and
    // does not restore it.
    if (datadetails_[QStringLiteral("isenroll")].boolValue())
        markSignedUp();
    contentWebView->loadHTMLString(CellText::changeString(datadetails_[QStringLiteral("content")]));
}

void OfferDetailScreen::markSignedUp()
{
    btn_now_apply->setTitle(QStringLiteral("已报名"));
    btn_now_apply->setBackgroundColor(AppStyle::Colour::offerWaiting);
    btn_now_apply->setEnabled(false);
}

void OfferDetailScreen::webViewDidFinishLoad(kit::WebView& webView)
{
    webView.evaluateJavaScript(
        QStringLiteral("document.body.offsetHeight"), kit::guarded(this, [this](const Value& height) {
            // The script's answer comes in a callback, so the frames are read here, at the time
            // they are changed.
            const double width = mainScrollView->frame().width();
            const QRectF f = contentWebView->frame();
            // With a height of 500 and y 330 the web view ends at 330 + 510 = 840. A view below
            // it, 40 high, then goes to 850 and ends at 890, and the content becomes 900 high. A
            // negative height counts as 0.
            contentWebView->setFrame(QRectF(0, f.y(), width, std::max(0, height.intValue()) + 10.0));
            double bottom = contentWebView->frame().bottom() + 10;
            if (kit::View* below = belowContent()) {
                below->setFrame(QRectF(0, bottom, width, below->frame().height()));
                bottom = below->frame().bottom() + 10;
            }
            mainScrollView->setContentSize(QSizeF(width, bottom));
        }));
}

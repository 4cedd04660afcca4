#pragma once

#include "Deal/Offers/OfferDetailScreenModel.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientDetailEndpoints.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>

#include <functional>

// What the coupon and group-purchase detail pages share: the offer row they open with, the
// detail request ("加载中..." until its reply), the picture, title and main button on top, and the
// offer's own description, a web page that grows to its height with the page's scroll view. A
// refused or broken detail shows the server's message and leaves the page as it was. Each page
// adds its own figures and actions; what the pages read lives in their models.
class OfferDetailScreen : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    void setDetailsData(const kit::Value& value) { detailModel().setRow(value); }
    kit::Value detailsData() const { return detailModel().row(); }
    const kit::Value& datadetails() const { return detailModel().detail(); }

    void webViewDidFinishLoad(kit::WebView& webView) override;

    // Outlets of the layout.
    QPointer<kit::ScrollView> mainScrollView;
    QPointer<kit::ImageView> imgView_top;
    QPointer<kit::Label> label_title;
    QPointer<kit::Button> btn_now_apply;
    QPointer<kit::WebView> contentWebView;

protected:
    using DetailClient = QVHttpClientWith<QVHttpClientDetailEndpoints>;

    OfferDetailScreen() = default;

    // The page's model, which reads the row and the detail.
    virtual OfferDetailScreenModel& detailModel() = 0;
    virtual const OfferDetailScreenModel& detailModel() const = 0;

    // Shows the loading overlay and sends the page's detail request through `post`.
    void requestDetail(QVHttpClientDlegate::Callback callback, const std::function<void(DetailClient&)>& post);
    // The page's own figures of an accepted detail.
    virtual void showDetail() = 0;
    // The view that follows the description down the page, if any.
    virtual kit::View* belowContent() const { return nullptr; }
    // The main button once the user has signed up for (or holds) the offer: "已报名", off.
    void markSignedUp();

private:
    void detailReply(bool status, const kit::Value& result);
};

// The layout's shared part: the page ground with its scroll view, the picture, the white block of
// figures `blockHeight` high under it with the title; answers the block.
kit::View* buildOfferDetailHead(OfferDetailScreen* screen, double blockHeight);

#pragma once

#include "House/HouseNewsDetailsVCModel.h"
#include "kit/foundation/Value.h"
#include "kit/ui/ActivityIndicator.h"
#include "kit/ui/Button.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/WebView.h"

#include <QPointer>
#include <QStringList>

#include <memory>

class PBPhotoBrowser;

// "详情": one market-news article, a page of the server, in a web view. A picture tapped in the
// article opens the photo browser on the article's pictures; the article can be shared once it
// has loaded.
class HouseNewsDetailsVC : public kit::ViewController, public kit::WebViewDelegate {
    Q_OBJECT

public:
    static const QString kFailureText;

    HouseNewsDetailsVC();

    // The row the opener hands over: `url`, `nid` or `id` give the page; `title`, `imgurl` and
    // `content` are shared.
    void setInfoDic(const kit::Value& value) { infoDic_ = value; }
    kit::Value infoDic() const { return infoDic_; }
    // 11: the page is `url`; 10: the article is `nid`; otherwise the article is `id`.
    void setFromTag(int value) { fromTag_ = value; }
    int fromTag() const { return fromTag_; }
    QString sid() const { return model_.sid(); }
    QString urlstr() const { return model_.pageUrl(); }

    void loadView() override;
    void viewDidLoad() override;

    void leftBarBtnAction(kit::Control* sender);
    void sharedbtnAction(kit::Button* sender);
    void shareAllButtonClickHandler(kit::Button* sender);
    // The parts of a picture link ("...iosapp...#a|b|c#b"): opens the browser on b.
    void tapImage(const QStringList& parts);
    // The reply handler of the article request, which the page does not send.
    void getInformationDetails(bool status, const kit::Value& result);

    // kit::WebViewDelegate
    bool shouldStartLoadWithRequest(kit::WebView& webView, const QString& url,
                                    kit::WebViewNavigationType navigationType) override;
    void webViewDidFinishLoad(kit::WebView& webView) override;
    void didFailLoadWithError(kit::WebView& webView, const kit::Error& error) override;

    // The share button in the bar.
    kit::Button* shareButton() const { return shareButton_; }
    // The photo browser the last picture link opened.
    std::shared_ptr<PBPhotoBrowser> photoBrowser() const { return photoBrowser_.lock(); }

    QPointer<kit::WebView> mainWebVIew;
    QPointer<kit::ActivityIndicator> activityIndicator;

private:
    void showPictures(const HouseNewsDetailsVCModel::Pictures& pictures);

    kit::Value infoDic_ = kit::Value::dictionary();
    int fromTag_ = 0;
    HouseNewsDetailsVCModel model_;
    kit::Value data_ = kit::Value::dictionary();
    QPointer<kit::Button> shareButton_;
    std::weak_ptr<PBPhotoBrowser> photoBrowser_;
};

// The layout "HouseNewsDetailsVC": the web page and the spinner over it while it loads.
void buildHouseNewsDetailsVC(HouseNewsDetailsVC* controller);

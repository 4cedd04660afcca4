/*
 * Loads one article page into a web view, opens its picture links in a photo browser and hands the
 * article to a share. loadView builds the widgets, viewDidLoad gives the row to the model and
 * starts the request, and the web view then reports back through the delegate methods. These stop
 * the spinner and, after a successful load, enable the share button. Loading and sharing both take
 * the page address from the model, so they agree.
 */
#include "House/HouseNewsDetailsVC.h"

#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVReplyCheck.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"

#include <QUrl>

const QString HouseNewsDetailsVC::kFailureText = QStringLiteral("加载失败！");

namespace {

// The server root without its final "/".
QString serverRoot()
{
    // The model joins this root to paths that begin with "/", so a root kept with its own "/"
    // would give a double slash.
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

}  // namespace

HouseNewsDetailsVC::HouseNewsDetailsVC() = default;

void HouseNewsDetailsVC::loadView()
{
    buildHouseNewsDetailsVC(this);
}

void HouseNewsDetailsVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    AppStyle::PushedBar bar;
    bar.titleFont = AppStyle::Font::articleTitle();
    AppStyle::dressPushedScreen(this, QStringLiteral("详情"), bar);
    auto share = CustomBarButtonItem::initBarButtonWithTarget(
        this, QString(), QStringLiteral("share_icon"), QString(), QSizeF(20, 22),
        [this](kit::Button& sender) { sharedbtnAction(&sender); });
    // The button view is kept so that webViewDidFinishLoad can enable it; until then there is no
    // loaded article to share.
    shareButton_ = share->buttonView();
    shareButton_->setEnabled(false);
    navigationItem().setRightBarButtonItem(share);
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);

    // The row and the tag are read here once, so the opener has to set both before the view loads.
    // pageUrl() is empty until this call.
    model_.setRow(infoDic_, fromTag_, serverRoot());
    if (mainWebVIew) {
        // The delegate is set before the request starts, so that the callbacks of the first load
        // arrive here too.
        mainWebVIew->setDelegate(this);
        mainWebVIew->loadRequest(model_.pageUrl());
    }
}

void HouseNewsDetailsVC::leftBarBtnAction(kit::Control*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void HouseNewsDetailsVC::webViewDidFinishLoad(kit::WebView&)
{
    if (activityIndicator)
        activityIndicator->stopAnimating();
    if (shareButton_)
        shareButton_->setEnabled(true);
}

void HouseNewsDetailsVC::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    // The share button is not touched: if the first load fails, it stays disabled.
    if (activityIndicator)
        activityIndicator->stopAnimating();
    AppStyle::Hud::failure(kFailureText);
}

bool HouseNewsDetailsVC::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    // A picture link is only a signal to open the browser. Returning false keeps the web view on
    // the article instead of following the link.
    if (const auto pictures = HouseNewsDetailsVCModel::picturesOf(url)) {
        showPictures(*pictures);
        return false;
    }
    return true;
}

void HouseNewsDetailsVC::tapImage(const QStringList& parts)
{
    if (const auto pictures = HouseNewsDetailsVCModel::picturesFrom(parts))
        showPictures(*pictures);
}

void HouseNewsDetailsVC::showPictures(const HouseNewsDetailsVCModel::Pictures& pictures)
{
    std::vector<std::shared_ptr<PBPhoto>> photos;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x428"));
    // The photos keep the order of the addresses, because pictures.index counts in that list.
    for (const QString& address : pictures.addresses)
        photos.push_back(PBPhoto::loading(QUrl(address), placeholder));
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos(photos);
    browser->setCurrentPhotoIndex(static_cast<unsigned>(pictures.index));
    browser->show();
    // Only a weak reference is stored, so photoBrowser() gives null once the browser has gone.
    photoBrowser_ = browser;
}

void HouseNewsDetailsVC::getInformationDetails(bool status, const kit::Value& result)
{
    // A reply that does not pass the check leaves data_ as it was.
    if (const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kFailureText}))
        data_ = reply.data();
}

void HouseNewsDetailsVC::sharedbtnAction(kit::Button* sender)
{
    shareAllButtonClickHandler(sender);
}

void HouseNewsDetailsVC::shareAllButtonClickHandler(kit::Button*)
{
    ShareHandOff::show(
        view(),
        ShareHandOff::content(model_.shareText(), QUrl(model_.sharePicture()), model_.shareTitle(), model_.pageUrl()));
}

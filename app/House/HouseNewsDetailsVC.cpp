#include "House/HouseNewsDetailsVC.h"

#include "AppShell/Shell/ShareHandOff.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/PhotoBrowser/PBPhoto.h"
#include "AppShell/PhotoBrowser/PBPhotoBrowser.h"
#include "AppShell/Stores/UserDefaults.h"
#include "AppShell/Shell/ApiConfig.h"
#include "Network/QVReplyCheck.h"
#include "kit/foundation/Format.h"
#include "kit/ui/ImageViewLoading.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/Window.h"

#include <QUrl>

const QString HouseNewsDetailsVC::kFailureText = QStringLiteral("加载失败！");

namespace {

// The server root without its final "/".
QString serverRoot()
{
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    return root;
}

QString plain(const kit::Value& value)
{
    if (value.isString())
        return value.toString();
    return value.isNumber() ? value.description() : QString();
}

}  // namespace

HouseNewsDetailsVC::HouseNewsDetailsVC() = default;

void HouseNewsDetailsVC::loadView()
{
    const QSizeF screen = kit::Window::screenSize();
    kit::WebView* web = AppStyle::Page::webPage(this);
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    spinner->setFrame(QRectF((screen.width() - 20) / 2, (screen.height() - 20) / 2, 20, 20));
    spinner->setHidesWhenStopped(true);
    spinner->startAnimating();
    view()->addSubview(spinner);
    mainWebVIew = web;
    activityIndicator = spinner;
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
    shareButton_ = share->buttonView();
    shareButton_->setEnabled(false);
    navigationItem().setRightBarButtonItem(share);
    if (kit::NavigationController* navigation = navigationController())
        navigation->setNavigationBarHidden(false, false);

    if (fromTag_ == 11) {
        urlstr_ = plain(infoDic_[QStringLiteral("url")]);
    } else {
        sid_ = plain(infoDic_[fromTag_ == 10 ? QStringLiteral("nid") : QStringLiteral("id")]);
        // An absent id asks for the page of no article, which says so itself.
        urlstr_ = kit::stringWithFormat(QStringLiteral("%@/app/html/news.html?id=%@&ios=1"),
                                        {serverRoot(), QString::fromUtf8(QUrl::toPercentEncoding(sid_))});
    }
    if (mainWebVIew) {
        mainWebVIew->setDelegate(this);
        mainWebVIew->loadRequest(urlstr_);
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
    if (activityIndicator)
        activityIndicator->stopAnimating();
    AppStyle::Hud::failure(kFailureText);
}

bool HouseNewsDetailsVC::shouldStartLoadWithRequest(kit::WebView&, const QString& url, kit::WebViewNavigationType)
{
    const QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
    const QStringList parts = decoded.split(u'#');
    if (parts.size() >= 2 && parts.front().contains(QStringLiteral("iosapp"))) {
        tapImage(parts);
        return false;
    }
    return true;
}

void HouseNewsDetailsVC::tapImage(const QStringList& parts)
{
    if (parts.size() < 2)
        return;
    const QStringList addresses = parts[1].split(u'|');
    std::vector<std::shared_ptr<PBPhoto>> photos;
    const kit::Image placeholder = kit::Image::named(QStringLiteral("default_img_640x428"));
    for (QString address : addresses) {
        address.replace(QStringLiteral("thumbnail"), QStringLiteral("bmiddle"));
        photos.push_back(PBPhoto::loading(QUrl(address), placeholder));
    }
    // A tapped picture that is not among the listed ones opens the first.
    const qsizetype index = addresses.indexOf(parts.back());
    auto browser = std::make_shared<PBPhotoBrowser>();
    browser->setPhotos(photos);
    browser->setCurrentPhotoIndex(index < 0 ? 0u : static_cast<unsigned>(index));
    browser->show();
    photoBrowser_ = browser;
}

void HouseNewsDetailsVC::getInformationDetails(bool status, const kit::Value& result)
{
    if (const QVReplyCheck reply = QVReplyCheck::take(status, result, {.failureText = kFailureText}))
        data_ = reply.data();
}

void HouseNewsDetailsVC::sharedbtnAction(kit::Button* sender)
{
    shareAllButtonClickHandler(sender);
}

QString HouseNewsDetailsVC::shareText() const
{
    QString content = plain(infoDic_[QStringLiteral("content")]);
    if (content.size() >= 236)
        content = content.left(235);
    return kit::stringWithFormat(QStringLiteral("%@ %@"), {content, urlstr_});
}

void HouseNewsDetailsVC::shareAllButtonClickHandler(kit::Button*)
{
    ShareHandOff::show(view(),
                       ShareHandOff::content(shareText(),
                                             QUrl(serverRoot() + plain(infoDic_[QStringLiteral("imgurl")])),
                                             plain(infoDic_[QStringLiteral("title")]), urlstr_));
}

#include "AdShowViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Style/Hud.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"

const QString AdShowViewController::kLoadingText = QStringLiteral("加载中...");
const QString AdShowViewController::kFailureText = QStringLiteral("加载失败！");

AdShowViewController::AdShowViewController(const QString& nibName) : nibName_(nibName) {}

AdShowViewController::~AdShowViewController()
{
    if (titleLabel_ && !titleLabel_->parentWidget())
        delete titleLabel_.data();
}

void AdShowViewController::loadView()
{
    buildAdShowViewController(this);
}

void AdShowViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    buildNavigationBar();
    if (!mainWebView)
        return;
    mainWebView->setDelegate(this);
    mainWebView->loadRequest(outUrlStr_);
}

void AdShowViewController::buildNavigationBar()
{
    auto* title = AppStyle::titleLabel(adTitle_);
    titleLabel_ = title;
    AppStyle::PushedBar bar =
        AppStyle::PushedBar::wordsBack(QStringLiteral("back_prev_n.png"), QStringLiteral("back_prev_p.png"));
    bar.titleView = title;
    bar.back = [this](kit::Button* button) { backBtnAction(button); };
    AppStyle::dressPushedScreen(this, adTitle_, bar);
}

void AdShowViewController::backBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void AdShowViewController::webViewDidStartLoad(kit::WebView&)
{
    AppStyle::Hud::progress(kLoadingText);
}

void AdShowViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    AppStyle::Hud::dismiss();
    // The page's title arrives after the load; the screen may have gone by then, and the web
    // view with it, which drops the answer.
    webView.evaluateJavaScript(QStringLiteral("document.title"), kit::guarded(this, [this](const kit::Value& title) {
                                   adTitle_ = title.isString() ? title.toString() : QString();
                                   buildNavigationBar();
                               }));
}

void AdShowViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    AppStyle::Hud::failure(kFailureText);
}

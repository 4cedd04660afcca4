/*
 * Shows a web page under a navigation bar whose title follows the page. loadView builds the
 * widgets, viewDidLoad makes the bar and starts the request, and the web view then reports through
 * the delegate methods, which drive the status HUD. After a finished load the page is asked for
 * its title and the bar is built again with the answer, so buildNavigationBar has to cope with
 * repeated runs. The title label is deleted here only while it has no parent widget.
 */
#include "AdShowViewController.h"

#include "AppStyle.h"
#include "CustomBarButtonItem.h"
#include "kit/ui/Button.h"
#include "kit/ui/Font.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/StatusHUD.h"

const QString AdShowViewController::kLoadingText = QStringLiteral("加载中...");
const QString AdShowViewController::kFailureText = QStringLiteral("加载失败！");

AdShowViewController::AdShowViewController(const QString& nibName) : nibName_(nibName) {}

AdShowViewController::~AdShowViewController()
{
    // Cuts the callbacks first, so a load still running cannot report to a screen that is being
    // destroyed.
    if (mainWebView)
        mainWebView->setDelegate(nullptr);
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
    // The delegate goes in before the request, so the start of the load is already heard.
    mainWebView->setDelegate(this);
    mainWebView->loadRequest(outUrlStr_);
}

void AdShowViewController::buildNavigationBar()
{
    // Kept until the end, because only after the bar has had its chance to swap labels does the
    // parent tell whether the old one is still in use. The QPointer turns null if the bar deletes
    // the label itself.
    const QPointer<kit::Label> previous = titleLabel_;
    auto* title = AppStyle::titleLabel(adTitle_);
    titleLabel_ = title;
    navigationItem().titleView = title;

    navigationItem().setLeftBarButtonItem(CustomBarButtonItem::initBarButtonWithTarget(
        this, QStringLiteral("返回"), QStringLiteral("back_prev_n.png"), QStringLiteral("back_prev_p.png"),
        QSizeF(50, 30), [this](kit::Button& button) { backBtnAction(&button); }));

    if (kit::NavigationController* navigation = navigationController()) {
        navigation->navigationBar()->setBackgroundImage(AppStyle::barPicture());
        // Shown already: the bar takes the new title at once.
        if (navigation->topViewController() == this)
            navigation->navigationBar()->showItem(&navigationItem(), nullptr);
    }
    // A title the bar has let go of (or never showed) has no one else to delete it.
    if (previous && !previous->parentWidget())
        delete previous.data();
}

void AdShowViewController::backBtnAction(kit::Button*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void AdShowViewController::webViewDidStartLoad(kit::WebView&)
{
    kit::StatusHUD::showWithStatus(kLoadingText);
}

void AdShowViewController::webViewDidFinishLoad(kit::WebView& webView)
{
    kit::StatusHUD::dismiss();
    // The page's title arrives after the load; the screen may have gone by then, and the web
    // view with it, which drops the answer.
    QPointer<AdShowViewController> self(this);
    webView.evaluateJavaScript(QStringLiteral("document.title"), [self](const kit::Value& title) {
        if (!self)
            return;
        // An answer that is not text leaves the title empty, replacing the one shown so far.
        self->adTitle_ = title.isString() ? title.toString() : QString();
        self->buildNavigationBar();
    });
}

void AdShowViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    kit::StatusHUD::showErrorWithStatus(kFailureText);
}

/*
 * Shows one project dynamic as a server page in a web view. The id has to be set before the view
 * loads, since viewDidLoad builds the address and requests it once. From then on the web view's
 * callbacks drive the progress notice: a start shows it, a finished load dismisses it and a
 * failure shows an error message.
 */
#include "House/ProjectPage/DynamicInfoViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Hud.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Style/CustomBarButtonItem.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/NavigationController.h"

#include <QUrl>

DynamicInfoViewController::DynamicInfoViewController() = default;

QString DynamicInfoViewController::pageAddress() const
{
    // The id is percent-encoded so that its characters cannot break the query: "a&b" is sent as
    // "a%26b".
    return ApiServerRoot() +
        kit::stringWithFormat(QStringLiteral("app/html/news.html?id=%@"),
                              {QString::fromUtf8(QUrl::toPercentEncoding(hid_))});
}

void DynamicInfoViewController::loadView()
{
    mainWebView = AppStyle::Page::webPage(this);
}

void DynamicInfoViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    if (mainWebView) {
        // Set before the request so that the start of the load is reported here too.
        mainWebView->setDelegate(this);
        mainWebView->loadRequest(pageAddress());
    }
    AppStyle::dressPushedScreen(this, QStringLiteral("动态详情页"));
}

void DynamicInfoViewController::leftBarBtnAction(kit::Control*)
{
    if (kit::NavigationController* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void DynamicInfoViewController::webViewDidStartLoad(kit::WebView&)
{
    AppStyle::Hud::progress(QStringLiteral("加载中..."));
}

void DynamicInfoViewController::webViewDidFinishLoad(kit::WebView&)
{
    AppStyle::Hud::dismiss();
}

void DynamicInfoViewController::didFailLoadWithError(kit::WebView&, const kit::Error&)
{
    AppStyle::Hud::failure(QStringLiteral("加载失败！"));
}

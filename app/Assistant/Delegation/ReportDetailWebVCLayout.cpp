/*
 * Lays out the report screen from back to front: web view, share strip and, on top, a failure view
 * that stays hidden until the controller shows it.
 */
#include "Assistant/Delegation/ReportDetailWebVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Assistant/Delegation/DelegationStyle.h"

namespace {

constexpr double kShareStripHeight = 44;

}  // namespace

void buildReportDetailWebVC(ReportDetailWebVC* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white);

    auto* web = new kit::WebView(AppStyle::Page::frameAbove(kShareStripHeight));
    web->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    web->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(web);
    controller->webView = web;

    // Pinned to the page's bottom edge: with a page bottom of 667 the strip starts at 623. The
    // flexible top margin keeps it there when the root grows, while the web view takes up the
    // extra height.
    auto* share = new kit::Button(QRectF(0, page.bottom() - kShareStripHeight, width, kShareStripHeight));
    share->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    AppStyle::buttonTitle(share, AppStyle::Font::button(), AppStyle::Colour::white);
    share->setTitle(QStringLiteral("发送给亲朋帮我选"));
    share->setBackgroundColor(AppStyle::Colour::shareReport);
    root->addSubview(share);
    controller->shareButton = share;

    auto* failed = new kit::View(page);
    failed->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    failed->setBackgroundColor(AppStyle::Colour::body);
    failed->setHidden(true);
    AppStyle::label(failed, QRectF(0, 0, width, failed->frame().height()), DelegationStyle::failedPage(),
                    ReportDetailWebVCModel::kFailedPageText);
    // Added last because later subviews lie over earlier ones, and this one has to cover both.
    root->addSubview(failed);
    controller->failedView = failed;

    controller->setView(root);
}

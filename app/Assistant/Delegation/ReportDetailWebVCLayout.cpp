#include "Assistant/Delegation/ReportDetailWebVC.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Font.h"
#include "kit/ui/Window.h"

namespace {

constexpr double kShareStripHeight = 44;

}  // namespace

void buildReportDetailWebVC(ReportDetailWebVC* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::white);
    root->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);

    auto* web = new kit::WebView(QRectF(0, top, width, screen.height() - top - kShareStripHeight));
    web->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    web->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(web);
    controller->webView = web;

    auto* share = new kit::Button(QRectF(0, screen.height() - kShareStripHeight, width, kShareStripHeight));
    share->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleTopMargin);
    share->titleLabel()->setFont(kit::Font::system(15));
    share->setTitle(QStringLiteral("发送给亲朋帮我选"));
    share->setTitleColor(AppStyle::Colour::white);
    share->setBackgroundColor(AppStyle::Colour::shareReport);
    root->addSubview(share);
    controller->shareButton = share;

    auto* failed = new kit::View(QRectF(0, top, width, screen.height() - top));
    failed->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    failed->setBackgroundColor(AppStyle::Colour::body);
    failed->setHidden(true);
    AppStyle::label(failed, QRectF(0, 0, width, failed->frame().height()),
                    AppStyle::text(18, AppStyle::Colour::border, Qt::AlignCenter), ReportDetailWebVC::kFailedPageText);
    root->addSubview(failed);
    controller->failedView = failed;

    controller->setView(root);
}

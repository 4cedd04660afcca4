#include "Wallet/Referral/RuleViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"

void buildRuleViewController(RuleViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::white);
    auto* web = new kit::WebView(QRectF(0, top, screen.width(), screen.height() - top));
    web->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    root->addSubview(web);
    controller->myWebView = web;
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    spinner->setCenter(QPointF(screen.width() / 2, top + (screen.height() - top) / 2));
    root->addSubview(spinner);
    spinner->startAnimating();
    controller->activityIndicator = spinner;
    controller->setView(root);
}

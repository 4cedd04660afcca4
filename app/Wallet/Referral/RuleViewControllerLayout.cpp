#include "Wallet/Referral/RuleViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

void buildRuleViewController(RuleViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double top = AppStyle::Metric::navigationBarBottom;
    kit::WebView* web = AppStyle::Page::webPage(controller);
    controller->myWebView = web;
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    spinner->setCenter(QPointF(screen.width() / 2, top + (screen.height() - top) / 2));
    controller->view()->addSubview(spinner);
    spinner->startAnimating();
    controller->activityIndicator = spinner;
}

/*
 * Builds the rules screen; webPage() runs first because the spinner is then added to the
 * controller's view, and the spinner turns before a page is even asked for.
 */
#include "Wallet/Referral/RuleViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

void buildRuleViewController(RuleViewController* controller)
{
    kit::WebView* web = AppStyle::Page::webPage(controller);
    controller->myWebView = web;
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    spinner->setCenter(AppStyle::Page::frame().center());
    controller->view()->addSubview(spinner);
    spinner->startAnimating();
    controller->activityIndicator = spinner;
}

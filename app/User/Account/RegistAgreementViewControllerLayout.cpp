/*
 * Puts the shared web page view into the controller's outlet.
 */
#include "User/Account/RegistAgreementViewController.h"

#include "AppShell/Style/Page.h"

void buildRegistAgreementViewController(RegistAgreementViewController* controller)
{
    controller->mainWebView = AppStyle::Page::webPage(controller);
}

#include "User/Account/RegistAgreementViewController.h"

#include "User/PageUnderBar.h"

void buildRegistAgreementViewController(RegistAgreementViewController* controller)
{
    controller->mainWebView = PageUnderBar::webPage(controller);
}

#include "AdShowViewController.h"

#include "AppShell/Style/Page.h"

void buildAdShowViewController(AdShowViewController* controller)
{
    // Below the status area and the bar, which lie over the top of the screen's view.
    controller->mainWebView = AppStyle::Page::webPage(controller);
}

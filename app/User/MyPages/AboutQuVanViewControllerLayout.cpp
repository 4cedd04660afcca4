/*
 * Fills the screen's mainWebView outlet with the web page view that the shared style builds.
 */
#include "User/MyPages/AboutQuVanViewController.h"

#include "AppShell/Style/Page.h"

void buildAboutQuVanViewController(AboutQuVanViewController* controller)
{
    controller->mainWebView = AppStyle::Page::webPage(controller);
}

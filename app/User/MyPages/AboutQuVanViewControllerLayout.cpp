#include "User/MyPages/AboutQuVanViewController.h"

#include "User/PageUnderBar.h"

void buildAboutQuVanViewController(AboutQuVanViewController* controller)
{
    controller->mainWebView = PageUnderBar::webPage(controller);
}

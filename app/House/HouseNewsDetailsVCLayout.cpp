/*
 * Builds the article page's widgets and hands them to the controller through its outlets. The
 * spinner already runs when the view appears, and the controller's load callbacks stop it.
 */
#include "House/HouseNewsDetailsVC.h"

#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"

void buildHouseNewsDetailsVC(HouseNewsDetailsVC* controller)
{
    kit::WebView* web = AppStyle::Page::webPage(controller);
    // Centred on the screen, not on the page.
    const QSizeF screen = kit::Window::screenSize();
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    // Half of what the 20-point spinner leaves free goes on either side: a screen 320 wide gives x
    // = 150.
    spinner->setFrame(QRectF((screen.width() - 20) / 2, (screen.height() - 20) / 2, 20, 20));
    // Stopping the spinner also hides it, so the callbacks need no second step.
    spinner->setHidesWhenStopped(true);
    spinner->startAnimating();
    controller->view()->addSubview(spinner);
    controller->mainWebVIew = web;
    controller->activityIndicator = spinner;
}

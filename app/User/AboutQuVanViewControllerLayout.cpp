/*
 * Builds the screen's view: a white root holding one web view that fills the space below the
 * navigation bar, then hands both to the controller.
 */
#include "User/AboutQuVanViewController.h"

#include "AppShell/AppStyle.h"
#include "kit/ui/Window.h"

void buildAboutQuVanViewController(AboutQuVanViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::white);
    root->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    const double top = AppStyle::Metric::navigationBarBottom;
    // The bar's height is taken off, so the web view's bottom edge meets the screen's.
    auto* web = new kit::WebView(QRectF(0, top, screen.width(), screen.height() - top));
    web->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    web->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(web);
    controller->setView(root);
    controller->mainWebView = web;
}

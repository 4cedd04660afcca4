#include "AdShowViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"

void buildAdShowViewController(AdShowViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::white);
    root->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);

    // Below the status area and the bar, which lie over the top of the screen's view.
    auto* web = new kit::WebView(QRectF(0, 64, screen.width(), screen.height() - 64));
    web->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    web->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(web);

    controller->setView(root);
    controller->mainWebView = web;
}

#include "AppShell/Style/Page.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"

void buildRedPacketDetailVC(RedPacketDetailVC* screen)
{
    kit::WebView* web = AppStyle::Page::webPage(screen);
    screen->myWebView = web;
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    const QSizeF size = kit::ActivityIndicator::sizeForStyle(kit::ActivityIndicator::Style::Gray);
    const QRectF page = AppStyle::Page::frame();
    spinner->setFrame(QRectF(page.center() - QPointF(size.width() / 2, size.height() / 2), size));
    spinner->setHidesWhenStopped(true);
    screen->view()->addSubview(spinner);
    screen->activityIndicator = spinner;
}

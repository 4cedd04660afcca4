/*
 * Builds the activity page's view, a web page and a grey spinner at the centre, and leaves both in
 * the outlets RedPacketDetailVC drives.
 */
#include "AppShell/Style/Page.h"
#include "Wallet/RedPacket/RedPacketDetailVC.h"

void buildRedPacketDetailVC(RedPacketDetailVC* screen)
{
    kit::WebView* web = AppStyle::Page::webPage(screen);
    screen->myWebView = web;
    auto* spinner = new kit::ActivityIndicator(kit::ActivityIndicator::Style::Gray);
    spinner->setCenter(AppStyle::Page::frame().center());
    spinner->setHidesWhenStopped(true);
    screen->view()->addSubview(spinner);
    screen->activityIndicator = spinner;
}

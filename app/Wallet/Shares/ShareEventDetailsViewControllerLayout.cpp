/*
 * Builds the activity page's views: a scroll area with the web view, a fixed bar with two buttons
 * below it, and a loose button for the navigation bar. Each widget the screen works with is stored
 * in its outlet, and the root is handed over last. The screen's loadView calls this, so the
 * outlets are filled before viewDidLoad wires them.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/Shares/ShareEventDetailsViewController.h"
#include "Wallet/Shares/SharesStyle.h"

namespace {

// Used for both the scroll area and the bar, so that the two meet at one edge. The buttons fill it
// exactly: 7 above, 36 high, 7 below.
constexpr double kShareButtonBarHeight = 50;

kit::Button* shareBarButton(kit::View* parent, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, SharesStyle::shareButton().font, SharesStyle::shareButton().colour);
    button->setTitle(title);
    button->setCornerRadius(2);
    button->setClipsToBounds(true);
    parent->addSubview(button);
    return button;
}

}  // namespace

void buildShareEventDetailsViewController(ShareEventDetailsViewController* screen)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::white);
    const QRectF page = AppStyle::Page::frame();
    auto* scroll = new kit::ScrollView(AppStyle::Page::frameAbove(kShareButtonBarHeight));
    root->addSubview(scroll);
    screen->mainScrollView = scroll;
    auto* web = new kit::WebView(scroll->bounds());
    web->setBackgroundColor(AppStyle::Colour::white);
    scroll->addSubview(web);
    // Content as large as the bounds leaves the outer view nothing to scroll; a long page scrolls
    // inside the web view.
    scroll->setContentSize(scroll->bounds().size());
    screen->webView = web;

    auto* bar = new kit::View(QRectF(0, page.bottom() - kShareButtonBarHeight, page.width(), kShareButtonBarHeight));
    bar->setBackgroundColor(AppStyle::Colour::footer);
    auto* line = new kit::View(QRectF(0, 0, page.width(), AppStyle::Metric::hairline));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    bar->addSubview(line);
    // The 30 is three gaps of 10: left, middle and right. A page 320 wide gives 145, so the
    // buttons span 10 to 155 and 165 to 310.
    const double half = (page.width() - 30) / 2;
    screen->detailBtn = shareBarButton(bar, QRectF(10, 7, half, 36), QStringLiteral("活动楼盘"));
    screen->shareBtn = shareBarButton(bar, QRectF(20 + half, 7, half, 36), QStringLiteral("立即分享"));
    root->addSubview(bar);

    // The bar's "规则": framed, black on clear and half seen, light grey while pressed.
    auto* rules = new kit::Button(QRectF(0, 0, 70, 30));
    AppStyle::buttonTitle(rules, AppStyle::Font::barButton(), AppStyle::Colour::black);
    rules->setTitle(QStringLiteral("规则"));
    rules->setTitleColor(AppStyle::Colour::placeholderText, kit::Control::Highlighted);
    rules->setBackgroundColor(AppStyle::Colour::clear);
    rules->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::hairline);
    rules->setCornerRadius(4);
    rules->setAlpha(0.5);
    // Not added to the root: buildNavigationBar puts it into the navigation item.
    screen->rulesBtn = rules;
    screen->setView(root);
}

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/Shares/PrizeToShareViewController.h"

void buildPrizeToShareViewController(PrizeToShareViewController* screen)
{
    screen->mainTable = AppStyle::Page::plainList(screen);

    // The bar's "我的分享": framed, black on clear, light grey while pressed. The navigation item
    // owns it once the screen puts it there.
    auto* mine = new kit::Button(QRectF(0, 0, 70, 30));
    AppStyle::buttonTitle(mine, AppStyle::Font::barButton(), AppStyle::Colour::black);
    mine->setTitle(QStringLiteral("我的分享"));
    mine->setTitleColor(AppStyle::Colour::placeholderText, kit::Control::Highlighted);
    mine->setBackgroundColor(AppStyle::Colour::clear);
    mine->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::hairline);
    mine->setCornerRadius(4);
    screen->myShareBtn = mine;
}

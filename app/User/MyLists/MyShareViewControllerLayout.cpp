#include "User/MyLists/MyShareViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

void buildMyShareViewController(MyShareViewController* controller)
{
    // The list starts 10 points under the bar.
    const QRectF page = AppStyle::Page::frame().adjusted(0, 10, 0, 0);
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    auto* table = new kit::TableView(page);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    controller->mainTable = table;

    // The bar's "我的奖励": framed, black on clear, light grey while pressed. The navigation item
    // owns it once the screen puts it there.
    auto* rewards = new kit::Button(QRectF(0, 0, 70, 30));
    AppStyle::buttonTitle(rewards, AppStyle::Font::barButton(), AppStyle::Colour::black);
    rewards->setTitle(MyShareViewController::kRewardsTitle);
    rewards->setTitleColor(AppStyle::Colour::placeholderText, kit::Control::Highlighted);
    rewards->setBackgroundColor(AppStyle::Colour::clear);
    rewards->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::border);
    rewards->setCornerRadius(3);
    controller->rewardsBtn = rewards;
    controller->setView(root);
}

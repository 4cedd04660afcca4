/*
 * Builds the widget tree of the referral project list and leaves each widget the controller works
 * with in one of its outlets. Widths and the table's height follow the page's frame, while the
 * filter bar's height and the table's top are fixed numbers that have to be kept in step by hand.
 * The tree is handed to the controller last, when it is complete.
 */
#include "Wallet/Referral/RecommendViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Wallet/WalletLayout.h"

namespace {

kit::Button* filterButton(kit::View* bar, const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame);
    AppStyle::buttonTitle(button, AppStyle::Font::filterTab(), AppStyle::Colour::listText);
    button->setTitle(title);
    button->setTitleColor(AppStyle::Colour::price, kit::Control::Highlighted);
    bar->addSubview(button);
    return button;
}

}  // namespace

void buildRecommendViewController(RecommendViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    const double listTop = 113;
    // The table takes what the page leaves below 113, so a page ending at 667 gives it a height of
    // 554.
    kit::TableView* table = WalletLayout::listTable(root, QRectF(0, listTop, width, page.bottom() - listTop));
    controller->mainTable = table;

    // The district and kind buttons, halves of a white bar with a line between them and under it.
    auto* bar = new kit::View(QRectF(0, page.top(), width, 49));
    bar->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(bar);
    controller->filterBar = bar;
    controller->regionBtn = filterButton(bar, QRectF(0, 0, width / 2, 44), QStringLiteral("区域"));
    controller->typeBtn = filterButton(bar, QRectF(width / 2, 0, width / 2, 44), QStringLiteral("类型"));
    // From 12 to 32, which leaves 12 above and below it within the 44 high buttons.
    auto* divider = new kit::View(QRectF(width / 2, 12, 0.5, 20));
    divider->setBackgroundColor(AppStyle::Colour::border);
    bar->addSubview(divider);
    auto* line = new kit::View(QRectF(0, 48.5, width, 0.5));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    bar->addSubview(line);

    controller->myRecommendBtn =
        WalletLayout::barButton(QStringLiteral("我的推荐"), QSizeF(70, 30), AppStyle::Colour::hairline, 4);
    controller->setView(root);
}

#include "House/ScreenHouesViewController.h"

#include "House/FilterTabBar.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Tap.h"

void buildScreenHouesViewController(ScreenHouesViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // The three tabs sit under the bar; the panel opens right below them, at 112.
    auto* bar = new kit::View(QRectF(0, page.top(), page.width(), 47.5));
    bar->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(bar);
    auto* line = new kit::View(QRectF(0, 111.5, page.width(), 0.5));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    root->addSubview(line);

    kit::Label* label = nullptr;
    kit::ImageView* arrow = nullptr;
    controller->regionBtn = makeFilterTab(bar, 0, QStringLiteral("区域"), &label, &arrow);
    controller->regionlabel = label;
    controller->addressSelectImg = arrow;
    controller->priceBtn = makeFilterTab(bar, 1, QStringLiteral("价格"), &label, &arrow);
    controller->pricelanel = label;
    controller->priceSelectImg = arrow;
    controller->featuresBtn = makeFilterTab(bar, 2, QStringLiteral("特色"), &label, &arrow);
    controller->featureslabel = label;
    controller->featureSelectImg = arrow;
    addFilterTabDividers(bar);

    kit::onTap(controller->regionBtn, controller, &ScreenHouesViewController::addressChooseAction);
    kit::onTap(controller->priceBtn, controller, &ScreenHouesViewController::priceChooseAction);
    kit::onTap(controller->featuresBtn, controller, &ScreenHouesViewController::featureChooseAction);

    auto* table = new kit::TableView(page.adjusted(0, 112 - page.top(), 0, 0), kit::TableView::Style::Plain);
    // The root's ground shows through: filling the table with the same grey again would paint
    // every pixel under the rows a second time at each scroll step.
    table->setBackgroundColor(AppStyle::Colour::clear);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    // Over the table, so that the panel opening under the tabs does not cover them.
    root->bringSubviewToFront(bar);

    controller->setView(root);
    controller->mainTable = table;
}

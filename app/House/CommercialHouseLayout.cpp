/*
 * Builds the page from top to bottom as tab strip, filter bar, hairline and table, and stores the
 * widgets in the controller's outlets. CommercialHouse::loadView calls it, and viewDidLoad then
 * relies on those outlets.
 */
#include "House/CommercialHouse.h"

#include "House/FilterTabBar.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Tap.h"
#include "House/HouseStyle.h"

void buildCommercialHouse(CommercialHouse* controller)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // Offices on the left half, shops on the right, the indicator under the shown one.
    auto* business = new TabStrip(QRectF(0, page.top(), page.width(), 41),
                                  {QStringLiteral("写字楼"), QStringLiteral("商铺")}, HouseStyle::commercialTabs());
    business->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(business);
    controller->businessView = business;

    // The filter buttons; the panel opens under them, at 155.
    auto* filters = new kit::View(QRectF(0, 105.5, page.width(), 49));
    filters->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(filters);
    // The filter bar ends at 105.5 + 49 = 154.5, so this half-point line closes the gap to the
    // table at 155.
    auto* hairline = new kit::View(QRectF(0, 154.5, page.width(), 0.5));
    hairline->setBackgroundColor(AppStyle::Colour::hairline);
    root->addSubview(hairline);
    // Both pointers are filled anew by each makeFilterTab call, so they must be copied to the
    // outlets before the next call.
    kit::Label* label = nullptr;
    kit::ImageView* arrow = nullptr;
    controller->regionBtn = makeFilterTab(filters, 0, QStringLiteral("区域"), &label, &arrow);
    controller->regionlabel = label;
    controller->addressSelectImg = arrow;
    controller->priceBtn = makeFilterTab(filters, 1, QStringLiteral("价格"), &label, &arrow);
    controller->pricelanel = label;
    controller->priceSelectImg = arrow;
    controller->featuresBtn = makeFilterTab(filters, 2, QStringLiteral("特色"), &label, &arrow);
    controller->featureslabel = label;
    controller->featureSelectImg = arrow;
    addFilterTabDividers(filters);

    kit::onTap(controller->regionBtn, controller, &CommercialHouse::RegionBtn);
    kit::onTap(controller->priceBtn, controller, &CommercialHouse::priceBtn_);
    kit::onTap(controller->featuresBtn, controller, &CommercialHouse::featuresBtn_);

    // Moves the top edge to 155 and leaves the bottom where it was: with a page top of 64, say, 91
    // is added.
    auto* table = new kit::TableView(page.adjusted(0, 155 - page.top(), 0, 0), kit::TableView::Style::Plain);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    // The table was added later and would otherwise lie over the filter bar.
    root->bringSubviewToFront(filters);

    controller->setView(root);
    controller->mainTable = table;
}

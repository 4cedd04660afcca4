#include "House/CommercialHouse.h"

#include "House/FilterTabBar.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Window.h"
#include "kit/ui/Tap.h"

namespace {

kit::Button* kindTab(kit::View* bar, double x, double width, const QString& title)
{
    auto* button = new kit::Button(QRectF(x, 0, width, 40), kit::Button::Type::Custom);
    button->setTitle(title);
    AppStyle::buttonTitle(button, AppStyle::Font::button(), AppStyle::Colour::listText);
    bar->addSubview(button);
    return button;
}

}  // namespace

void buildCommercialHouse(CommercialHouse* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    // Offices on the left half, shops on the right, the indicator under the shown one.
    auto* business = new kit::View(QRectF(0, 64, screen.width(), 41));
    business->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(business);
    controller->businessView = business;
    controller->officebuildingsBtn = kindTab(business, 0, screen.width() / 2, QStringLiteral("写字楼"));
    controller->shopsBtn = kindTab(business, screen.width() / 2, screen.width() / 2, QStringLiteral("商铺"));
    auto* indicator = new kit::Label(QRectF(0, 40, screen.width() / 2, 1));
    indicator->setBackgroundColor(AppStyle::Colour::accent);
    business->addSubview(indicator);
    controller->line = indicator;

    // The filter buttons; the panel opens under them, at 155.
    auto* filters = new kit::View(QRectF(0, 105.5, screen.width(), 49));
    filters->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(filters);
    auto* hairline = new kit::View(QRectF(0, 154.5, screen.width(), 0.5));
    hairline->setBackgroundColor(AppStyle::Colour::hairline);
    root->addSubview(hairline);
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

    kit::onTap(controller->officebuildingsBtn, controller, &CommercialHouse::officebuildingsBtnTouch);
    kit::onTap(controller->shopsBtn, controller, &CommercialHouse::shopsBtnTouch);
    kit::onTap(controller->regionBtn, controller, &CommercialHouse::RegionBtn);
    kit::onTap(controller->priceBtn, controller, &CommercialHouse::priceBtn_);
    kit::onTap(controller->featuresBtn, controller, &CommercialHouse::featuresBtn_);

    auto* table =
        new kit::TableView(QRectF(0, 155, screen.width(), screen.height() - 155), kit::TableView::Style::Plain);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    root->bringSubviewToFront(filters);

    controller->setView(root);
    controller->mainTable = table;
}

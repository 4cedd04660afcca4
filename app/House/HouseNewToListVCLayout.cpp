#include "House/HouseNewToListVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/HouseNewToListVCModel.h"
#include "House/HouseStyle.h"

void buildHouseNewToListVC(HouseNewToListVC* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    constexpr double kTabHeight = 44;

    // The page under the bar: the pages in it are the screen less 108 points high.
    auto* switcher = new XLSwitchView(page);
    switcher->setBackgroundColor(AppStyle::Colour::clear);
    controller->switchView_ = switcher;

    // A grey line across under the tabs, the red underline over it.
    auto* tabs =
        new TabStrip(QRectF(0, 0, width, kTabHeight + 2), HouseNewToListVCModel::titles(), HouseStyle::newsTabs());
    for (int i = 0; i < tabs->count(); ++i)
        tabs->tab(i)->setTag(i + 1);
    if (const std::optional<int> opening = HouseNewToListVCModel::openingTab(controller->informationType()))
        tabs->choose(*opening - 1);
    switcher->addSubview(tabs);
    controller->tabs_ = tabs;
}

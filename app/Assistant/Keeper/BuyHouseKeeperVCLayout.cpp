#include "Assistant/Keeper/BuyHouseKeeperVC.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Window.h"

namespace {

constexpr double kAdviserWidth = 44;

}  // namespace

void buildBuyHouseKeeperVC(BuyHouseKeeperVC* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::keeperGround);

    // The tab hides the navigation bar: its own bar, with the bar picture and title every screen has.
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* bar = new kit::ImageView(QRectF(0, 0, screen.width(), top));
    bar->setImage(AppStyle::barPicture());
    bar->setAutoresizingMask(kit::View::FlexibleWidth);
    root->addSubview(bar);
    kit::Label* title = AppStyle::titleLabel(QStringLiteral("买房管家"));
    const double statusBar = top - AppStyle::Metric::titleHeight;
    title->setFrame(QRectF((screen.width() - AppStyle::Metric::titleWidth) / 2, statusBar, AppStyle::Metric::titleWidth,
                           AppStyle::Metric::titleHeight));
    bar->addSubview(title);

    auto* table = new kit::TableView(AppStyle::Page::frameAboveTabBar(), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::keeperGround);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    root->addSubview(table);
    controller->itemTableView = table;

    // The adviser: on the bar's right, above the table.
    auto* adviser = new kit::View(
        QRectF(screen.width() - kAdviserWidth - 6, statusBar, kAdviserWidth, AppStyle::Metric::titleHeight));
    adviser->setAutoresizingMask(kit::View::FlexibleLeftMargin);
    root->addSubview(adviser);
    auto* button = new kit::Button(QRectF(0, 0, kAdviserWidth, AppStyle::Metric::titleHeight));
    button->setImage(kit::Image::named(QStringLiteral("keeper_adviser")));
    adviser->addSubview(button);
    controller->viewMyHuntAdviser = adviser;
    controller->btn_myHuntAdviser = button;

    controller->setView(root);
}

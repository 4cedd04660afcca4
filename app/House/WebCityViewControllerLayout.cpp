/*
 * Builds the view tree of the city page: a root holding the city table and, added after it, a
 * white rounded box with the search field. The controller is made the table's data source and
 * delegate and is handed to the search field's maker; it then receives the root as its view and
 * the two widgets as its outlets.
 */
#include "House/WebCityViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "House/SearchBoxTitleView.h"

void buildWebCityViewController(WebCityViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);

    // Under the bar and the search box.
    auto* table = new kit::TableView(page.adjusted(0, 56, 0, 0));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setSeparatorColor(AppStyle::Colour::border);
    table->sectionIndexColor = AppStyle::Colour::indexText;
    table->setDataSource(controller);
    table->setDelegate(controller);
    table->setBackgroundColor(AppStyle::Colour::page);
    root->addSubview(table);

    // The box ends 10 + 40 = 50 below the page's top, so a gap of 6 is left before the table,
    // which begins at 56.
    auto* box = new kit::View(QRectF(10, page.y() + 10, page.width() - 20, 40));
    box->setBackgroundColor(AppStyle::Colour::white);
    box->setCornerRadius(5);
    SearchBoxLook look{QRectF(), QRectF(0, 0, page.width() - 20, 40), QStringLiteral(" 请输入搜索关键字"),
                       QStringLiteral("home_tab2_n")};
    look.iconFrame = QRectF(5, 3, 15, 15);
    look.cornerRadius = 2;
    kit::TextField* search = makeSearchField(look, controller);
    box->addSubview(search);
    root->addSubview(box);
    controller->searchBox = search;

    controller->setView(root);
    controller->mainTable = table;
}

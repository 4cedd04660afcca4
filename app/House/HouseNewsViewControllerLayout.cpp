/*
 * Builds the list page of a news tab and the heading view of a day group. The controller becomes
 * the table's data source and delegate, and receives the root view and the table outlet.
 */
#include "House/HouseNewsViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "House/HouseStyle.h"
#include "kit/ui/Label.h"
#include "AppShell/Style/Page.h"

void buildHouseNewsViewController(HouseNewsViewController* controller)
{
    // The page of a tab inside the news screen, which holds it under its tab strip.
    constexpr double tabStripHeight = 44;
    const QRectF page = AppStyle::Page::frame();
    // The tab strip's height is taken off the page: a page 600 high gives a root of 556.
    auto* root = new kit::View(QRectF(0, 0, page.width(), page.height() - tabStripHeight));
    root->setBackgroundColor(AppStyle::Colour::white);
    auto* table = new kit::TableView(root->bounds());
    // The table starts at the size of its root and follows it when that is resized.
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setBackgroundColor(AppStyle::Colour::white);
    table->setDataSource(controller);
    table->setDelegate(controller);
    root->addSubview(table);
    controller->setView(root);
    controller->mainTable = table;
}

kit::View* makeNewsDayHeading(double width, const QString& text)
{
    // The label gets no parent here; the table's header callback returns it. Its height of 44
    // matches headerHeight() of the daily tab, and the two should change together.
    kit::Label* label = AppStyle::label(nullptr, QRectF(0, 0, width, 44), HouseStyle::newsDay(), text);
    label->setBackgroundColor(AppStyle::Colour::footer);
    return label;
}

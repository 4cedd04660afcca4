/*
 * Builds the conversation screen's views and hands them to the controller through its outlets. The
 * table fills the page and carries the search bar as its header, so the bar scrolls with the rows.
 * The segments are only created here, and the controller places them in the navigation bar. The
 * root goes to the controller last, once all outlets are set.
 */
#include "IMChat/Conversations/FirendsViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"

void buildFirendsViewController(FirendsViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page);

    const double top = page.top();
    auto* table = new kit::TableView(QRectF(0, top, page.width(), page.bottom() - top));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setBackgroundColor(AppStyle::Colour::page);
    // No separators under the last row.
    auto* footer = new kit::View(QRectF());
    footer->setBackgroundColor(AppStyle::Colour::clear);
    table->setTableFooterView(footer);
    root->addSubview(table);
    controller->cTable = table;

    // The search bar, the table's header: the name field, and "取消" while a search is edited.
    const double barHeight = FirendsViewController::kSearchBarHeight;
    auto* bar = new kit::View(QRectF(0, 0, page.width(), barHeight));
    bar->setBackgroundColor(AppStyle::Colour::toolbar);
    constexpr double kCancelWidth = 50;
    // On a page 320 wide the field runs from 8 to 262 and the cancel button from 266 to 316. The
    // button's space is kept free even while it is hidden.
    auto* field = new kit::TextField(QRectF(8, 6, page.width() - 16 - kCancelWidth, barHeight - 12));
    field->setBackgroundColor(AppStyle::Colour::white);
    field->setBorder(1, AppStyle::Colour::border);
    field->setCornerRadius(5);
    field->setFont(AppStyle::Font::body());
    auto* inset = new kit::View(QRectF(0, 0, 8, 1));
    inset->setBackgroundColor(AppStyle::Colour::clear);
    // An empty view 8 wide keeps the text off the field's left border.
    field->setLeftView(inset);
    field->setLeftViewMode(kit::TextField::ViewMode::Always);
    bar->addSubview(field);
    controller->searchField = field;
    auto* cancel = new kit::Button(QRectF(page.width() - kCancelWidth - 4, 6, kCancelWidth, barHeight - 12));
    cancel->setTitle(FirendsViewController::kCancelTitle);
    cancel->setTitleColor(AppStyle::Colour::body);
    AppStyle::buttonTitle(cancel, AppStyle::Font::button());
    // Appears when editing of the field begins, and endSearchEditing hides it again.
    cancel->setHidden(true);
    bar->addSubview(cancel);
    controller->cancelButton = cancel;
    table->setTableHeaderView(bar);
    controller->searchbar = bar;

    auto* segments = new kit::SegmentedControl(
        QStringList{FirendsViewController::kRecentTitle, FirendsViewController::kHistoryTitle}, QRectF(0, 0, 130, 30));
    segments->setTintColor(AppStyle::Colour::chatSegment);
    // The first segment is the recent list, the same as the model's initial list type.
    segments->setSelectedSegmentIndex(0);
    controller->segment = segments;

    controller->setView(root);
}

/*
 * Builds the table page and the consultant row in code and hands the widgets to the outlets that
 * the screen and the cell work with.
 */
#include "Tools/CallSaleViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Image.h"
#include "Tools/ToolsStyle.h"

void buildCallSaleViewController(CallSaleViewController* c)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    auto* table = new kit::TableView(AppStyle::Page::frame());
    table->setBackgroundColor(AppStyle::Colour::page);
    root->addSubview(table);
    c->mainTable = table;
    c->setView(root);
}

void buildCallSaleCell(CallSaleCell* cell)
{
    const double width = AppStyle::Page::frame().width();
    const double h = CallSaleViewController::kRowHeight;
    kit::View* content = cell->contentView();
    // 7.5 above and below a picture 50 high make up the 65 of the row, and a radius of half its
    // side clips it to a circle.
    auto* avatar = new kit::ImageView(QRectF(10, 7.5, 50, 50));
    avatar->setCornerRadius(25);
    avatar->setClipsToBounds(true);
    content->addSubview(avatar);
    cell->headimg = avatar;
    // On a page 320 wide the name runs from 70 to 220, where the call button starts.
    cell->username = AppStyle::label(content, QRectF(70, 0, width - 170, h), ToolsStyle::consultantName());
    auto button = [content, h](double x, const QString& picture) {
        // (65 - 36) / 2 puts the button 14.5 from the top, centred in the row.
        auto* b = new kit::Button(QRectF(x, (h - 36) / 2, 40, 36));
        b->setImage(kit::Image::named(picture));
        b->setBorder(AppStyle::Metric::hairline, AppStyle::Colour::hairline);
        b->setCornerRadius(3);
        content->addSubview(b);
        return b;
    };
    cell->callButton = button(width - 100, QStringLiteral("callsale_phone"));
    cell->chatButton = button(width - 50, QStringLiteral("callsale_chat"));
}

/*
 * Builds the screen as a single table beneath the navigation bar, and separately makes the label
 * that serves as the table's header. The table is stored in itemTableView for the controller to
 * use.
 */
#include "User/MyAttentionViewController.h"

#include "AppShell/AppStyle.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

void buildMyAttentionViewController(MyAttentionViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    // Taking the top offset off the height keeps the table's lower edge on the screen's.
    auto* table = new kit::TableView(QRectF(0, top, screen.width(), screen.height() - top));
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    controller->itemTableView = table;
    controller->setView(root);
}

kit::View* makeMyAttentionHeader(double width, const QString& text)
{
    // Made without a parent, as the caller decides where the header goes.
    kit::Label* header = AppStyle::label(nullptr, QRectF(0, 0, width, MyAttentionViewController::kHeaderHeight),
                                         AppStyle::text(14, AppStyle::Colour::muted), text);
    header->setBackgroundColor(AppStyle::Colour::footer);
    return header;
}

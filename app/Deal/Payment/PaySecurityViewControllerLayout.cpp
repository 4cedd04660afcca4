#include "Deal/Payment/PaySecurityViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"

void buildPaySecurityViewController(PaySecurityViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* table =
        new kit::TableView(QRectF(0, top, screen.width(), screen.height() - top), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    root->addSubview(table);
    controller->mainTable = table;
    controller->setView(root);
}

#include "Wallet/Wallet/RecordViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"

void buildRecordViewController(RecordViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    auto* table = new kit::TableView(QRectF(0, top, screen.width(), screen.height() - top));
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    // No lines under the last row.
    table->setTableFooterView(new kit::View(QRectF(0, 0, screen.width(), 0)));
    root->addSubview(table);
    controller->mainTable = table;
    controller->setView(root);
}

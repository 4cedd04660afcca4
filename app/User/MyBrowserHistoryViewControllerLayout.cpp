/*
 * Builds a root view holding one table under the navigation bar, stores the table in mainTable and
 * hands the root to the controller.
 */
#include "User/MyBrowserHistoryViewController.h"

#include "AppShell/AppStyle.h"
#include "kit/ui/Window.h"

void buildMyBrowserHistoryViewController(MyBrowserHistoryViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    // The height loses what the top offset takes, so the last rows are not pushed below the
    // screen.
    auto* table = new kit::TableView(QRectF(0, top, screen.width(), screen.height() - top));
    table->setBackgroundColor(AppStyle::Colour::page);
    // The separators start at the left edge.
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    root->addSubview(table);
    controller->mainTable = table;
    controller->setView(root);
}

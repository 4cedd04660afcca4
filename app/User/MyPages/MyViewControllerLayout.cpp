#include "MyViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Window.h"

void buildMyViewController(MyViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    root->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);

    // The screen does not run under the bars: the list starts below the navigation bar.
    const double top = AppStyle::Metric::navigationBarBottom;
    auto* table =
        new kit::TableView(QRectF(0, top, screen.width(), screen.height() - top), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setSeparatorInset(kit::EdgeInsets{0, 0, 0, 0});
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    root->addSubview(table);
    controller->itemTableView = table;

    auto* notice =
        AppStyle::label(root, QRectF((screen.width() - 160) / 2, screen.height() / 2 - 20, 160, 40),
                        AppStyle::text(15, AppStyle::Colour::white, Qt::AlignCenter), QStringLiteral("请先登录"));
    notice->setBackgroundColor(AppStyle::Colour::veil);
    notice->setCornerRadius(5);
    notice->setClipsToBounds(true);
    notice->setAlpha(0);
    notice->setHidden(true);
    controller->label_login = notice;

    controller->setView(root);
}

#include "House/WebCityViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Font.h"
#include "kit/ui/Window.h"

void buildWebCityViewController(WebCityViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);

    // Under the bar and the search box.
    auto* table = new kit::TableView(QRectF(0, 120, screen.width(), screen.height() - 120));
    table->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    table->setSeparatorColor(AppStyle::Colour::border);
    table->sectionIndexColor = AppStyle::Colour::indexText;
    table->setDataSource(controller);
    table->setDelegate(controller);
    root->addSubview(table);

    controller->setView(root);
    controller->mainTable = table;
}

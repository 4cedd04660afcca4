#include "Deal/Payment/MyOrdersViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/TableView.h"
#include "kit/ui/Window.h"

void buildMyOrdersViewController(MyOrdersViewController* page)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    const double top = AppStyle::Metric::navigationBarBottom;
    constexpr double kTabHeight = 40;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    auto* tabs = new kit::View(QRectF(0, top, width, kTabHeight));
    tabs->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(tabs);
    const double tabWidth = width / 3;
    const auto tab = [&](int i, const QString& title) {
        auto* button = new kit::Button(QRectF(tabWidth * i, 0, tabWidth, kTabHeight - 2));
        AppStyle::buttonTitle(button, AppStyle::Font::button());
        button->setTitle(title);
        tabs->addSubview(button);
        return button;
    };
    // All on the left, unpaid in the middle, paid on the right.
    page->_allButton = tab(0, QStringLiteral("全部订单"));
    page->_noPaidButton = tab(1, QStringLiteral("待付款"));
    page->_historicalButton = tab(2, QStringLiteral("已付款"));
    auto* line = new kit::View(QRectF(0, kTabHeight - 2, tabWidth, 2));
    line->setBackgroundColor(AppStyle::Colour::red);
    tabs->addSubview(line);
    page->lineImage = line;
    for (size_t i = 0; i < page->tables.size(); ++i) {
        auto* table = new kit::TableView(QRectF(0, top + kTabHeight, width, screen.height() - top - kTabHeight));
        table->setBackgroundColor(AppStyle::Colour::page);
        table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
        table->setHidden(i != 0);
        root->addSubview(table);
        page->tables[i] = table;
    }
    page->mainTable = page->tables[0];
    page->setView(root);
}

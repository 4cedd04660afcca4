#include "Deal/Payment/ModifySecurityCodeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/Payment/SetSecurityCodeFormLayout.h"
#include "kit/ui/Window.h"

void buildModifySecurityCodeViewController(ModifySecurityCodeViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    const double top = AppStyle::Metric::navigationBarBottom;
    const double tableHeight = 20 + 3 * AppStyle::Metric::rowHeight;
    auto* table = new kit::TableView(QRectF(0, top, screen.width(), tableHeight), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setScrollEnabled(false);
    root->addSubview(table);
    controller->mainTable = table;
    controller->enterButton =
        SetSecurityCodeFormLayout::actionButton(root, top + tableHeight + 30, QStringLiteral("确认修改"));
    controller->setView(root);
}

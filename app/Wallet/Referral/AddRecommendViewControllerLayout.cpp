#include "Wallet/Referral/AddRecommendViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "Wallet/WalletLayout.h"
#include "kit/ui/Window.h"

void buildAddRecommendViewController(AddRecommendViewController* controller)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    const double top = AppStyle::Metric::navigationBarBottom;
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    auto* table =
        new kit::TableView(QRectF(0, top, width, 5 * AppStyle::Metric::rowHeight + 30), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setScrollEnabled(false);
    root->addSubview(table);
    controller->mainTable = table;

    const QSizeF button = WalletLayout::redButtonSize();
    controller->commitBtn = WalletLayout::redButton(
        root, QRectF(10, screen.height() - 150, width - 20, button.height()), QStringLiteral("提交推荐"));
    controller->setView(root);
}

namespace AddRecommendRows {

kit::TextField* entry(kit::TableViewCell* cell, const QString& caption, const QString& placeholder, int tag,
                      const QString& text)
{
    kit::View* c = cell->contentView();
    AppStyle::label(c, QRectF(18, 0, 100, 44), AppStyle::text(15, AppStyle::Colour::detail), caption);
    auto* field = new kit::TextField(QRectF(118, 7, 190, 30));
    field->setFont(AppStyle::Font::body(15));
    field->setPlaceholder(placeholder);
    field->setTag(tag);
    field->setText(text);
    c->addSubview(field);
    return field;
}

void choice(kit::TableViewCell* cell, const QString& caption, const QString& value)
{
    kit::View* c = cell->contentView();
    AppStyle::label(c, QRectF(18, 0, 100, 44), AppStyle::text(15, AppStyle::Colour::detail), caption);
    AppStyle::label(c, QRectF(118, 0, 170, 44), AppStyle::text(15, AppStyle::Colour::body), value);
}

}  // namespace AddRecommendRows

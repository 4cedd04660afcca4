/*
 * Builds the referral form's fixed frame, a table with the submit button placed from the page's
 * bottom edge, and draws the contents of its rows. The controller receives the table and button as
 * outlets when the screen loads, and calls the row helpers later, each time it makes a cell.
 */
#include "Wallet/Referral/AddRecommendViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Widgets/LIXCustomizeLabel.h"
#include "Wallet/WalletLayout.h"
#include "Wallet/Referral/ReferralStyle.h"

void buildAddRecommendViewController(AddRecommendViewController* controller)
{
    const QRectF page = AppStyle::Page::frame();
    const double width = page.width();
    const double top = page.top();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    // The height covers the form's five rows plus 30, of which the two section headers, 10 each,
    // take 20. Scrolling is off, so a row added without raising this height could not be reached.
    auto* table =
        new kit::TableView(QRectF(0, top, width, 5 * AppStyle::Metric::rowHeight + 30), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setScrollEnabled(false);
    root->addSubview(table);
    controller->mainTable = table;

    const QSizeF button = WalletLayout::redButtonSize();
    controller->commitBtn = WalletLayout::redButton(root, QRectF(10, page.bottom() - 150, width - 20, button.height()),
                                                    QStringLiteral("提交推荐"));
    controller->setView(root);
}

namespace AddRecommendRows {

kit::TextField* entry(kit::TableViewCell* cell, const QString& caption, const QString& placeholder, int tag,
                      const QString& text)
{
    kit::View* c = cell->contentView();
    AppStyle::label(c, QRectF(18, 0, 100, 44), ReferralStyle::formCaption(), caption);
    // The field starts at 118, where the caption ends (18 + 100), and is centred in the caption's
    // height of 44: 7 above, 30 of field, 7 below.
    auto* field = new kit::TextField(QRectF(118, 7, 190, 30));
    field->setFont(ReferralStyle::formValue().font);
    field->setPlaceholder(placeholder);
    // The controller finds the field again by this tag, so it must be the one its row is looked up
    // with.
    field->setTag(tag);
    field->setText(text);
    c->addSubview(field);
    return field;
}

void choice(kit::TableViewCell* cell, const QString& caption, const QString& value)
{
    kit::View* c = cell->contentView();
    AppStyle::label(c, QRectF(18, 0, 100, 44), ReferralStyle::formCaption(), caption);
    AppStyle::label(c, QRectF(118, 0, 170, 44), ReferralStyle::formValue(), value);
}

}  // namespace AddRecommendRows

/*
 * Lays out the password form: a fixed grouped table at the top and the confirm button below it,
 * both stored on the controller before the root becomes its view. The text fields aren't made here
 * but by the second function, which the controller calls as the table asks for rows.
 */
#include "Deal/Payment/ModifySecurityCodeViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Deal/Payment/PaymentStyle.h"
#include "Deal/Payment/SetSecurityCodeFormLayout.h"

void buildModifySecurityCodeViewController(ModifySecurityCodeViewController* controller)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    const double top = AppStyle::Metric::navigationBarBottom;
    // Matches the 20-point header and three rows the controller reports; with rows of 44, say, it
    // would be 20 + 132 = 152. Since scrolling is off, a height that is too small would leave the
    // last row out of reach.
    const double tableHeight = 20 + 3 * AppStyle::Metric::rowHeight;
    auto* table = new kit::TableView(QRectF(0, top, AppStyle::Page::frame().width(), tableHeight),
                                     kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::page);
    table->setScrollEnabled(false);
    root->addSubview(table);
    controller->mainTable = table;
    controller->enterButton =
        SetSecurityCodeFormLayout::actionButton(root, top + tableHeight + 30, QStringLiteral("确认修改"));
    controller->setView(root);
}

kit::TextField* buildModifySecurityCodeField(int tag, const QString& placeholder)
{
    auto* field = new kit::TextField(QRectF(15, 2, 260, 40));
    field->setTag(tag);
    field->setFont(PaymentStyle::formRow().font);
    field->setPlaceholder(placeholder);
    field->setClearButtonMode(kit::TextField::ViewMode::WhileEditing);
    field->setKeyboardType(kit::KeyboardType::Default);
    field->setReturnKeyType(kit::ReturnKeyType::Done);
    field->setSecureTextEntry(true);
    return field;
}

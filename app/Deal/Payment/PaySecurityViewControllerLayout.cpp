/*
 * Builds the menu's grouped table and its row cells; the controller asks for a new cell only when
 * the table has none to reuse.
 */
#include "Deal/Payment/PaySecurityViewController.h"

#include "AppShell/Style/Page.h"
#include "Deal/Payment/PaymentStyle.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableViewCell.h"

void buildPaySecurityViewController(PaySecurityViewController* controller)
{
    controller->mainTable = AppStyle::Page::groupedTable(controller);
}

kit::TableViewCell* buildPaySecurityCell(const QString& identifier)
{
    // The identifier must be the one the controller dequeues with, or cells would never be reused.
    // Font and colour are set once here, as reuse changes only the title.
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, identifier);
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
    cell->textLabel()->setFont(PaymentStyle::formRow().font);
    cell->textLabel()->setTextColor(PaymentStyle::formRow().colour);
    return cell;
}

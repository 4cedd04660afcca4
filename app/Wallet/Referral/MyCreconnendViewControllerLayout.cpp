/*
 * Builds the customer list page and fills its rows. One function takes the shared wallet list
 * page, hands its table and a new bar button to the controller, and sets the page's root as the
 * view; the other lays one customer's facts on a table cell.
 */
#include "Wallet/Referral/MyCreconnendViewController.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "Wallet/WalletLayout.h"
#include "Wallet/Referral/ReferralStyle.h"

void buildMyCreconnendViewController(MyCreconnendViewController* controller)
{
    const WalletLayout::ListPage page = WalletLayout::listPage();
    controller->mainTable = page.table;
    controller->commissionBtn =
        WalletLayout::barButton(QStringLiteral("我的佣金"), QSizeF(70, 30), AppStyle::Colour::border, 4);
    controller->setView(page.root);
}

// Each call puts new labels on the content view, so the cell has to come without the labels of an
// earlier row.
void fillReferredCustomerRow(kit::TableViewCell* cell, const kit::Value& row)
{
    kit::View* c = cell->contentView();
    AppStyle::label(c, QRectF(10, 10, 80, 30), ReferralStyle::customerName(),
                    CellText::changeString(row[QStringLiteral("cname")]));
    AppStyle::label(c, QRectF(90, 10, 110, 30), ReferralStyle::customerPhone(),
                    CellText::changeString(row[QStringLiteral("ctel")]));
    AppStyle::label(c, QRectF(10, 45, 130, 30), ReferralStyle::customerFact(),
                    CellText::changeString(row[QStringLiteral("housename")]));
    AppStyle::label(c, QRectF(140, 45, 36, 30), ReferralStyle::customerFact(), QStringLiteral("佣金:"));
    // The amount starts where its caption ends, at 140 + 36 = 176, and runs to 176 + 111 = 287,
    // the right edge it shares with the state above.
    AppStyle::label(c, QRectF(176, 45, 111, 30), ReferralStyle::commission(),
                    CellText::changeString(row[QStringLiteral("commission")]));
    // The state on the right of the first line, clear of the commission's.
    AppStyle::label(c, QRectF(175, 10, 112, 30), ReferralStyle::customerState(),
                    CellText::changeString(row[QStringLiteral("statename")]));
    cell->setAccessoryType(kit::TableViewCell::AccessoryType::DisclosureIndicator);
}

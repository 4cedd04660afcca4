/*
 * Lays out the order's block of a result page and fills the page's label outlets, which
 * PayResultPage::showOrder writes to later.
 */
#include "Deal/DealLayout.h"
#include "Deal/Payment/PayResultPage.h"
#include "Deal/Payment/PaymentStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Label.h"

double buildPayResultOrder(PayResultPage* page, kit::View* root, double y, bool withAddress)
{
    // The address takes a fifth row, index 4, hence its top at 4 * kRowHeight below.
    kit::View* order = DealLayout::block(root, y, withAddress ? 5 : 4);
    page->label_userName = DealLayout::valueRow(order, 0, QStringLiteral("购买人"));
    page->label_userID = DealLayout::valueRow(order, 1, QStringLiteral("证件号码"));
    page->label_productName = DealLayout::valueRow(order, 2, QStringLiteral("商品"));
    page->label_buyMoney = DealLayout::valueRow(order, 3, QStringLiteral("金额（元）"));
    page->label_buyMoney->setTextColor(AppStyle::Colour::price);
    // Without the address its outlet is left as it was, null by default, which showOrder checks
    // for.
    if (withAddress) {
        page->label_address =
            AppStyle::label(order,
                            QRectF(DealLayout::kMargin, 4 * DealLayout::kRowHeight,
                                   root->frame().width() - 2 * DealLayout::kMargin, DealLayout::kRowHeight),
                            PaymentStyle::saleAddress());
        // Two lines leave room for the break wrappedAddress may put before a closing note.
        page->label_address->setNumberOfLines(2);
    }
    return order->frame().height();
}

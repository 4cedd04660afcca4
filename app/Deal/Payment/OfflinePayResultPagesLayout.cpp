/*
 * Lays out the result page of an order to be paid at the sales office, top to bottom: the lock
 * banner with its countdown labels, the order rows and the closing button.
 */
#include "Deal/DealLayout.h"
#include "Deal/Payment/OfflinePayResultPages.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

void buildOfflinePayResultVC(OfflinePayResultVC* page)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    double y = AppStyle::Metric::navigationBarBottom;

    DealLayout::lockBanner(root, y, QStringLiteral("订单提交成功"),
                           QStringLiteral("请在以下时间内到售楼处付款，逾期订单将自动失效"),
                           {&page->label_hh, &page->label_mm, &page->label_ss});
    y += 130;

    // What buildPayResultOrder returns is added to y, so the button follows the rows with a gap of
    // 20.
    y += buildPayResultOrder(page, root, y, true) + 20;
    page->btn_back = DealLayout::actionButton(root, y, QStringLiteral("完成"));
    page->setView(root);
}

#include "Deal/DealLayout.h"
#include "Deal/Payment/OfflinePayResultPages.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

void buildOfflinePayResultVC(OfflinePayResultVC* page)
{
    const QSizeF screen = kit::Window::screenSize();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    double y = AppStyle::Metric::navigationBarBottom;

    DealLayout::lockBanner(root, y, QStringLiteral("订单提交成功"),
                           QStringLiteral("请在以下时间内到售楼处付款，逾期订单将自动失效"),
                           {&page->label_hh, &page->label_mm, &page->label_ss});
    y += 130;

    y += buildPayResultOrder(page, root, y, true) + 20;
    page->btn_back = DealLayout::actionButton(root, y, QStringLiteral("完成"));
    page->setView(root);
}

#include "Deal/DealLayout.h"
#include "Deal/Payment/OfflinePayResultPages.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

void buildOfflinePayResultVC(OfflinePayResultVC* page)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    double y = AppStyle::Metric::navigationBarBottom;

    auto* banner = new kit::View(QRectF(0, y, width, 120));
    banner->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(banner);
    AppStyle::label(banner, QRectF(0, 16, width, 26), AppStyle::text(17, AppStyle::Colour::title, Qt::AlignCenter),
                    QStringLiteral("订单提交成功"));
    AppStyle::label(banner, QRectF(0, 44, width, 20), AppStyle::text(12, AppStyle::Colour::muted, Qt::AlignCenter),
                    QStringLiteral("请在以下时间内到售楼处付款，逾期订单将自动失效"));
    const double unit = 24;
    const double number = 44;
    double x = (width - 3 * (number + unit)) / 2;
    const auto pair = [&](kit::Label** out, const QString& word) {
        *out =
            AppStyle::label(banner, QRectF(x, 70, number, 40),
                            AppStyle::TextStyle{kit::Font::boldSystem(24), AppStyle::Colour::price, Qt::AlignCenter});
        x += number;
        AppStyle::label(banner, QRectF(x, 70, unit, 40), AppStyle::text(14, AppStyle::Colour::body), word);
        x += unit;
    };
    pair(&page->label_hh, QStringLiteral("时"));
    pair(&page->label_mm, QStringLiteral("分"));
    pair(&page->label_ss, QStringLiteral("秒"));
    y += 130;

    y += buildPayResultOrder(page, root, y, true) + 20;
    page->btn_back = DealLayout::actionButton(root, y, QStringLiteral("完成"));
    page->setView(root);
}

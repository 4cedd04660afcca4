/*
 * Builds the view tree of an online payment result page from top to bottom: a banner, the order
 * block and the buttons, placed by a running y. The page's result picks the texts and colours and
 * also which controls exist. The pointers stored in the page are the ones its viewDidLoad fills
 * and connects, so this has to run first, from loadView.
 */
#include "Deal/DealLayout.h"
#include "Deal/OnlinePayResultPages.h"

#include "AppShell/AppStyle.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/Window.h"

void buildOnlinePayResultVC(OnlinePayResultVC* page)
{
    const QSizeF screen = kit::Window::screenSize();
    const double width = screen.width();
    auto* root = new kit::View(QRectF(QPointF(0, 0), screen));
    root->setBackgroundColor(AppStyle::Colour::page);
    double y = AppStyle::Metric::navigationBarBottom;

    auto* banner = new kit::View(QRectF(0, y, width, 110));
    banner->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(banner);
    const bool success = page->isSuccess();
    // Centred by halving the space left over: on a width of 320 the mark starts at 146. The corner
    // radius of 14 is half its side, which makes the square a circle.
    auto* mark = new kit::ImageView(QRectF((width - 28) / 2, 18, 28, 28));
    mark->setImage(kit::Image::named(success ? QStringLiteral("success.png") : QStringLiteral("error.png")));
    mark->setBackgroundColor(success ? AppStyle::Colour::queueIcon : AppStyle::Colour::price);
    mark->setCornerRadius(14);
    banner->addSubview(mark);
    page->label_resultMessage =
        AppStyle::label(banner, QRectF(0, 56, width, 26), AppStyle::text(17, AppStyle::Colour::title, Qt::AlignCenter),
                        success ? QStringLiteral("支付成功") : QStringLiteral("支付失败"));
    AppStyle::label(banner, QRectF(0, 82, width, 20), AppStyle::text(12, AppStyle::Colour::muted, Qt::AlignCenter),
                    success ? QStringLiteral("请凭订单到售楼处办理后续手续")
                            : QStringLiteral("订单尚未支付，可重新支付"));
    // The banner's height of 110 plus a gap of 10.
    y += 120;

    // The fifth row is room for the sales office address, which only a success page shows; the row
    // count here must match the labels placed below.
    kit::View* order = DealLayout::block(root, y, success ? 5 : 4);
    page->label_userName = DealLayout::valueRow(order, 0, QStringLiteral("购买人"));
    page->label_userID = DealLayout::valueRow(order, 1, QStringLiteral("证件号码"));
    page->label_productName = DealLayout::valueRow(order, 2, QStringLiteral("商品"));
    page->label_buyMoney = DealLayout::valueRow(order, 3, QStringLiteral("金额（元）"));
    page->label_buyMoney->setTextColor(AppStyle::Colour::price);
    if (success) {
        // Rows count from 0, so an offset of four row heights is the fifth row, right under the
        // amount.
        page->label_address = AppStyle::label(order,
                                              QRectF(DealLayout::kMargin, 4 * DealLayout::kRowHeight,
                                                     width - 2 * DealLayout::kMargin, DealLayout::kRowHeight),
                                              AppStyle::text(13, AppStyle::Colour::detail));
        page->label_address->setNumberOfLines(2);
    }
    y += order->frame().height() + 20;

    // The back button exists on both pages, while btn_payAgain stays null after a success. On
    // failure it moves down 54 to make room for the pay button above it.
    if (success) {
        page->btn_back = DealLayout::actionButton(root, y, QStringLiteral("完成"));
    } else {
        page->btn_payAgain = DealLayout::actionButton(root, y, QStringLiteral("重新支付"));
        page->btn_back = DealLayout::actionButton(root, y + 54, QStringLiteral("返回"));
        page->btn_back->setBackgroundColor(AppStyle::Colour::submitOff);
    }
    page->setView(root);
}

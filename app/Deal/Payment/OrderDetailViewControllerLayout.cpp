/*
 * Builds the order detail's widgets inside a scroll view: a block of goods and money rows, a block
 * of payment rows and the pay block below them. The outlets it sets are filled when the detail
 * arrives; until then the rows show just their captions.
 */
#include "Deal/DealLayout.h"
#include "Deal/Payment/OrderDetailViewController.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"

void buildOrderDetailViewController(OrderDetailViewController* page)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    page->mainScorll = scroll;
    auto* main = new kit::View(QRectF(0, 0, width, 500));
    scroll->addSubview(main);
    page->mainView = main;

    kit::View* goods = DealLayout::block(main, 10, 5);
    page->builtNameLab = DealLayout::valueRow(goods, 0, QStringLiteral("楼盘"));
    page->goodsNameLab = DealLayout::valueRow(goods, 1, QStringLiteral("商品"));
    page->goodsNumLab = DealLayout::valueRow(goods, 2, QStringLiteral("数量"));
    // A model without a detail gives the captions for the time before the reply; the caption
    // labels are handed out so that they can be changed later.
    const OrderDetailViewControllerModel::MoneyCaptions captions = OrderDetailViewControllerModel().moneyCaptions();
    page->goodsPriceLab = DealLayout::valueRow(goods, 3, captions.unit, &page->goodsPriceCaption);
    page->totalPriceLab = DealLayout::valueRow(goods, 4, captions.total, &page->totalPriceCaption);
    page->totalPriceLab->setTextColor(AppStyle::Colour::price);
    // The first block starts at 10 and has five rows; another gap of 10 follows. A row added above
    // must be counted here too.
    kit::View* pay = DealLayout::block(main, 10 + 5 * DealLayout::kRowHeight + 10, 3);
    page->payTimeLab = DealLayout::valueRow(pay, 0, QStringLiteral("支付时间"));
    page->payWayLab = DealLayout::valueRow(pay, 1, QStringLiteral("支付方式"));
    page->stateLab = DealLayout::valueRow(pay, 2, QStringLiteral("订单状态"));
    const double y = pay->frame().bottom() + 20;
    // The button sits in a view of its own, so that hiding this view takes the whole block away.
    auto* payBlock = new kit::View(QRectF(0, y, width, 44));
    main->addSubview(payBlock);
    page->payBtn = payBlock;
    page->paymentBtn = DealLayout::actionButton(payBlock, 0, QStringLiteral("立即支付"));
    // The block's height of 44 plus 20 of space below it.
    scroll->setContentSize(QSizeF(width, y + 64));
    page->setView(root);
}

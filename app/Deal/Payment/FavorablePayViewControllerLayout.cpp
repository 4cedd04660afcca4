/*
 * Builds the view tree of the online payment screen and stores the widgets that change later in
 * the controller's outlets. A running y stacks the parts from top to bottom: the countdown header,
 * four order rows, the payment heading, the row to tick Alipay and the pay button. Taps are not
 * connected here and the value labels get only their captions, so both are left to the controller.
 */
#include "Deal/DealLayout.h"
#include "Deal/Payment/FavorablePayViewController.h"
#include "Deal/Payment/PaymentStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "AppShell/Style/UIImageExtensions.h"
#include "kit/ui/Button.h"
#include "kit/ui/Image.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"

namespace {

// The countdown figures end at 120 + 40 = 160, so 50 points of white stay below them. The rows
// underneath start from this constant, so a taller header pushes all of them down.
constexpr double kHeaderHeight = 210;
// The gaps and the heading are tight enough that the whole form, the pay button with a margin
// under it, shows on the page of the smallest screen (320 by 568) without scrolling.
constexpr double kGapUnderHeader = 6;
constexpr double kPayHeadingHeight = 24;
constexpr double kGapAbovePayButton = 10;

// The header: the lock countdown, "hh 时 mm 分 ss 秒", under a line that says what it counts.
void payHeader(FavorablePayViewController* c, kit::View* content, double width)
{
    auto* header = new kit::View(QRectF(0, 0, width, kHeaderHeight));
    header->setBackgroundColor(AppStyle::Colour::white);
    content->addSubview(header);
    AppStyle::label(header, QRectF(0, 40, width, 30), PaymentStyle::lockHeading(),
                    QStringLiteral("订单已提交，请尽快支付"));
    AppStyle::label(header, QRectF(0, 80, width, 20), PaymentStyle::lockNote(),
                    QStringLiteral("请在以下时间内完成支付，超时订单将自动取消"));
    const double unit = 24;
    const double number = 44;
    // Centres the three number and unit pairs as one group: each takes 44 + 24 = 68 points,
    // together 204, so on a width of 320 the first starts at 58.
    double x = (width - 3 * (number + unit)) / 2;
    // Captures x by reference, so each call continues where the last one ended and the order of
    // the calls is the order on the screen. The outlet is passed by address because the label is
    // created inside.
    const auto pair = [&](kit::Label** out, const QString& word) {
        *out = AppStyle::label(header, QRectF(x, 120, number, 40), PaymentStyle::lockFigure());
        x += number;
        AppStyle::label(header, QRectF(x, 120, unit, 40), PaymentStyle::lockUnit(), word);
        x += unit;
    };
    pair(&c->hh, QStringLiteral("时"));
    pair(&c->mm, QStringLiteral("分"));
    pair(&c->ss, QStringLiteral("秒"));
}

}  // namespace

void buildFavorablePayViewController(FavorablePayViewController* c)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);

    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->setBackgroundColor(AppStyle::Colour::page);
    scroll->showsHorizontalScrollIndicator = false;
    c->scrollView = scroll;
    // The page scrolls 140 points further on a screen no taller than 500 points.
    const double screenHeight = AppStyle::Page::frame().bottom();
    // A bottom edge of 568 gives a content height of 568, while 480 gives 480 + 140 = 620.
    scroll->setContentSize(QSizeF(scroll->frame().width(), screenHeight > 500 ? screenHeight : screenHeight + 140));
    kit::View* content = scroll;

    payHeader(c, content, width);
    double y = kHeaderHeight + kGapUnderHeader;
    kit::View* order = DealLayout::block(content, y, 4);
    c->label_name = DealLayout::valueRow(order, 0, QStringLiteral("购买人"));
    c->label_cardid = DealLayout::valueRow(order, 1, QStringLiteral("证件号码"));
    c->label_goods = DealLayout::valueRow(order, 2, QStringLiteral("商品"));
    c->label_total = DealLayout::valueRow(order, 3, QStringLiteral("金额（元）"));
    c->label_total->setTextColor(AppStyle::Colour::price);
    // Has to match the row count given to the order block above, or the heading below would
    // overlap the rows or leave a gap.
    y += 4 * DealLayout::kRowHeight;

    // The heading is shifted by half the difference between its own height and its 24 point strip,
    // so it stays centred on the strip; y then moves on by the strip only.
    DealLayout::heading(content, y - (DealLayout::kHeadingHeight - kPayHeadingHeight) / 2, QStringLiteral("支付方式"));
    y += kPayHeadingHeight;
    kit::View* choice = DealLayout::block(content, y, 1);
    c->btn_payType = DealLayout::tickButton(choice, QRectF(DealLayout::kMargin, 0, width - 20, DealLayout::kRowHeight),
                                            QStringLiteral("支付宝支付"));
    y += DealLayout::kRowHeight + kGapAbovePayButton;

    c->btn_commitPay = DealLayout::actionButton(content, y, QStringLiteral("确认支付"));
    c->btn_commitPay->setBackgroundImage(QuvanExtention::createImageWithColor(AppStyle::Colour::submitOff),
                                         kit::Control::Disabled);
    c->setView(root);
}

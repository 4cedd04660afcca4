/*
 * Builds the widget trees of the two older payment pages and stores the labels, views and buttons
 * in the pages' public outlets. Each builder starts below the navigation bar and moves y down by
 * the height of what it has placed plus a gap. The pages' viewDidLoad then fills these outlets, so
 * a builder has to set each one used there. The views that a room-number booking hides, removes or
 * moves are outlets too.
 */
#include "Deal/DealLayout.h"
#include "Deal/Payment/OlderPayPages.h"
#include "Deal/Payment/PaymentStyle.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"

namespace {

// A white note of two lines under a heading, as wide as `root`.
kit::View* note(kit::View* root, double y, const QString& heading, const QString& text)
{
    // The heading takes 8 to 28 and the body 30 to 68, which leaves 4 free at the bottom of the
    // 72.
    const double width = root->frame().width();
    auto* view = new kit::View(QRectF(0, y, width, 72));
    view->setBackgroundColor(AppStyle::Colour::white);
    root->addSubview(view);
    AppStyle::label(view, QRectF(DealLayout::kMargin, 8, width - 2 * DealLayout::kMargin, 20),
                    PaymentStyle::noteHeading(), heading);
    kit::Label* body = AppStyle::label(view, QRectF(DealLayout::kMargin, 30, width - 2 * DealLayout::kMargin, 38),
                                       PaymentStyle::noteText(), text);
    // The body's height of 38 is meant for two lines at most.
    body->setNumberOfLines(2);
    return view;
}

}  // namespace

void buildErronlineVC(ErronlineVC* page)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    double y = AppStyle::Metric::navigationBarBottom + 10;

    kit::View* order = DealLayout::block(root, y, 4);
    page->label_name = DealLayout::valueRow(order, 0, QStringLiteral("姓       名"));
    page->label_idnumber = DealLayout::valueRow(order, 1, QStringLiteral("身份证号"));
    // The caption label is handed out as well, because viewDidLoad may give this row and the next
    // another caption.
    page->label_goodsName = DealLayout::valueRow(order, 2, QStringLiteral("认 购 商 品"), &page->label_goodsCaption);
    page->label_totalPrice = DealLayout::valueRow(order, 3, QStringLiteral("认 购 金 额"), &page->label_priceCaption);
    page->label_totalPrice->setTextColor(AppStyle::Colour::price);
    y += order->frame().height() + 10;

    page->subscriptionView =
        note(root, y, QStringLiteral("认购须知"),
             QStringLiteral("认购金用于锁定所选房源，签约时抵作房款；请在认购后按约定到售楼处签约。"));
    // The button's place is fixed here, 92 below the note's top (72 and 20); hiding the note later
    // does not move it.
    y += page->subscriptionView->frame().height() + 20;
    page->btn_pay = DealLayout::actionButton(root, y, QStringLiteral("去支付"));
    page->setView(root);
}

void buildOfflineVC(OfflineVC* page)
{
    const double width = AppStyle::Page::frame().width();
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    double y = AppStyle::Metric::navigationBarBottom;

    // The countdown labels are filled in through the pointers; the two text labels come back in
    // the banner, since a room-number booking rewrites them.
    const DealLayout::LockBanner banner = DealLayout::lockBanner(
        root, y, QStringLiteral("您的认购提交成功"), QStringLiteral("请在以下时间内到售楼处付款，逾期订单将自动失效"),
        {&page->label_hh, &page->label_mm, &page->label_ss});
    page->label_message = banner.message;
    page->label_note = banner.note;
    y += 130;

    page->isNumeralView = note(root, y, QStringLiteral("认购须知"),
                               QStringLiteral("付款后请携带身份证到售楼处签订认购协议，认购金签约时抵作房款。"));
    // The order view starts 82 below the note's top, the distance it moves up when the note is
    // removed.
    y += page->isNumeralView->frame().height() + 10;

    // The order and the sales office's address, in one view that moves up as a whole.
    page->numeralview = new kit::View(QRectF(0, y, width, 5 * DealLayout::kRowHeight));
    root->addSubview(page->numeralview);
    // Placed at 0 because its position counts from numeralview, not from root; this is what lets
    // the rows move along with that view.
    kit::View* order = DealLayout::block(page->numeralview, 0, 5);
    page->label_name = DealLayout::valueRow(order, 0, QStringLiteral("姓       名"));
    page->label_idnumber = DealLayout::valueRow(order, 1, QStringLiteral("身份证号"));
    page->label_goodsName = DealLayout::valueRow(order, 2, QStringLiteral("商       品"));
    page->label_totalPrice = DealLayout::valueRow(order, 3, QStringLiteral("金额（元）"));
    page->label_totalPrice->setTextColor(AppStyle::Colour::price);
    // The address takes the fifth row, which starts at 4 * kRowHeight, over the full width between
    // the margins and without a caption.
    page->label_address = AppStyle::label(order,
                                          QRectF(DealLayout::kMargin, 4 * DealLayout::kRowHeight,
                                                 width - 2 * DealLayout::kMargin, DealLayout::kRowHeight),
                                          PaymentStyle::saleAddress());
    page->label_address->setNumberOfLines(2);
    page->setView(root);
}

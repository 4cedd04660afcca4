/*
 * Builds the form's widgets from top to bottom in one scroll view and stores them in the
 * controller's pointers. Each section builder takes the y it starts at and answers the y for the
 * next, so the order of the calls is the order on screen. Only captions and placeholders are set
 * here; viewDidLoad later fills in the values and connects the taps, so a pointer it uses has to
 * be assigned during this build.
 */
#include "Deal/Booking/ChooseRoompurchaseVC.h"
#include "Deal/Booking/BookingStyle.h"
#include "Deal/DealLayout.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"

namespace {

// Labels placed by hand use the height of DealLayout's own rows, so they line up with the captions
// that valueRow puts beside them.
constexpr double kPurchaseRow = DealLayout::kRowHeight;

// The room: its project, its building, unit, floor and number in one row, its two areas. Answers
// the y under it.
double buildPurchaseRoom(ChooseRoompurchaseVC* c, kit::ScrollView* scroll, double y)
{
    const double width = scroll->frame().width();
    const double row = kPurchaseRow;
    DealLayout::heading(scroll, y, QStringLiteral("房源信息"));
    y += 30;
    kit::View* room = DealLayout::block(scroll, y, 4);
    c->label_houseName = DealLayout::valueRow(room, 0, QStringLiteral("楼盘"));
    // The width left after both margins and the caption is split into four, for building, unit,
    // floor and number: 240 would give 60 each.
    const double third = (width - DealLayout::kMargin * 2 - DealLayout::kCaptionWidth) / 4;
    c->label_building = DealLayout::valueRow(room, 1, QStringLiteral("房号"));
    // The label from valueRow is cut down to the first quarter, and the next three each start at
    // the right edge of the one before. Their y is one row down, matching row index 1.
    c->label_building->setFrame(QRectF(DealLayout::kMargin + DealLayout::kCaptionWidth, row, third, row));
    c->label_unit =
        AppStyle::label(room, QRectF(c->label_building->frame().right(), row, third, row), BookingStyle::roomValue());
    c->label_floor =
        AppStyle::label(room, QRectF(c->label_unit->frame().right(), row, third, row), BookingStyle::roomValue());
    c->label_room =
        AppStyle::label(room, QRectF(c->label_floor->frame().right(), row, third, row), BookingStyle::roomValue());
    c->label_buildarea = DealLayout::valueRow(room, 2, QStringLiteral("建筑面积"));
    c->label_indoorarea = DealLayout::valueRow(room, 3, QStringLiteral("使用面积"));
    return y + room->frame().height();
}

// The prices: per m², total, the three plans' discounts in one row, the coupon, the activity and
// the contract total. Answers the y under it.
double buildPurchasePrices(ChooseRoompurchaseVC* c, kit::ScrollView* scroll, double y)
{
    const double row = kPurchaseRow;
    DealLayout::heading(scroll, y, QStringLiteral("价格"));
    y += 30;
    // The 6 has to match the row indexes 0 to 5 used below; adding a row means raising it, and the
    // returned y follows from the block's height.
    kit::View* price = DealLayout::block(scroll, y, 6);
    c->label_unitPrice = DealLayout::valueRow(price, 0, QStringLiteral("单价（元/㎡）"));
    c->label_totalPrice = DealLayout::valueRow(price, 1, QStringLiteral("总价"));
    kit::Label* rates = DealLayout::valueRow(price, 2, QStringLiteral("付款优惠"));
    // Read the width before the frame is narrowed: `rates` is itself the first of the three
    // labels, so reading it afterwards would give a third of a third.
    const double rateWidth = rates->frame().width() / 3;
    c->label_allfund = rates;
    rates->setFrame(QRectF(rates->frame().x(), rates->frame().y(), rateWidth, row));
    c->label_mortgage =
        AppStyle::label(price, QRectF(rates->frame().right(), 2 * row, rateWidth, row), BookingStyle::planRate());
    c->label_staging = AppStyle::label(price, QRectF(c->label_mortgage->frame().right(), 2 * row, rateWidth, row),
                                       BookingStyle::planRate());
    // This title and the activity's text below stay on screen unless getAvailablefavs brings a
    // coupon or an activity to replace them.
    c->btn_favortable = DealLayout::choiceRow(price, 3, QStringLiteral("优惠券"), QStringLiteral("无可用优惠券"));
    c->label_activity = DealLayout::valueRow(price, 4, QStringLiteral("优惠活动"));
    c->label_activity->setText(QStringLiteral("暂无活动"));
    c->label_contractTotal = DealLayout::valueRow(price, 5, QStringLiteral("合同总价"));
    c->label_contractTotal->setTextColor(AppStyle::Colour::price);
    return y + price->frame().height();
}

// How the buyer pays: the plan (tags 90-92), the mortgage's share, online or at the sales office
// (tags 101 and 100), and the deposit. Answers the y under it.
double buildPurchasePayment(ChooseRoompurchaseVC* c, kit::ScrollView* scroll, double y)
{
    const double row = kPurchaseRow;
    DealLayout::heading(scroll, y, QStringLiteral("付款方式"));
    y += 30;
    kit::View* mode = DealLayout::block(scroll, y, 3);
    // A third of the inner width for each plan. The payment kinds below share the same width in
    // two halves of 1.5 ticks: with 300, the plans get 100 each and the kinds 150 each.
    const double tick = (scroll->frame().width() - 2 * DealLayout::kMargin) / 3;
    c->btn_full = DealLayout::tickButton(mode, QRectF(DealLayout::kMargin, 0, tick, row), QStringLiteral("全款"));
    c->btn_mortgage =
        DealLayout::tickButton(mode, QRectF(DealLayout::kMargin + tick, 0, tick, row), QStringLiteral("按揭"));
    c->btn_staging =
        DealLayout::tickButton(mode, QRectF(DealLayout::kMargin + 2 * tick, 0, tick, row), QStringLiteral("分期"));
    // The controller's touch handlers tell the buttons apart by pointer, so these tags do not
    // decide the mode or the payment kind.
    c->btn_full->setTag(90);
    c->btn_mortgage->setTag(91);
    c->btn_staging->setTag(92);
    c->sfbiBnt = DealLayout::choiceRow(mode, 1, QStringLiteral("按揭比例"), QStringLiteral("请选择按揭比例"));
    c->btn_online =
        DealLayout::tickButton(mode, QRectF(DealLayout::kMargin, 2 * row, tick * 1.5, row), QStringLiteral("在线支付"));
    c->btn_offline = DealLayout::tickButton(mode, QRectF(DealLayout::kMargin + tick * 1.5, 2 * row, tick * 1.5, row),
                                            QStringLiteral("线下支付"));
    c->btn_online->setTag(101);
    c->btn_offline->setTag(100);
    // The deposit is a block of its own, 6 below the payment block. The y answered at the end
    // therefore counts just its single row and a gap of 8.
    y += mode->frame().height() + 6;

    kit::View* deposit = DealLayout::block(scroll, y, 1);
    c->label_buyMoney = DealLayout::valueRow(deposit, 0, QStringLiteral("认购金"));
    c->label_buyMoney->setTextColor(AppStyle::Colour::price);
    return y + row + 8;
}

}  // namespace

void buildChooseRoompurchaseVC(ChooseRoompurchaseVC* c)
{
    kit::View* root = AppStyle::Page::root(AppStyle::Colour::page, AppStyle::Page::Stretch::No);
    kit::ScrollView* scroll = AppStyle::Page::scroll(root);
    scroll->setBackgroundColor(AppStyle::Colour::page);
    scroll->showsHorizontalScrollIndicator = false;
    scroll->keyboardDismissMode = kit::ScrollView::KeyboardDismissMode::OnDrag;
    c->scrollView = scroll;

    double y = buildPurchaseRoom(c, scroll, 0);
    y = buildPurchasePrices(c, scroll, y);
    y = buildBuyerInfoForm(c, scroll, y);
    y = buildPurchasePayment(c, scroll, y);

    const DealLayout::Agreement agreement = DealLayout::agreement(scroll, y, QStringLiteral("《认购协议》"));
    c->agreementTick = agreement.tick;
    c->agreementLink = agreement.link;
    y += 40;
    // Placed 40 below the start of the agreement line. viewDidLoad reads this button's bottom edge
    // to size the scroll content, so it should remain the lowest widget.
    c->submitBtn = DealLayout::actionButton(scroll, y, QStringLiteral("提交订单"));
    // A form: a tap beside a field ends its editing, and the keyboard leaves the button in sight
    // where it can.
    scroll->endsEditingOnTap = true;
    scroll->formMainButton = c->submitBtn;
    c->setView(root);
}

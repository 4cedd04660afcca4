#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the offer screens: the list and its rows, the detail pages and the order
// forms. Each is a role at its size with its colour (and alignment where it has one).
namespace OffersStyle {

// --- The list and its rows ------------------------------------------------------------------

// The search box's placeholder over the tabs.
inline AppStyle::TextStyle searchBox()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::caption};
}
// A row's project and counts above its offer's name.
inline AppStyle::TextStyle rowHeading()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::faint};
}
// A coupon row's last day and its caption.
inline AppStyle::TextStyle rowDeadline()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle rowBuyButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::white};
}
// A group-purchase row's sign-up deadline, on a grey button.
inline AppStyle::TextStyle rowSignUpDeadline()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::body};
}
// A group-purchase row's number signed up.
inline AppStyle::TextStyle rowPeople()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price};
}
inline AppStyle::TextStyle rowSalePrice()
{
    return {AppStyle::Font::boldPrice(17), AppStyle::Colour::price};
}
// The struck-through price beside it, at the row's right.
inline AppStyle::TextStyle rowOldPrice()
{
    return {AppStyle::Font::price(13), AppStyle::Colour::faint, Qt::AlignRight | Qt::AlignVCenter};
}
// The flash-sale row's countdown: the digits in their red boxes, the colons between them, and the
// days or the line saying the sale has ended.
inline AppStyle::TextStyle rowCountDigits()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::white, Qt::AlignCenter};
}
inline AppStyle::TextStyle rowCountColon()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::price, Qt::AlignCenter};
}
inline AppStyle::TextStyle rowCountNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::faint, Qt::AlignCenter};
}
// The spare rows' title and their hours, minutes and seconds.
inline AppStyle::TextStyle spareTitle()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::title};
}
inline AppStyle::TextStyle spareTime()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price, Qt::AlignCenter};
}

// --- The coupon and group-purchase pages --------------------------------------------------------

// A figure's caption ("价格:", "有效期:") and the coupon's value caption.
inline AppStyle::TextStyle figureCaption()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
// A plain figure: the period, the number sold, the sign-up deadline.
inline AppStyle::TextStyle figure()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}
inline AppStyle::TextStyle couponsLeft()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::offerLeft};
}
// The coupon's price and value.
inline AppStyle::TextStyle couponPrice()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::price};
}
inline AppStyle::TextStyle groupProject()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
// The group purchase's average price and number signed up.
inline AppStyle::TextStyle groupFigure()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price};
}
// The "›" of a block that opens another page.
inline AppStyle::TextStyle chevron()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle detailButton()
{
    return {AppStyle::Font::boldButton(16), AppStyle::Colour::white};
}
inline AppStyle::TextStyle couponRulesLink()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::body};
}

// --- The offer detail page ----------------------------------------------------------------------

// The countdown's digits in their red boxes and the colons between them.
inline AppStyle::TextStyle infoCountDigits()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::white, Qt::AlignCenter};
}
inline AppStyle::TextStyle infoCountColon()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price, Qt::AlignCenter};
}
// The links: the project block and "活动规则 ›".
inline AppStyle::TextStyle infoLink()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle infoTitle()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price};
}
inline AppStyle::TextStyle infoProject()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::black};
}
// The room, the layout (or a coupon's counts).
inline AppStyle::TextStyle infoNote()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle infoAveragePrice()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted, Qt::AlignRight};
}
// A caption: "秒杀倒计时", "秒杀价:", the value's.
inline AppStyle::TextStyle infoCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
// The flash sale's state in place of the countdown ("秒杀进行中...").
inline AppStyle::TextStyle infoStatus()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::price};
}
inline AppStyle::TextStyle infoSignTime()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted, Qt::AlignRight};
}
inline AppStyle::TextStyle infoPeopleCaption()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle infoPeople()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::price};
}
// The offer's price and value.
inline AppStyle::TextStyle infoPrice()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::price};
}
// The struck-through old price, at the block's right.
inline AppStyle::TextStyle infoOldPrice()
{
    return {AppStyle::Font::price(14), AppStyle::Colour::muted, Qt::AlignRight | Qt::AlignVCenter};
}
// The caption over the offer's own description.
inline AppStyle::TextStyle contentHeading()
{
    return {AppStyle::Font::strong(14), AppStyle::Colour::title};
}

// --- The order forms ----------------------------------------------------------------------------

inline AppStyle::TextStyle formCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
inline AppStyle::TextStyle formValue()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::title};
}
inline AppStyle::TextStyle formOldPrice()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle formPrice()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price};
}
// A figure's unit at the row's right ("㎡", "元").
inline AppStyle::TextStyle formUnit()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted, Qt::AlignRight | Qt::AlignVCenter};
}
// The room number's parts (building, unit, floor, room) and their words ("栋", "单元").
inline AppStyle::TextStyle roomPart()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::title, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle roomPartWord()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted};
}
// A tick's caption; its colours follow its state.
inline AppStyle::TextStyle tick()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::muted};
}
// The rules link beside the tick ("《优惠券规则》").
inline AppStyle::TextStyle rulesLink()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::price};
}
// The wide button at a form's (or the detail page's) end.
inline AppStyle::TextStyle mainButton()
{
    return {AppStyle::Font::boldButton(17), AppStyle::Colour::white};
}
inline AppStyle::TextStyle certificateType()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::title};
}
// The coupon form's unit price (its total is a formPrice()).
inline AppStyle::TextStyle couponUnitPrice()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}

// The offer list's kinds (coupons, group purchases, flash sales): the chosen one and its thin
// underline in the price red, over a hairline across.
inline AppStyle::TabLook kindTabs()
{
    return {.font = AppStyle::Font::filterTab(),
            .title = AppStyle::Colour::body,
            .chosenTitle = AppStyle::Colour::price,
            .underline = AppStyle::Colour::price,
            .underlineHeight = 1,
            .baseLine = AppStyle::Colour::hairline};
}

}  // namespace OffersStyle

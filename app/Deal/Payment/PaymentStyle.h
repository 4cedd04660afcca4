#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the payment screens: the payment screen's lock header, the result pages, a
// row of my orders and the pay password forms.
namespace PaymentStyle {

// The payment screen's lock header: its heading, the line under it, the hours, minutes and
// seconds left, and their units ("时", "分", "秒").
inline AppStyle::TextStyle lockHeading()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title, Qt::AlignCenter};
}
inline AppStyle::TextStyle lockNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted, Qt::AlignCenter};
}
inline AppStyle::TextStyle lockFigure()
{
    return {AppStyle::Font::figure(26), AppStyle::Colour::price, Qt::AlignCenter};
}
inline AppStyle::TextStyle lockUnit()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}

// A result page's banner: "支付成功" or "支付失败", and what to do next under it.
inline AppStyle::TextStyle resultMessage()
{
    return {AppStyle::Font::body(17), AppStyle::Colour::title, Qt::AlignCenter};
}
inline AppStyle::TextStyle resultNote()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted, Qt::AlignCenter};
}
// The sales office's address under an order's block.
inline AppStyle::TextStyle saleAddress()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
// The older pages' notes: a heading and its text.
inline AppStyle::TextStyle noteHeading()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::title};
}
inline AppStyle::TextStyle noteText()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}

// A row of my orders: the goods, a figure's caption ("数量", "单价", "合计"), the figure, the total
// and the state button's title.
inline AppStyle::TextStyle orderGoods()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
inline AppStyle::TextStyle orderCaption()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle orderFigure()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}
inline AppStyle::TextStyle orderTotal()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::price};
}
inline AppStyle::TextStyle orderState()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::muted};
}

// The pay password forms and menu: a row's caption or menu title, what a field shows, the code
// button, the seconds beside it, the submit button and the note under a form.
inline AppStyle::TextStyle formRow()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
inline AppStyle::TextStyle codeButton()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::action};
}
inline AppStyle::TextStyle codeSeconds()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::action, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle submitButton()
{
    return {AppStyle::Font::button(17), AppStyle::Colour::white};
}
inline AppStyle::TextStyle formNote()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}

// My orders' tabs (all, unpaid, paid): grey titles, black once chosen, a red underline.
inline AppStyle::TabLook orderTabs()
{
    return {
        .title = AppStyle::Colour::muted, .chosenTitle = AppStyle::Colour::black, .underline = AppStyle::Colour::red};
}

}  // namespace PaymentStyle

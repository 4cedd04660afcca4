#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the wallet's screens (the bill, the withdrawal, the shares and rewards) and of
// the wallet's shared layout (WalletLayout).
namespace WalletStyle {

// A row's heading: the bill's user and record, a share's project.
inline AppStyle::TextStyle rowTitle()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title};
}
// A bill row's path under its heading.
inline AppStyle::TextStyle rowNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
// A bill row's kind ("佣金") or a record's state.
inline AppStyle::TextStyle billKind()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::accent};
}
inline AppStyle::TextStyle billDate()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle billAmount()
{
    return {AppStyle::Font::boldPrice(16), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}

// The bill's red panel: "账户余额（元）" over the balance, and the list's heading under it.
inline AppStyle::TextStyle balanceCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::white};
}
inline AppStyle::TextStyle balance()
{
    return {AppStyle::Font::figure(32), AppStyle::Colour::white, Qt::AlignLeft};
}
inline AppStyle::TextStyle listHeading()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted};
}

// A share row's field names ("奖品：") and their values; the prize in the price colour.
inline AppStyle::TextStyle shareFieldName()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle shareFieldValue()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}
inline AppStyle::TextStyle sharePrize()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::price};
}

// The withdrawal forms: a row's name ("提现账号", "合计（元）") and what its field shows, the note
// under the account, and the total to withdraw.
inline AppStyle::TextStyle formLabel()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
inline AppStyle::TextStyle formNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle withdrawalTotal()
{
    return {AppStyle::Font::boldPrice(17), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}

// A commission row of the withdrawal: its amount, its kind ("佣金") and its project's item.
inline AppStyle::TextStyle commissionAmount()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle commissionKind()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::accent, Qt::AlignCenter};
}
inline AppStyle::TextStyle commissionItem()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}

// A label that shows no text: the rewards' tab marker (a coloured bar) and a row's hidden id.
inline AppStyle::TextStyle noText()
{
    return {AppStyle::Font::body(1), AppStyle::Colour::black};
}

// WalletLayout: the framed row button, the red button, a menu header's name and a menu row.
inline AppStyle::TextStyle framedButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::accent};
}
inline AppStyle::TextStyle redButton()
{
    return {AppStyle::Font::button(17), AppStyle::Colour::white};
}
inline AppStyle::TextStyle menuName()
{
    return {AppStyle::Font::title(17), AppStyle::Colour::white, Qt::AlignCenter};
}
inline AppStyle::TextStyle menuRow()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::body};
}

// The share rewards' tabs (received, not received): the chosen one in the price red over a thick
// accent underline.
inline AppStyle::TabLook rewardTabs()
{
    return {.font = AppStyle::Font::filterTab(),
            .title = AppStyle::Colour::listText,
            .chosenTitle = AppStyle::Colour::price,
            .underline = AppStyle::Colour::accent,
            .underlineHeight = 3};
}

}  // namespace WalletStyle

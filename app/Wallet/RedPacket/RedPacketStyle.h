#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the red-packet screens: the feed of red-packet messages and my red packets.
namespace RedPacketStyle {

// My red packets' card: the amount and its "￥", the validity under it, and the foot's caption
// ("红包状态"), state, note and price.
inline AppStyle::TextStyle amount()
{
    return {AppStyle::Font::price(22), AppStyle::Colour::price, Qt::AlignCenter};
}
inline AppStyle::TextStyle amountUnit()
{
    return {AppStyle::Font::price(16), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle validity()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted, Qt::AlignCenter};
}
inline AppStyle::TextStyle footCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle footState()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::detail, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle refusedState()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::orange, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle footNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::faint};
}
// Why a red packet was refused, in its orange box.
inline AppStyle::TextStyle refusalReason()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::orange};
}

// The feed: a notice's and an activity's title, a project's name or a note under it, the empty
// card's words, the block's heading and its count badge.
inline AppStyle::TextStyle feedTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle feedNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle emptyNote()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted, Qt::AlignCenter};
}
inline AppStyle::TextStyle blockHeading()
{
    return {AppStyle::Font::title(17), AppStyle::Colour::title};
}
inline AppStyle::TextStyle countBadge()
{
    return {AppStyle::Font::body(11), AppStyle::Colour::white, Qt::AlignCenter};
}
// The "查看详情" bar under a notice.
inline AppStyle::TextStyle detailsBar()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail};
}
// An activity's button, the block's "more" button and the feed's bar button ("我的红包").
inline AppStyle::TextStyle activityButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::white};
}
inline AppStyle::TextStyle moreButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::redPacket};
}
inline AppStyle::TextStyle barButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::red};
}

}  // namespace RedPacketStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the room screens (the sand map, the room grid and the room page), by what
// they show.
namespace ProjectRoomsStyle {

// The bar's "户型选房" on the sand map.
inline AppStyle::TextStyle barChoice()
{
    return {AppStyle::Font::button(16), AppStyle::Colour::price};
}

// A room number on the grid, and the unit-type, building and unit toggles over it (whose widths
// are measured in this font).
inline AppStyle::TextStyle gridButton()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::black};
}

// The grid's legend ("可售", "已售") and its hint.
inline AppStyle::TextStyle legend()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}

// What an empty grid says in its place.
inline AppStyle::TextStyle emptyGrid()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::muted, Qt::AlignCenter};
}

// The room page's buttons with words ("收藏", the calculator).
inline AppStyle::TextStyle pageButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::black};
}

// The caption before the total ("总价").
inline AppStyle::TextStyle totalCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}

// The room's total, and its unit ("万").
inline AppStyle::TextStyle total()
{
    return {AppStyle::Font::boldPrice(24), AppStyle::Colour::price};
}
inline AppStyle::TextStyle totalUnit()
{
    return {AppStyle::Font::price(14), AppStyle::Colour::price};
}

// The offer line under the total.
inline AppStyle::TextStyle offer()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::orange};
}

// A fact of the room (its layout, its area).
inline AppStyle::TextStyle fact()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}

// A figure of the mortgage estimate (down payment, loan, month).
inline AppStyle::TextStyle estimateFigure()
{
    return {AppStyle::Font::boldPrice(14), AppStyle::Colour::price, Qt::AlignCenter};
}

// The words of the subscribe button ("立即认购").
inline AppStyle::TextStyle subscribe()
{
    return {AppStyle::Font::boldButton(16), AppStyle::Colour::white, Qt::AlignCenter};
}

}  // namespace ProjectRoomsStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the shared widgets: each a role at its size with its colour (and alignment
// where it has one).
namespace WidgetsStyle {

// A row of a selection list.
inline AppStyle::TextStyle selectionRow()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
// The title over a pop-up list.
inline AppStyle::TextStyle popListTitle()
{
    return {AppStyle::Font::body(19), AppStyle::Colour::black, Qt::AlignHCenter};
}
// The carousel's page number over its pictures.
inline AppStyle::TextStyle carouselPage()
{
    return {AppStyle::Font::strong(17), AppStyle::Colour::white};
}
// The loading overlay's title under its animation.
inline AppStyle::TextStyle loadingTitle()
{
    return {AppStyle::Font::caption(14), AppStyle::Colour::muted, Qt::AlignCenter};
}
// The titles of a switcher's scrolling tabs.
inline AppStyle::TextStyle switcherTab()
{
    return {AppStyle::Font::button(17), AppStyle::Colour::black};
}
// A button of a row of buttons (red, white once chosen).
inline AppStyle::TextStyle rowButton()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::red};
}

// The project row (HouseCell, which the lists of several areas show): name, address, price and its
// unit ("元/㎡").
inline AppStyle::TextStyle projectName()
{
    return {AppStyle::Font::body(17), AppStyle::Colour::title};
}
// What the row measures its name in to place the tags after it: a point larger than it draws it,
// as the lists have always placed them.
inline AppStyle::TextStyle projectNameMeasure()
{
    return {AppStyle::Font::body(18), AppStyle::Colour::title};
}
inline AppStyle::TextStyle projectAddress()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle projectPrice()
{
    return {AppStyle::Font::boldPrice(16), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle priceUnit()
{
    return {AppStyle::Font::caption(10), AppStyle::Colour::detail};
}

}  // namespace WidgetsStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the booking screens: the room subscription's entry and unit types, the order
// forms and their choice list, the order wizard's steps and the refused subscription's page.
namespace BookingStyle {

// The entry's project card: the address under the name, and the price at the card's right edge.
inline AppStyle::TextStyle cardAddress()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle cardPrice()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}
// The entry's three steps on its red header (the step reached turns white).
inline AppStyle::TextStyle step()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::sandLine};
}
// What is typed into the entry's search box.
inline AppStyle::TextStyle searchBox()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}
// A heading over the entry's row of cards ("可认购楼盘").
inline AppStyle::TextStyle sectionTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}

// A unit-type group's tab (the chosen one in the price colour).
inline AppStyle::TextStyle groupTab()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::muted};
}
// The caption on a plan's dark strip: name, layout and area.
inline AppStyle::TextStyle planCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::white};
}
inline AppStyle::TextStyle callButton()
{
    return {AppStyle::Font::button(16), AppStyle::Colour::white};
}

// The room form's values beside the block rows' own: the room's unit, floor and number.
inline AppStyle::TextStyle roomValue()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
// The mortgage's and the instalments' discounts beside the full payment's.
inline AppStyle::TextStyle planRate()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}

// The choice list's title bar and its rows.
inline AppStyle::TextStyle choiceTitle()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title, Qt::AlignCenter};
}
inline AppStyle::TextStyle choiceRow()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::body};
}

// The order wizard's step caption.
inline AppStyle::TextStyle wizardStep()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title, Qt::AlignCenter};
}

// The refused subscription's heading and the reason under it.
inline AppStyle::TextStyle refusedTitle()
{
    return {AppStyle::Font::body(18), AppStyle::Colour::title, Qt::AlignCenter};
}
inline AppStyle::TextStyle refusedReason()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted, Qt::AlignCenter};
}

}  // namespace BookingStyle

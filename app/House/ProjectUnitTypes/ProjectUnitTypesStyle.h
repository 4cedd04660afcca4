#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the unit-type page and its rows, by what they show.
namespace ProjectUnitTypesStyle {

// A figure's caption or unit beside it ("总价", "万元", the rooms on sale).
inline AppStyle::TextStyle figureNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}

// The unit type's total.
inline AppStyle::TextStyle total()
{
    return {AppStyle::Font::boldPrice(22), AppStyle::Colour::price};
}

// A fact of the unit type (its layout, its area).
inline AppStyle::TextStyle fact()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}

// The unit type's features, up to two lines.
inline AppStyle::TextStyle features()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::orange};
}

// The analysis text, measured and drawn in this font.
inline AppStyle::TextStyle analysis()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}

// A titled section's heading ("同楼盘其他户型").
inline AppStyle::TextStyle sectionTitle()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}

// The tiles of the unit-type strip: a plan's name, its description and its area.
inline AppStyle::TextStyle tileName()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body, Qt::AlignLeft | Qt::AlignVCenter};
}
inline AppStyle::TextStyle tileNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted, Qt::AlignLeft | Qt::AlignVCenter};
}
inline AppStyle::TextStyle tileArea()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted, Qt::AlignCenter};
}
// The tiles of the nearby projects' strip: a project's name, its starting price and unit, its
// address.
inline AppStyle::TextStyle nearbyName()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::black};
}
inline AppStyle::TextStyle nearbyPrice()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle nearbyPriceUnit()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle nearbyAddress()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}

}  // namespace ProjectUnitTypesStyle

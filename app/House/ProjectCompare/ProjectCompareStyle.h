#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the project comparison and its chooser list.
namespace ProjectCompareStyle {

// A project's name in the chooser list.
inline AppStyle::TextStyle projectName()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title};
}
// A project's price per square metre in the chooser list.
inline AppStyle::TextStyle projectPrice()
{
    return {AppStyle::Font::price(13), AppStyle::Colour::price};
}

// A chosen project's name over its picture.
inline AppStyle::TextStyle slotName()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::white, Qt::AlignCenter};
}
// A comparison row's title in the left column.
inline AppStyle::TextStyle rowTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::placeholderText, Qt::AlignRight | Qt::AlignVCenter};
}

// The comparison's tabs (projects, unit types, scores): white tabs, the chosen one and its
// underline in the accent.
inline AppStyle::TabLook compareTabs()
{
    return {.title = AppStyle::Colour::secondary,
            .chosenTitle = AppStyle::Colour::accent,
            .tabGround = AppStyle::Colour::white,
            .underline = AppStyle::Colour::accent};
}

}  // namespace ProjectCompareStyle

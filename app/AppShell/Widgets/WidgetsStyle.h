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

}  // namespace WidgetsStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the pieces the order and payment screens are laid out from (DealLayout).
namespace DealStyle {

inline AppStyle::TextStyle rowCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle rowValue()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
// A choice row's button and a tick's caption.
inline AppStyle::TextStyle choice()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::body};
}
inline AppStyle::TextStyle actionButton()
{
    return {AppStyle::Font::button(17), AppStyle::Colour::white};
}
inline AppStyle::TextStyle agreementLink()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::accent};
}
// A block's grey heading.
inline AppStyle::TextStyle heading()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
// The lock banner: its message, the note under it, the countdown's figures and their words.
inline AppStyle::TextStyle lockMessage()
{
    return {AppStyle::Font::body(17), AppStyle::Colour::title, Qt::AlignCenter};
}
inline AppStyle::TextStyle lockNote()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted, Qt::AlignCenter};
}
inline AppStyle::TextStyle lockFigure()
{
    return {AppStyle::Font::figure(), AppStyle::Colour::price, Qt::AlignCenter};
}
inline AppStyle::TextStyle lockWord()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}

}  // namespace DealStyle

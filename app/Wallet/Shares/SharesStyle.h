#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the share screens.
namespace SharesStyle {

// The share event's buttons on its bottom bar.
inline AppStyle::TextStyle shareButton()
{
    return {AppStyle::Font::boldButton(16), AppStyle::Colour::white};
}

// A prize share's row: the project, the captions ("奖品：", ...), the prize and the count of looks.
inline AppStyle::TextStyle rowProject()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title};
}
inline AppStyle::TextStyle rowCaption()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle rowPrize()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::price};
}
inline AppStyle::TextStyle rowCount()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}

}  // namespace SharesStyle

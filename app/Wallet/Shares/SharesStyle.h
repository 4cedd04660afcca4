#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the share screens.
namespace SharesStyle {

// The share event's buttons on its bottom bar.
inline AppStyle::TextStyle shareButton()
{
    return {AppStyle::Font::boldButton(16), AppStyle::Colour::white};
}

}  // namespace SharesStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the sample chat screen.
namespace SampleStyle {

// A message's time, centred over it.
inline AppStyle::TextStyle messageTime()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted, Qt::AlignCenter};
}

}  // namespace SampleStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the QR code pages: my code and the scanner.
namespace QrCodeStyle {

// My code's card: the name under the code and the hint under it.
inline AppStyle::TextStyle cardName()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title, Qt::AlignCenter};
}
inline AppStyle::TextStyle cardHint()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted, Qt::AlignCenter};
}

// The scanner: white texts over the camera (the hint and the menu's captions), and what shows in
// the square without a camera.
inline AppStyle::TextStyle overCamera()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::white, Qt::AlignCenter};
}
inline AppStyle::TextStyle noCamera()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::secondary, Qt::AlignCenter};
}

}  // namespace QrCodeStyle

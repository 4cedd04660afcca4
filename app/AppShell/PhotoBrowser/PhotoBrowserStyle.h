#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the photo browser, white over its black ground.
namespace PhotoBrowserStyle {

// The words when a picture failed to load, and the index of the picture shown ("3/12").
inline AppStyle::TextStyle loadFailed()
{
    return {AppStyle::Font::strong(20), AppStyle::Colour::white, Qt::AlignCenter};
}
inline AppStyle::TextStyle pictureIndex()
{
    return {AppStyle::Font::body(18), AppStyle::Colour::white};
}
// A group's button on the toolbar; the chosen group's title takes the price colour.
inline AppStyle::TextStyle groupButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::white};
}

}  // namespace PhotoBrowserStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the housekeeper's threads and the adviser's page.
namespace ThreadsStyle {

// The advisers' strip over a thread: its heading and an adviser's name.
inline AppStyle::TextStyle advisersHeading()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle adviserName()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body, Qt::AlignCenter};
}

// The adviser's page: the signature under the name, and a detail row.
inline AppStyle::TextStyle signature()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle detailRow()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}

}  // namespace ThreadsStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the user's lists (followed projects and unit types, history, shares) and of
// the personal page that opens them.
namespace MyListsStyle {

// A listed project or unit type: its name and price or kind on the first line, then small facts
// with their captions ("建面"), and the discounts in orange.
inline AppStyle::TextStyle rowName()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle rowPrice()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::price};
}
inline AppStyle::TextStyle rowKind()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle rowNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle factCaption()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle fact()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::body};
}
inline AppStyle::TextStyle factPrice()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::price};
}
inline AppStyle::TextStyle discount()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::orange};
}

// The grey heading over a list's section.
inline AppStyle::TextStyle sectionHeading()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted};
}

// The personal page: an entry's title and the notice asking to sign in first.
inline AppStyle::TextStyle entryTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::white};
}
inline AppStyle::TextStyle signInNotice()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::white, Qt::AlignCenter};
}

// A followed project's row (the followed list, the housekeeper's recommendations): name, address
// and price, larger than a card's, and its follow button.
inline AppStyle::TextStyle followedName()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title};
}
inline AppStyle::TextStyle followedAddress()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle followedPrice()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price};
}
inline AppStyle::TextStyle followButton()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::orange};
}

// The favourites' tabs (projects, rooms, unit types): grey titles on white, black once chosen, the
// red underline over the tabs' foot.
inline AppStyle::TabLook marksTabs()
{
    return {.title = AppStyle::Colour::muted,
            .chosenTitle = AppStyle::Colour::black,
            .tabGround = AppStyle::Colour::white,
            .underline = AppStyle::Colour::red,
            .underlineGap = -2};
}
// My comments' tabs (projects, unit types): the chosen one and its underline in the price red, the
// underline 7 points under the tabs.
inline AppStyle::TabLook commentsTabs()
{
    return {.title = AppStyle::Colour::muted,
            .chosenTitle = AppStyle::Colour::price,
            .underline = AppStyle::Colour::price,
            .underlineGap = 7};
}

}  // namespace MyListsStyle

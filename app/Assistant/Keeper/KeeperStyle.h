#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the housekeeper's tab: its entry cards, its section heads and the add menu.
namespace KeeperStyle {

// An entry card: the words on its banner, the orange caption ("专业测评"), its text, the note
// at its foot, a service's caption, and the sign-in button.
inline AppStyle::TextStyle bannerWords()
{
    return {AppStyle::Font::title(18), AppStyle::Colour::white, Qt::AlignCenter};
}
inline AppStyle::TextStyle entryCaption()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::keeperAction, Qt::AlignCenter};
}
inline AppStyle::TextStyle entryText()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle entryNote()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle serviceCaption()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::title, Qt::AlignCenter};
}
inline AppStyle::TextStyle signInButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::black};
}

// A section head: the subtitle under its title, and the unread count's badge.
inline AppStyle::TextStyle headSubtitle()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle countBadge()
{
    return {AppStyle::Font::body(11), AppStyle::Colour::white, Qt::AlignCenter};
}

// An entry of the add menu.
inline AppStyle::TextStyle menuEntry()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}

}  // namespace KeeperStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the conversations list.
namespace ConversationsStyle {

// A conversation's row: the peer's name, the last message's time and its text.
inline AppStyle::TextStyle peerName()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle lastTime()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle lastMessage()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}

}  // namespace ConversationsStyle

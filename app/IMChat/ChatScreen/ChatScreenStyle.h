#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the chat screen.
namespace ChatScreenStyle {

// A message's time over its bubble, and "not sent" beside one of mine that failed.
inline AppStyle::TextStyle messageTime()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted, Qt::AlignHCenter | Qt::AlignVCenter};
}
inline AppStyle::TextStyle notSent()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::notSent, Qt::AlignRight | Qt::AlignVCenter};
}
// Why the last message did not go, in the strip over the conversation.
inline AppStyle::TextStyle notSentReason()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::notSent, Qt::AlignCenter};
}
// What the message field shows.
inline AppStyle::TextStyle messageField()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}

}  // namespace ChatScreenStyle

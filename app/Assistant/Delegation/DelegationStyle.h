#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the delegation screens: the delegation form, the delegation list and its
// prompt card, and the report page.
namespace DelegationStyle {

// The form: the sign-in prompt and its red "立即登录", a wish tag (its colours are the button's
// states), "其他需求", the text's placeholder and the submit button.
inline AppStyle::TextStyle signInPrompt()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::body};
}
inline AppStyle::TextStyle signInLink()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::red, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle wishTag()
{
    return {AppStyle::Font::button(12), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle otherNeeds()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle needsPlaceholder()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::formHint};
}
inline AppStyle::TextStyle submitButton()
{
    return {AppStyle::Font::button(17), AppStyle::Colour::white};
}

// The prompt card to delegate: its words and its button.
inline AppStyle::TextStyle promptText()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body, Qt::AlignCenter};
}
inline AppStyle::TextStyle promptButton()
{
    return {AppStyle::Font::button(16), AppStyle::Colour::white};
}

// The delegation list's orange banner, and the report page's words when it failed to load.
inline AppStyle::TextStyle banner()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::orange, Qt::AlignCenter};
}
inline AppStyle::TextStyle failedPage()
{
    return {AppStyle::Font::body(18), AppStyle::Colour::border, Qt::AlignCenter};
}

}  // namespace DelegationStyle

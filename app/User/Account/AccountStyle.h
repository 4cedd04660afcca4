#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the account forms: sign-in, registration, the password pages.
namespace AccountStyle {

// What a form's field shows, the form's action button and the links under the sign-in form.
inline AppStyle::TextStyle field()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
inline AppStyle::TextStyle actionButton()
{
    return {AppStyle::Font::button(18), AppStyle::Colour::white};
}
inline AppStyle::TextStyle signInLink()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::faint};
}

// The registration: the note under the form, "我已阅读并同意" and the agreement's link.
inline AppStyle::TextStyle formNote()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle agreement()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle agreementLink()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::accent};
}

// The verification-code button beside a form's row.
inline AppStyle::TextStyle codeButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::black};
}

}  // namespace AccountStyle

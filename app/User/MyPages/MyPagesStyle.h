#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the my tab and the pages it opens: its rows, the settings, the feedback form
// and the recommended apps.
namespace MyPagesStyle {

// A row of the my tab, and the notice over it asking to sign in first.
inline AppStyle::TextStyle itemRow()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
inline AppStyle::TextStyle signInNotice()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::white, Qt::AlignCenter};
}
// A settings row's name (the settings, the personal settings).
inline AppStyle::TextStyle settingRow()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}
// The settings' sign-out row and the service hotline beside its row.
inline AppStyle::TextStyle signOutRow()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::price, Qt::AlignCenter};
}
inline AppStyle::TextStyle hotline()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::faint, Qt::AlignRight | Qt::AlignVCenter};
}

// A recommended app's row: its kind and size, its downloads, and its install button.
inline AppStyle::TextStyle appFact()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle appDownloads()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle installButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::red};
}

// The feedback form: a field's caption, what the fields show, the text's placeholder, the
// keyboard bar's "完成" and the submit button.
inline AppStyle::TextStyle feedbackCaption()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle feedbackText()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}
inline AppStyle::TextStyle feedbackPlaceholder()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::placeholderText};
}
inline AppStyle::TextStyle keyboardDone()
{
    return {AppStyle::Font::boldButton(17), AppStyle::Colour::secondary};
}
inline AppStyle::TextStyle submitButton()
{
    return {AppStyle::Font::button(17), AppStyle::Colour::white};
}

// The e-mail binding page: its fields, the code button, the seconds left, the confirm button, and
// the failure pop-up's title, message and button.
inline AppStyle::TextStyle emailField()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}
inline AppStyle::TextStyle emailCodeButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::body};
}
inline AppStyle::TextStyle emailSecondsLeft()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price, Qt::AlignCenter};
}
inline AppStyle::TextStyle emailNextButton()
{
    return {AppStyle::Font::button(17), AppStyle::Colour::white};
}
inline AppStyle::TextStyle emailPopupTitle()
{
    return {AppStyle::Font::title(17), AppStyle::Colour::title, Qt::AlignCenter};
}
inline AppStyle::TextStyle emailPopupMessage()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body, Qt::AlignCenter};
}
inline AppStyle::TextStyle emailPopupButton()
{
    return {AppStyle::Font::button(16), AppStyle::Colour::white};
}

}  // namespace MyPagesStyle

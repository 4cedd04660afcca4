#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of a project's comments and ratings.
namespace ProjectCommentsStyle {

// The project's name over the comment list.
inline AppStyle::TextStyle projectTitle()
{
    return {AppStyle::Font::body(20), AppStyle::Colour::title};
}
// "12条评论" under the project's name.
inline AppStyle::TextStyle commentCount()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::secondary};
}
// A comment row's writer.
inline AppStyle::TextStyle commenter()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail};
}
// A comment row's text.
inline AppStyle::TextStyle commentText()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
// The input bar's placeholder.
inline AppStyle::TextStyle commentPlaceholder()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::placeholderText};
}
// The white title of the send and submit buttons.
inline AppStyle::TextStyle actionButton()
{
    return {AppStyle::Font::button(18), AppStyle::Colour::white};
}
// An aspect's name beside its stars on the rating screen.
inline AppStyle::TextStyle ratingAspect()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::body};
}
// The score cell: "综合评分", the overall score beside it, and each aspect's name.
inline AppStyle::TextStyle overallCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
inline AppStyle::TextStyle overallScore()
{
    return {AppStyle::Font::figure(22), AppStyle::Colour::ink};
}
inline AppStyle::TextStyle aspectCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail};
}

}  // namespace ProjectCommentsStyle

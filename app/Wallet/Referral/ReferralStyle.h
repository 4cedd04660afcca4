#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the referral screens: the projects to refer, the referral form, the referred
// customers and a referral's details.
namespace ReferralStyle {

// A form row's name ("客户姓名") and what it holds or its field shows.
inline AppStyle::TextStyle formCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle formValue()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}

// A referred customer's row: the name, the phone, the project, "佣金:" with the commission, and
// the state on the right.
inline AppStyle::TextStyle customerName()
{
    return {AppStyle::Font::body(18), AppStyle::Colour::title};
}
inline AppStyle::TextStyle customerPhone()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
inline AppStyle::TextStyle customerFact()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle customerState()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}

// A project row's price and commission, its district, and the caption "佣金："; the customer
// row's commission too.
inline AppStyle::TextStyle commission()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::price};
}
inline AppStyle::TextStyle district()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle commissionCaption()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}

// A referral's details: a fact's caption and value, the progress's heading, a step's name and date.
inline AppStyle::TextStyle factCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle factValue()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
inline AppStyle::TextStyle stepName()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::body, Qt::AlignCenter};
}
inline AppStyle::TextStyle stepDate()
{
    return {AppStyle::Font::body(10), AppStyle::Colour::muted, Qt::AlignCenter};
}

}  // namespace ReferralStyle

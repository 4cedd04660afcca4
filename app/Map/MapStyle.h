#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the map screens: the places around a project, the metro line, the radar's
// search form and the route steps.
namespace MapStyle {

// A place's name in the places list, an address row of the radar, and the words when nothing is near.
inline AppStyle::TextStyle placeName()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
inline AppStyle::TextStyle noPlaces()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted, Qt::AlignCenter};
}
// The category bar's underline: a label that shows no text, coloured as the chosen category.
inline AppStyle::TextStyle categoryUnderline()
{
    return {AppStyle::Font::body(1), AppStyle::Colour::price};
}
// The metro line's name over its map.
inline AppStyle::TextStyle lineName()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body, Qt::AlignCenter};
}
// A step of a route.
inline AppStyle::TextStyle routeStep()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}

// The radar's form: a row's caption ("户型", "价格"), the value chosen on its right, a place
// row's address, and the submit button.
inline AppStyle::TextStyle formCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
inline AppStyle::TextStyle formChoice()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle formAddress()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle submitButton()
{
    return {AppStyle::Font::button(17), AppStyle::Colour::white};
}

}  // namespace MapStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the project page and the screens it opens, by what they show.
namespace ProjectPageStyle {

// A basic fact's caption ("开盘时间:"); its value is in the same font.
inline AppStyle::TextStyle factCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::muted};
}

// The page counter under a full-screen picture ("2/5").
inline AppStyle::TextStyle pictureCounter()
{
    return {AppStyle::Font::body(17), AppStyle::Colour::white, Qt::AlignCenter};
}

// The album's page counter under its pictures.
inline AppStyle::TextStyle albumCounter()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::white, Qt::AlignCenter};
}

// The words of a full-width call button at a screen's bottom ("联系置业顾问").
inline AppStyle::TextStyle callBar()
{
    return {AppStyle::Font::boldButton(16), AppStyle::Colour::white};
}

// A row's caption ("开盘时间:", "优惠信息:") and a section's title over its rows.
inline AppStyle::TextStyle caption()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::faint};
}

// A row's value beside its caption.
inline AppStyle::TextStyle value()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body};
}

// The offers line of the facts.
inline AppStyle::TextStyle favorable()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::price};
}

// A note under a title: a time, a start, a dynamic's text, the coordinate, a tile's facts.
inline AppStyle::TextStyle note()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::detail};
}

// A row's secondary text: a caption of the facts card, a tile's address, the chart's caption.
inline AppStyle::TextStyle rowDetail()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}

// The chart's trend word, at the row's right.
inline AppStyle::TextStyle chartTrend()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail, Qt::AlignRight | Qt::AlignVCenter};
}

// The title of an offer, a queue or a dynamic row.
inline AppStyle::TextStyle cardTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}

// The project's name over its facts.
inline AppStyle::TextStyle projectName()
{
    return {AppStyle::Font::title(18), AppStyle::Colour::title};
}

// The average price (its alignment is the row's own).
inline AppStyle::TextStyle averagePrice()
{
    return {AppStyle::Font::boldPrice(17), AppStyle::Colour::price};
}

// The unit after the average price ("元/平").
inline AppStyle::TextStyle priceUnit()
{
    return {AppStyle::Font::body(11), AppStyle::Colour::detail};
}

// An offer's price in its row.
inline AppStyle::TextStyle offerPrice()
{
    return {AppStyle::Font::boldPrice(14), AppStyle::Colour::price};
}

// The project's address over the map.
inline AppStyle::TextStyle address()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::title};
}

// A countdown's digits in their boxes, and the colons between the boxes.
inline AppStyle::TextStyle countdownDigit()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::white};
}
inline AppStyle::TextStyle countdownColons()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::muted};
}

// The word in the small square icon of an offer or queue row.
inline AppStyle::TextStyle rowIcon()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::white};
}

// A link row's words ("查看优惠列表") and a picture tile's name.
inline AppStyle::TextStyle link()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::ink};
}

// The tiles of the strips: a unit type's name, a project's name and price, a consultant's name.
inline AppStyle::TextStyle unitTypeName()
{
    return {AppStyle::Font::body(18), AppStyle::Colour::ink};
}
inline AppStyle::TextStyle projectTileName()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::ink};
}
inline AppStyle::TextStyle projectTilePrice()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::price};
}
inline AppStyle::TextStyle consultantName()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::ink};
}

// The words of the page's small buttons: the bar of actions, a section header's, the facts' arrow,
// the map's route, the photo counter and the bar's rules.
inline AppStyle::TextStyle actionButton()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::black};
}

// The facts' two buttons (compare, calculator).
inline AppStyle::TextStyle factsButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::black};
}

// The count on the compare button.
inline AppStyle::TextStyle compareBadge()
{
    return {AppStyle::Font::caption(13), AppStyle::Colour::white, Qt::AlignCenter};
}

// The newest offer's row: its title and its count.
inline AppStyle::TextStyle offerTitle()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
inline AppStyle::TextStyle offerCount()
{
    return {AppStyle::Font::price(13), AppStyle::Colour::price, Qt::AlignRight | Qt::AlignVCenter};
}

// A dynamic on the timeline: its date, its title and its text (measured and drawn in this font).
inline AppStyle::TextStyle dynamicDate()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::muted, Qt::AlignCenter};
}
inline AppStyle::TextStyle dynamicTitle()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::black};
}
inline AppStyle::TextStyle dynamicContent()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::black};
}

// A consultant's name under their picture in the consultants' strip.
inline AppStyle::TextStyle consultantTileName()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body, Qt::AlignCenter};
}

}  // namespace ProjectPageStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the housekeeper's message cells: the assistant's cards, the delegation
// stages, the followed projects and the report's rows.
namespace CellsStyle {

// A card's text (measured in it too), the sender's name over a card, and the orange link buttons
// ("查看详情 >", "全部委托 >", a row's follow button).
inline AppStyle::TextStyle cardText()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::body};
}
inline AppStyle::TextStyle senderName()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle linkButton()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::orange};
}

// A project row in a card: its name, address and price; a news row's title.
inline AppStyle::TextStyle projectName()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle projectAddress()
{
    return {AppStyle::Font::body(12), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle projectPrice()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::price};
}
inline AppStyle::TextStyle newsTitle()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::title};
}

// A delegation card: its heading, "您的找房需求：", and the adviser's name.
inline AppStyle::TextStyle delegationHeading()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle delegationNeeds()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle adviserName()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::title};
}
// The progress bar's step names.
inline AppStyle::TextStyle progressStep()
{
    return {AppStyle::Font::caption(13), AppStyle::Colour::black};
}

// A sent report: its title row and the heading over the recommended projects.
inline AppStyle::TextStyle reportTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::reportTitle};
}
inline AppStyle::TextStyle recommendHeading()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::recommendTitle};
}

// The adviser's bubble (HABubbleV) and a delegation's tag box (HDGridView): each text is drawn and
// measured in its one font.
inline AppStyle::TextStyle adviserBubble()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::detail};
}
inline AppStyle::TextStyle tag()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}

// The heading of the followed projects' card ("为您推荐的楼盘").
inline AppStyle::TextStyle followCardTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}

}  // namespace CellsStyle

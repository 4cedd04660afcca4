#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the house discovery screens (home, lists, news, search, city and filters).
namespace HouseStyle {

// A day's heading over its articles on the daily news tab.
inline AppStyle::TextStyle newsDay()
{
    return {AppStyle::Font::caption(14), AppStyle::Colour::faint, Qt::AlignCenter};
}

// A recommendation row's badge text ("最新开盘") on its picture, and its title.
inline AppStyle::TextStyle recommendationBadge()
{
    return {AppStyle::Font::caption(10), AppStyle::Colour::white, Qt::AlignCenter};
}
inline AppStyle::TextStyle recommendationTitle()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::black};
}

// The home page: the city button in the bar, an entry's caption and its grey line under it in the
// panels and the grid, the adviser's heading, and "更多 >" beside the news heading.
inline AppStyle::TextStyle cityButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::black};
}
inline AppStyle::TextStyle entryCaption()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::body, Qt::AlignHCenter | Qt::AlignVCenter};
}
inline AppStyle::TextStyle entryDetail()
{
    return {AppStyle::Font::caption(10), AppStyle::Colour::subtitle, Qt::AlignHCenter | Qt::AlignVCenter};
}
inline AppStyle::TextStyle adviserTitle()
{
    return {AppStyle::Font::title(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle moreButton()
{
    return {AppStyle::Font::button(13), AppStyle::Colour::summary};
}

// A news row with a picture on the home page: its kind and its title.
inline AppStyle::TextStyle otherNewsKind()
{
    return {AppStyle::Font::caption(11), AppStyle::Colour::black};
}
inline AppStyle::TextStyle otherNewsTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}

// A market-news row's title; a market-trend row's title and text.
inline AppStyle::TextStyle newsTitle()
{
    return {AppStyle::Font::title(15), AppStyle::Colour::title, Qt::AlignLeft | Qt::AlignTop};
}
inline AppStyle::TextStyle trendTitle()
{
    return {AppStyle::Font::title(15), AppStyle::Colour::black};
}
inline AppStyle::TextStyle trendText()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::black};
}

// A marked project's row: its name and its price.
inline AppStyle::TextStyle markedName()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::black};
}
inline AppStyle::TextStyle markedPrice()
{
    return {AppStyle::Font::price(13), AppStyle::Colour::black};
}

// A business circle in the filter's third column.
inline AppStyle::TextStyle streetRow()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::black};
}

// The search page: the headings "热门搜索" and "搜索记录", a hot term's button, and a history row
// (the clearing row muted and centred).
inline AppStyle::TextStyle hotTermsHeading()
{
    return {AppStyle::Font::caption(14), AppStyle::Colour::caption};
}
inline AppStyle::TextStyle historyHeading()
{
    return {AppStyle::Font::title(14), AppStyle::Colour::caption};
}
inline AppStyle::TextStyle hotTerm()
{
    return {AppStyle::Font::boldButton(16), AppStyle::Colour::termText};
}
inline AppStyle::TextStyle historyRow(bool clearing)
{
    return {AppStyle::Font::strong(14), clearing ? AppStyle::Colour::muted : AppStyle::Colour::listText,
            clearing ? Qt::AlignCenter : Qt::AlignLeft};
}

// The city page: the located city's row (its size as the page's model says) and a city row.
inline AppStyle::TextStyle locatedCity(double size)
{
    return {AppStyle::Font::body(size), AppStyle::Colour::title};
}
inline AppStyle::TextStyle cityRow()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::body};
}

// The commercial list's heading over its rows ("热门商业地产").
inline AppStyle::TextStyle commercialHeading()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::secondary, Qt::AlignCenter};
}
// The market news' tab titles (red once chosen).
inline AppStyle::TextStyle newsTab()
{
    return {AppStyle::Font::button(16), AppStyle::Colour::faint};
}

// The market news' tabs: the news tab's titles on white tabs, the chosen one in the price red, a
// red underline over a hairline across.
inline AppStyle::TabLook newsTabs()
{
    return {.font = newsTab().font,
            .title = newsTab().colour,
            .chosenTitle = AppStyle::Colour::price,
            .tabGround = AppStyle::Colour::white,
            .underline = AppStyle::Colour::red,
            .baseLine = AppStyle::Colour::hairline};
}
// The commercial list's kinds (offices, shops): the chosen one and its thin underline in the accent.
inline AppStyle::TabLook commercialTabs()
{
    return {.title = AppStyle::Colour::listText,
            .chosenTitle = AppStyle::Colour::accent,
            .underline = AppStyle::Colour::accent,
            .underlineHeight = 1};
}

// The filter panel's indicator: a thin accent line under the filter tab whose column is open.
inline AppStyle::TabLook filterPanelIndicator()
{
    return {.underline = AppStyle::Colour::accent, .underlineHeight = 1};
}

}  // namespace HouseStyle

#pragma once

#include "AppShell/Style/AppStyle.h"

// The text styles of the tools: the consultants' list, the loan calculator and its result, the
// viewing bus (its trips, a trip's page, the sign-up) and the free car booking.
namespace ToolsStyle {

// The consultants' list: the section's heading and a consultant's name.
inline AppStyle::TextStyle consultantHeader()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}
inline AppStyle::TextStyle consultantName()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::title};
}

// A viewing-bus trip's page: a fact's caption ("线路特色:") and value, the offer in the price
// colour, the buttons under the facts, and the sign-up's captions and fields.
inline AppStyle::TextStyle tripFactCaption()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle tripFact()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::title};
}
inline AppStyle::TextStyle tripOffer()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::price};
}
inline AppStyle::TextStyle tripButton()
{
    return {AppStyle::Font::button(16), AppStyle::Colour::white};
}
inline AppStyle::TextStyle tripFormText()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}

// The viewing-bus trips: a trip's title, its grey notes, the number or offer picked out in them,
// a project's name and price, and the red buttons.
inline AppStyle::TextStyle tripTitle()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black, Qt::AlignCenter};
}
inline AppStyle::TextStyle tripNote()
{
    return {AppStyle::Font::caption(13), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle tripNoteHighlight()
{
    return {AppStyle::Font::caption(13), AppStyle::Colour::red};
}
inline AppStyle::TextStyle tripProject()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::black};
}
inline AppStyle::TextStyle tripProjectPrice()
{
    return {AppStyle::Font::price(13), AppStyle::Colour::red};
}
inline AppStyle::TextStyle redButton()
{
    return {AppStyle::Font::button(20), AppStyle::Colour::white};
}
// The sign-up box: its heading, its prompt, a caption ("姓      名:") and what a field shows.
inline AppStyle::TextStyle signUpHeading()
{
    return {AppStyle::Font::body(20), AppStyle::Colour::black, Qt::AlignCenter};
}
inline AppStyle::TextStyle signUpPrompt()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}
inline AppStyle::TextStyle signUpCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle signUpField()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}
// The application panel over the trips: its prompt and its captions.
inline AppStyle::TextStyle applyPrompt()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::black};
}
inline AppStyle::TextStyle applyCaption()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::black, Qt::AlignRight | Qt::AlignVCenter};
}

// The loan calculator: a caption ("贷款类别"), a row's text and unit ("万元"), what a field shows
// (in red), a value list's row, and the value list's title.
inline AppStyle::TextStyle calculatorCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle calculatorText()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black};
}
inline AppStyle::TextStyle calculatorUnit()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::black, Qt::AlignRight | Qt::AlignVCenter};
}
inline AppStyle::TextStyle calculatorField()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::red};
}
// The calculator's choice bars: grey choices, black once chosen, a thin line in the action red
// over the chosen one's foot. The loan kinds' line is as wide as the choice; the repayment
// methods' is 80 points under 等额本息 and as wide as 等额本金.
inline AppStyle::TabLook loanKindTabs()
{
    return {.title = AppStyle::Colour::muted,
            .chosenTitle = AppStyle::Colour::black,
            .underline = AppStyle::Colour::action,
            .underlineHeight = 1,
            .underlineGap = -1};
}
inline AppStyle::TabLook repaymentTabs()
{
    AppStyle::TabLook look = loanKindTabs();
    look.underlineWidths = {80};
    return look;
}
inline AppStyle::TextStyle valueListRow()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::black};
}
inline AppStyle::TextStyle valueListTitle()
{
    return {AppStyle::Font::body(17), AppStyle::Colour::white, Qt::AlignCenter};
}

// The calculation's result: a row's name and amount, the notes under the list, "月均还款" over the
// months and on their button, and a month's caption and value.
inline AppStyle::TextStyle resultName()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::muted};
}
inline AppStyle::TextStyle resultAmount()
{
    return {AppStyle::Font::price(16), AppStyle::Colour::black};
}
inline AppStyle::TextStyle resultNote(Qt::Alignment alignment)
{
    return {AppStyle::Font::body(14), AppStyle::Colour::muted, alignment};
}
inline AppStyle::TextStyle monthsButton()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::black};
}
inline AppStyle::TextStyle monthCaption()
{
    return {AppStyle::Font::body(18), AppStyle::Colour::black};
}
inline AppStyle::TextStyle monthValue()
{
    return {AppStyle::Font::body(16), AppStyle::Colour::collapsibleValue, Qt::AlignRight | Qt::AlignVCenter};
}

// The free car booking: a row's caption, what a field shows, the date not yet chosen, the sex on
// its switch, the locate and submit buttons, and the round call button's caption and note.
inline AppStyle::TextStyle freeCarCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::body};
}
inline AppStyle::TextStyle freeCarField()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::title};
}
inline AppStyle::TextStyle freeCarHint()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::formHint};
}
inline AppStyle::TextStyle sexOnSwitch()
{
    return {AppStyle::Font::body(14), AppStyle::Colour::white};
}
inline AppStyle::TextStyle locateButton()
{
    return {AppStyle::Font::button(14), AppStyle::Colour::black};
}
inline AppStyle::TextStyle submitButton()
{
    return {AppStyle::Font::button(18), AppStyle::Colour::white};
}
inline AppStyle::TextStyle callCaption()
{
    return {AppStyle::Font::body(15), AppStyle::Colour::white, Qt::AlignCenter};
}
inline AppStyle::TextStyle callNote()
{
    return {AppStyle::Font::body(13), AppStyle::Colour::muted, Qt::AlignCenter};
}

}  // namespace ToolsStyle

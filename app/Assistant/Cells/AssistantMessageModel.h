#pragma once

#include "kit/foundation/Value.h"

#include <QFont>
#include <QString>

// The rules of the assistant's message cells, without widgets: what a project message says and
// every row height, for a screen `screenWidth` wide.
//
// A message row: the time pill (10 to 30), the sender's picture at 40 and the name beside it, and
// under the name, from 62, the card (tagged 100) 10 points short of the row's end. In the card,
// 10 points in: a project message's text, its "查看详情" button and its project row (77); an
// analyst's note in a bubble over its news rows (70 each) or over the last news item's picture
// and title; a question or answer in a bubble. A question or answer of the threads is a bubble
// beside the picture instead, from 40, the row 10 longer. The followed projects: the card from 50
// (15 without the time), its 40-point head, then a row of 98 for each project.
namespace AssistantMessageModel {

enum Type {
    FollowedProjects = 1,
    PriceDynamic = 2,
    Offer = 3,
    Evaluation = 4,
    Opening = 5,
    NoteWithNews = 6,
    NoteWithPicture = 7,
    Question = 8,
    Answer = 9,
    Title = 10,
};

inline constexpr double kCardTop = 62;
inline constexpr double kInset = 10;
inline constexpr double kDetailButton = 34;  // the button's 24 and 5 above and below
inline constexpr double kProjectRow = 77;
inline constexpr double kNewsRow = 70;
inline constexpr double kFollowRow = 98;
inline constexpr double kFollowHead = 40;

double cardWidth(double screenWidth);
// The face of a card's text (a project message's text, a news item's title): drawn by the cells
// and measured by the heights below in this one font.
QFont cardTextFont();
// The text of a project message by type ("价格动态：%@" ...; the title itself for type 10).
QString detailText(const kit::Value& message);
// Whether a project message's detail opens the project (2, 3, 5) rather than its article.
bool detailOpensProject(const kit::Value& message);
// The news item a note with a picture shows: the last of its chain; nothing without one.
kit::Value lastChainItem(const kit::Value& message);
// The note of types 6 and 7, the question or answer of 8 and 9 (a null shows an empty bubble).
QString note(const kit::Value& message);
QString questionOrAnswer(const kit::Value& message);

double detailTextHeight(const kit::Value& message, double screenWidth);
double noteBubbleHeight(const QString& text, double screenWidth);  // the card's bubble
double picturedNewsHeight(double screenWidth);
double newsTitleHeight(const kit::Value& message, double screenWidth);
// The rows a followed-projects message shows: its `houselist`, or itself when it has none.
kit::Value followedRows(const kit::Value& message);
bool hidesTime(const kit::Value& message);

// Row heights: each cell class's, for the message.
double typeOneHeight(const kit::Value& message, double screenWidth);
double typeTwoHeight(const kit::Value& message, double screenWidth);
double typeThreeHeight(const kit::Value& message, double screenWidth);
double sendReceiveHeight(const kit::Value& message, double screenWidth);  // the feed's question or answer
double threadBubbleHeight(const kit::Value& message, double screenWidth);  // the threads' question or answer
double focusBuildingHeight(const kit::Value& message);

}  // namespace AssistantMessageModel

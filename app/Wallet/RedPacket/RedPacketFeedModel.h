#pragma once

#include "kit/foundation/Value.h"

#include <QFont>
#include <QString>

// The rules of the red-packet feed cells, without widgets: which cell draws a message, how much
// of an activity block shows, which event a tapped activity sends, and every row's height. The
// heights are measured from the texts with the same fonts and widths the cells' layouts use, so
// a list never lays a cell out to learn its height.
namespace RedPacketFeedModel {

// Geometry shared by the cells and the heights, in points.
inline constexpr double kTimeTop = 15;  // the time pill
inline constexpr double kTimeHeight = 20;
inline constexpr double kCardTopWithTime = 50;  // where a message's card starts
inline constexpr double kCardTopWithoutTime = 15;
inline constexpr double kCardInset = 10;  // the card's distance from the row's sides
inline constexpr double kRowBottom = 10;  // under the card
inline constexpr double kPadding = 12;  // inside the card
inline constexpr double kCaptionHeight = 22;
inline constexpr double kDetailsBarHeight = 40;  // "查看详情" under a notice
inline constexpr double kBlockHeadHeight = 44;  // the block's heading strip
inline constexpr double kMoreButtonHeight = 50;
inline constexpr double kLineHeight = 18;  // one line of a project name
inline constexpr double kPriceHeight = 20;
inline constexpr double kActivityButtonWidth = 64;
inline constexpr double kNoActivityCardHeight = 120;
inline constexpr int kCollapsedActivities = 3;

QFont captionFont();  // the title role (bold 16)
QFont contentFont();  // the body role (14)
QFont titleFont();  // the body role at 15: a notice's and an activity's title

// The width the cells are laid out for (the window's) and their card's.
double rowWidth();
double cardWidth();
// The widths of the wrapped texts: a notice's content (row width − 40), a notice's title (row
// width − 60), an activity's title (the block's width − 80).
double contentWidth();
double noticeTitleWidth();
double activityTitleWidth();

// The cell class (and reuse identifier) that draws a message of this type.
QString cellClassForType(int type);

// Gives every activity of a block the block's `attentionid` (the empty text when it has none), so
// the activity page can send it on. Writes into the message's own activities.
void fillAttentionIds(const kit::Value& message);
// The block's activities (an empty array when it has none).
kit::Value activities(const kit::Value& message);
// Whether the block shows all its activities: it was expanded, or holds 3 or fewer.
bool isExpanded(const kit::Value& message);
int shownActivityCount(const kit::Value& message);
// Marks the block expanded (there is no collapsing it again).
void expand(const kit::Value& message);
bool hidesTime(const kit::Value& message);
double cardTop(const kit::Value& message);
// The router event a tap on this activity (its row or its button) sends; empty for a kind the
// app does not know.
QString eventForActivity(const kit::Value& activity);

// Heights.
double activityHeight(const kit::Value& activity);
double blockHeight(const kit::Value& message);
double usageNoticeHeight(const kit::Value& message);
double noticeHeight(const kit::Value& message);
double noActivityHeight();
// The height of the row that draws this message, whatever its type.
double messageHeight(const kit::Value& message);

// Wrapped text heights, as the layouts size their labels.
double wrappedHeight(const QString& text, const QFont& font, double width);

}  // namespace RedPacketFeedModel

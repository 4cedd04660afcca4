#pragma once

#include "kit/foundation/Value.h"

#include <QFont>
#include <QString>

// The rules of my red packets' rows, without widgets: which row draws a red packet, how high it
// is, what its money, time and button show.
namespace MyRedPacketModel {

enum class RowKind { General, Use, NotPass };

inline constexpr double kRowHeight = 220;  // every row but one that did not pass
inline constexpr double kCardTop = 40;
inline constexpr double kReasonTop = 190;  // inside the card of a row that did not pass
inline constexpr double kMoneyTop = 44;
inline constexpr double kMoneyHeight = 46;

QFont moneyFont();  // the price role at 22
QFont reasonFont();  // the body role at 15
inline constexpr double kReasonWidth = 280;

// Use states 6, 7 and 8 are drawn with the use button, 3 with its reason, any other plainly.
RowKind rowKind(const kit::Value& packet);
QString identifier(RowKind kind);

// "未通过原因：" and the red packet's `desc`, and the height it takes (280 wide).
QString reasonText(const kit::Value& packet);
double reasonHeight(const kit::Value& packet);
double rowHeight(const kit::Value& packet);

// The amount as the row's big figure and the valid dates under it, each as the server wrote it
// (a number in its own digits, a text as it is; nothing for a missing or null one); and where
// the "￥" before the figure goes: centred figure in a card as wide as the screen less 20, the
// sign 20 points to its left.
QString moneyText(const kit::Value& packet);
QString validDateText(const kit::Value& packet);
double unitX(const QString& moneyText, double screenWidth);

// The use button of a use row: enabled for a red packet that can be exchanged; "兑换中" or
// "已兑换" on a clear, disabled button for one under way or done.
struct UseButton {
    bool enabled = true;
    QString disabledTitle;  // empty: the normal look
};
UseButton useButton(const kit::Value& packet);

// What an answered exchange hands the screen: a copy of the red packet now under way.
kit::Value exchanging(const kit::Value& packet);

}  // namespace MyRedPacketModel

#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

// The rules of the delegation message cells, without widgets: which step a message shows, the
// adviser's greeting and every row height, all measured for a screen `screenWidth` wide.
//
// A row is laid out from the top: the time pill (10 to 30), the card from 40 to 10 points above
// the row's end. In the card a delegation (type 1) shows its title and the tags from 80, the
// other needs under them, 5 points free, the progress bar at the bottom; a report being written
// (type 2) or sent (type 3) shows the adviser, the greeting bubble from 55, a line 10 points under
// it, then the tags and needs (type 2) or the report with its projects (type 3).
namespace HuntDelegationModel {

enum Type { Delegated = 1, Writing = 2, Sent = 3, Prompt = 4 };

// The progress bar's current step for a message type (0 for a type without a bar).
qint64 stepFor(int type);
// The greeting of the report cells: the mascot's name never shows, and a sent report with no
// adviser name (the cells always pass one) greets with nothing.
QString greeting(int type, const kit::Value& displayName);

// The tags of a message as the grid shows them.
QStringList tags(const kit::Value& message);
// The number of recommended projects of a sent report.
int recommendCount(const kit::Value& message);

// Heights of the parts.
double gridHeight(const kit::Value& message, double screenWidth);  // the tags at W - 20, from 10
double needsHeight(const kit::Value& message, double screenWidth);  // 0 without other needs
double greetingHeight(int type, const kit::Value& message, double screenWidth);  // the bubble at W - 40
// The sent report's own table: its title, picture and recommendation rows.
double heightForRecommendNum(int count);
// The row of a message of type 1 to 3 (0 for any other).
double heightForModel(const kit::Value& message, double screenWidth);
// The prompt to delegate (type 4) is a fixed card.
inline constexpr double kPromptHeight = 379;
// The row of any delegation message: types 1 to 3 as measured, the prompt's, 0 for any other.
double rowHeight(const kit::Value& message, double screenWidth);

}  // namespace HuntDelegationModel

#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/TableView.h"

// The one place that maps a housekeeper message to the cell that shows it and its row height, for
// every screen that lists them (the housekeeper feed, the assistant and question threads, the
// delegation list). Every message gets a cell: a type no cell shows gets an empty one, 0 high.
// Cells are dequeued by their class name, made when none is free, filled, and send their taps up
// the responder chain as router events (QVRouterEvent).
namespace MessageCells {

// A delegation message (HuntMessage `type`): 1 received, 2 report being written, 3 report sent,
// 4 the prompt to delegate (HouseDelegateDefaultMsgCell of the delegation form, 379 high; an empty
// cell stands in for it here). The delegation list hides the cells' top button, the feed shows it.
enum class TopButton { Shown, Hidden };
kit::TableViewCell* huntCell(kit::TableView& table, const kit::Value& message, TopButton top);
double huntHeight(const kit::Value& message);
inline constexpr double kPromptHeight = 379;

// An empty row, for a message nothing shows.
kit::TableViewCell* emptyCell(kit::TableView& table);
inline const QString kEmptyCell = QStringLiteral("MessageCellsEmpty");

}  // namespace MessageCells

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
// 4 the prompt to delegate (HouseDelegateDefaultMsgCell of the delegation form, 379 high). The
// delegation list hides the cells' top button, the feed shows it and dresses the prompt its way.
enum class TopButton { Shown, Hidden };
kit::TableViewCell* huntCell(kit::TableView& table, const kit::Value& message, TopButton top);
double huntHeight(const kit::Value& message);

// An assistant message (AssistantMessage `type`): 1 the followed projects, 2 to 5 and 10 a project
// message, 6 and 7 an analyst's note, 8 a question, 9 an answer. The threads show a question or
// answer as a speech bubble beside its sender, the feed as a card like the others; the feed shows
// its cards' marker (the view tagged 200), the threads and the feed's recommended projects (a
// followed-projects message while signed out) do not. Every card (tagged 100) gets its border.
enum class Place { Thread, Feed, FeedRecommended };
kit::TableViewCell* assistantCell(kit::TableView& table, const kit::Value& message, Place place);
double assistantHeight(const kit::Value& message, Place place);

// Readies a new message cell for a long thread, whose rows pass by many times: every label keeps
// its drawn text, and the views without subviews that take no touches (texts, pictures, lines,
// bubbles) are drawn by the view that holds them rather than each by itself: Qt's paint of a
// widget costs more than a short text.
void drawForScrolling(kit::View* cell);

// A cell of class `Cell` from the table's pool (by its kReuseIdentifier), else a new one.
template <class Cell>
Cell* dequeue(kit::TableView& table)
{
    if (auto* cell = qobject_cast<Cell*>(table.dequeueReusableCellWithIdentifier(Cell::kReuseIdentifier)))
        return cell;
    Cell* cell = Cell::loadFromNib();
    drawForScrolling(cell);
    return cell;
}

// An empty row, for a message nothing shows.
kit::TableViewCell* emptyCell(kit::TableView& table);
inline const QString kEmptyCell = QStringLiteral("MessageCellsEmpty");

}  // namespace MessageCells

/*
 * Lets a table be fed by functions instead of a separate data source and delegate. The table
 * becomes its own source and delegate, and the overrides pass the calls on to the stored
 * functions. With a function left empty, there are no rows, no row view or no reaction to a
 * selection.
 */
#include "TableViewWithBlock.h"

#include <algorithm>

TableViewWithBlock::TableViewWithBlock(const QRectF& frame, Style style) : kit::TableView(frame, style) {}

TableViewWithBlock::~TableViewWithBlock()
{
    // Cleared while this object is still whole, so the base destructor cannot call back into
    // overrides that are gone.
    setDataSource(nullptr);
    setDelegate(nullptr);
}

void TableViewWithBlock::initTableViewDataSourceAndDelegate(
    UITableViewNumberOfRowsInSectionBlock numberOfRowsInSectionBlock,
    UITableViewCellForRowAtIndexPathBlock cellForRowAtIndexPath,
    UITableViewDidSelectRowAtIndexPathBlock didDeselectRowAtIndexPathBlock)
{
    numberOfRowsInSectionBlock_ = std::move(numberOfRowsInSectionBlock);
    cellForRowAtIndexPath_ = std::move(cellForRowAtIndexPath);
    // Despite its name, this one runs when a row is selected.
    didDeselectRowAtIndexPathBlock_ = std::move(didDeselectRowAtIndexPathBlock);
    // Set last, so that the functions are in place whenever the table asks.
    setDataSource(this);
    setDelegate(this);
}

int TableViewWithBlock::numberOfRowsInSection(kit::TableView& tableView, int section)
{
    return numberOfRowsInSectionBlock_ ? std::max(0, numberOfRowsInSectionBlock_(tableView, section)) : 0;
}

kit::TableViewCell* TableViewWithBlock::cellForRowAtIndexPath(kit::TableView& tableView,
                                                              const kit::IndexPath& indexPath)
{
    return cellForRowAtIndexPath_ ? cellForRowAtIndexPath_(tableView, indexPath) : nullptr;
}

double TableViewWithBlock::heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // The row's height is the frame height of the view the function returns, so the function must
    // size that view itself, and it also runs for measuring.
    kit::TableViewCell* cell = cellForRowAtIndexPath(tableView, indexPath);
    if (!cell)
        return 0;
    const double height = cell->frame().height();
    // The row view was made (or taken from the reuse pool) only to be measured: the table asks
    // again for the one it shows when the row comes into view. A row view on screen stays.
    const std::vector<kit::TableViewCell*> shown = visibleCells();
    if (std::find(shown.begin(), shown.end(), cell) == shown.end()) {
        // deleteLater() frees the view only once control is back in the event loop, so it is
        // hidden until then.
        cell->setHidden(true);
        cell->deleteLater();
    }
    return height;
}

double TableViewWithBlock::heightForFooterInSection(kit::TableView&, int)
{
    return 1;
}

void TableViewWithBlock::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    if (didDeselectRowAtIndexPathBlock_)
        didDeselectRowAtIndexPathBlock_(tableView, indexPath);
}

#pragma once

#include "kit/ui/TableView.h"

#include <functional>

// A table whose row count, rows and row choice come from three callbacks; it is its own data
// source and delegate. A row is as tall as the row view its callback makes for it.
class TableViewWithBlock : public kit::TableView, public kit::TableViewDataSource, public kit::TableViewDelegate {
    Q_OBJECT

public:
    using UITableViewNumberOfRowsInSectionBlock = std::function<int(kit::TableView&, int section)>;
    using UITableViewCellForRowAtIndexPathBlock =
        std::function<kit::TableViewCell*(kit::TableView&, const kit::IndexPath&)>;
    // Called when a row is chosen (the name is the one it has always had).
    using UITableViewDidSelectRowAtIndexPathBlock = std::function<void(kit::TableView&, const kit::IndexPath&)>;

    explicit TableViewWithBlock(const QRectF& frame = QRectF(), Style style = Style::Plain);
    ~TableViewWithBlock() override;

    void initTableViewDataSourceAndDelegate(UITableViewNumberOfRowsInSectionBlock numberOfRowsInSectionBlock,
                                            UITableViewCellForRowAtIndexPathBlock cellForRowAtIndexPath,
                                            UITableViewDidSelectRowAtIndexPathBlock didDeselectRowAtIndexPathBlock);

    using kit::TableView::cellForRowAtIndexPath;
    using kit::TableView::numberOfRowsInSection;
    int numberOfRowsInSection(kit::TableView& tableView, int section) override;
    kit::TableViewCell* cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    double heightForFooterInSection(kit::TableView& tableView, int section) override;
    void didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    UITableViewNumberOfRowsInSectionBlock numberOfRowsInSectionBlock_;
    UITableViewCellForRowAtIndexPathBlock cellForRowAtIndexPath_;
    UITableViewDidSelectRowAtIndexPathBlock didDeselectRowAtIndexPathBlock_;
};

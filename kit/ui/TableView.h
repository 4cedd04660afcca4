#pragma once

#include "IndexPath.h"
#include "ScrollView.h"
#include "TableViewCell.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace kit {

class TableView;

// Answered by a delegate for "let the table decide" (the default of every height below).
inline constexpr double TableViewAutomaticDimension = -1;

// Where a table's rows come from. Sections and rows are counted, cells made (or dequeued) only
// for the rows that show.
class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView&) { return 1; }
    virtual int numberOfRowsInSection(TableView& tableView, int section) = 0;
    // The cell for a row that comes into view. Answering none gets an empty cell.
    virtual TableViewCell* cellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(TableView&, int /*section*/) { return QString(); }
    virtual QString titleForFooterInSection(TableView&, int /*section*/) { return QString(); }
    // Titles shown down the right edge; tapping one scrolls to sectionForSectionIndexTitle.
    virtual QStringList sectionIndexTitles(TableView&) { return QStringList(); }
    virtual int sectionForSectionIndexTitle(TableView&, const QString& /*title*/, int index) { return index; }
    // Rows are swiped to delete (and show the editing controls) only where this answers true.
    virtual bool canEditRowAtIndexPath(TableView&, const IndexPath&) { return false; }
    // The delete button of a swiped row was tapped (style Delete), or the insert control of a row
    // in editing mode (style Insert). The data source changes its rows and tells the table.
    virtual void commitEditingStyle(TableView&, TableViewCell::EditingStyle, const IndexPath&) {}
};

// What a table tells its delegate and asks of it; a table's delegate is also its scroll view's.
class TableViewDelegate : public ScrollViewDelegate {
public:
    // Heights in points. Automatic: rowHeight for rows; for headers and footers the section
    // header/footer height when the section has a title, else nothing in the plain style, and
    // always in the grouped style. A grouped table takes 0 for "automatic" as the platform does,
    // which is why screens answer 0.01 or 0.1 to hide a header.
    virtual double heightForRowAtIndexPath(TableView&, const IndexPath&) { return TableViewAutomaticDimension; }
    virtual double heightForHeaderInSection(TableView&, int /*section*/) { return TableViewAutomaticDimension; }
    virtual double heightForFooterInSection(TableView&, int /*section*/) { return TableViewAutomaticDimension; }
    // A view for the section's header or footer, asked once per section each time the table
    // loads it. The table keeps the views it is given (hidden while their section is away).
    virtual View* viewForHeaderInSection(TableView&, int /*section*/) { return nullptr; }
    virtual View* viewForFooterInSection(TableView&, int /*section*/) { return nullptr; }
    // Whether the section's header sticks to the top of a plain table while its rows scroll
    // under it. A tall header over tall rows (a photo over the page's text) answers false and
    // scrolls away with its section instead.
    virtual bool headerSticksInSection(TableView&, int /*section*/) { return true; }
    virtual void willDisplayCell(TableView&, TableViewCell*, const IndexPath&) {}
    virtual void didEndDisplayingCell(TableView&, TableViewCell*, const IndexPath&) {}
    virtual bool shouldHighlightRowAtIndexPath(TableView&, const IndexPath&) { return true; }
    // The row to select instead, or an invalid IndexPath to select nothing.
    virtual IndexPath willSelectRowAtIndexPath(TableView&, const IndexPath& indexPath) { return indexPath; }
    virtual void didSelectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void didDeselectRowAtIndexPath(TableView&, const IndexPath&) {}
    virtual void accessoryButtonTappedForRowWithIndexPath(TableView&, const IndexPath&) {}
    virtual TableViewCell::EditingStyle editingStyleForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return TableViewCell::EditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView&, const IndexPath&)
    {
        return QStringLiteral("删除");
    }
};

// Rows in sections, in the plain style (section headers stick to the top while their section
// scrolls under them) or the grouped style (sections apart on a grey ground). The data source
// counts sections and rows and makes cells; the delegate gives heights (never measured from the
// cells) and hears selection. Only the rows in view have cells: a cell scrolled away goes back
// to the pool of its reuse identifier, so a long list runs on about the visible count of cells.
//
// The table loads its rows when it is first laid out or asked about them, and again on
// reloadData. Inserts, deletes and reloads of rows and sections take effect at once; the table
// checks the new counts against them and reloads everything (logging once) when they disagree.
// A leftward drag on a row the data source can edit reveals a red delete button; tapping it
// commits the deletion.
class TableView : public ScrollView {
    Q_OBJECT

public:
    enum class Style { Plain, Grouped };
    enum class ScrollPosition { None, Top, Middle, Bottom };
    enum class RowAnimation { Fade, Right, Left, Top, Bottom, None, Middle, Automatic };
    enum class SeparatorStyle { None, SingleLine };
    static constexpr double automaticDimension = TableViewAutomaticDimension;
    static constexpr double kUpdateAnimationDuration = 0.3;

    explicit TableView(const QRectF& frame = QRectF(), Style style = Style::Plain);
    ~TableView() override;

    Style style() const { return style_; }
    // Both held weakly (see WeakDelegate): one that has gone is not asked.
    TableViewDataSource* dataSource() const { return dataSource_.get(); }
    void setDataSource(WeakDelegate<TableViewDataSource> dataSource);
    TableViewDelegate* delegate() const { return tableDelegate_.get(); }
    void setDelegate(WeakDelegate<TableViewDelegate> delegate);

    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double sectionHeaderHeight() const { return sectionHeaderHeight_; }
    void setSectionHeaderHeight(double height);
    double sectionFooterHeight() const { return sectionFooterHeight_; }
    void setSectionFooterHeight(double height);
    // Above the first section and below the last, as tall as their frames; owned by the table.
    View* tableHeaderView() const { return tableHeaderView_; }
    void setTableHeaderView(View* view);
    View* tableFooterView() const { return tableFooterView_; }
    void setTableFooterView(View* view);

    SeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(SeparatorStyle style);
    QColor separatorColor() const { return separatorColor_; }
    void setSeparatorColor(const QColor& colour);
    // Left and right insets of the separators (negative insets count as 0: full width).
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);
    QColor sectionIndexColor = QColor(0, 122, 255);
    QColor sectionIndexBackgroundColor = QColor(0, 0, 0, 0);
    QColor sectionIndexTrackingBackgroundColor = QColor(0, 0, 0, 30);

    void reloadData();
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void reloadSections(const std::vector<int>& sections, RowAnimation animation);
    void insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation animation);
    void insertSections(const std::vector<int>& sections, RowAnimation animation);
    void deleteSections(const std::vector<int>& sections, RowAnimation animation);
    // Changes between these take effect together at endUpdates (which also asks the heights
    // again, so a begin/end pair alone refreshes them).
    void beginUpdates();
    void endUpdates();
    // The changes, then `completion` once the update animation's time has passed on the clock.
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = {});

    TableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);

    int numberOfSections();
    int numberOfRowsInSection(int section);
    // The cell of a row in view, else none.
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath);
    IndexPath indexPathForCell(const TableViewCell* cell) const;
    // `point` in content coordinates (the table's own coordinates plus the content offset).
    IndexPath indexPathForRowAtPoint(const QPointF& point);
    std::vector<IndexPath> indexPathsForRowsInRect(const QRectF& rect);
    std::vector<IndexPath> indexPathsForVisibleRows();
    std::vector<TableViewCell*> visibleCells();
    QRectF rectForSection(int section);
    QRectF rectForHeaderInSection(int section);
    QRectF rectForFooterInSection(int section);
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath);
    // The header or footer view showing for a section, else none.
    View* headerViewForSection(int section);
    View* footerViewForSection(int section);

    void scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated);
    void scrollToNearestSelectedRow(ScrollPosition position, bool animated);

    bool allowsSelection() const { return allowsSelection_; }
    void setAllowsSelection(bool allows);
    bool allowsMultipleSelection() const { return allowsMultipleSelection_; }
    void setAllowsMultipleSelection(bool allows);
    bool allowsSelectionDuringEditing = false;
    IndexPath indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const;
    // Selects without telling the delegate; an invalid path deselects everything.
    void selectRowAtIndexPath(const IndexPath& indexPath, bool animated, ScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);

    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);
    // The row whose delete button shows (after a swipe or its editing control), else none.
    IndexPath rowShowingDeleteConfirmation() const;

    void layoutSubviews() override;

protected:
    void contentOffsetDidChange() override;
    bool interceptPress(QWidget* target, const QPointF& pointInSelf) override;
    bool shouldBeginDrag(const QPointF& translation, const QPointF& startInSelf) override;
    void dragBegan() override;
    void dragMoved(const QPointF& translation) override;
    void dragEnded(const QPointF& translation, const QPointF& velocity) override;

private:
    friend class TableViewCell;
    friend class TableSectionIndex;

    struct Section {
        int rows = 0;
        double top = 0;
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowOffsets;  // rows + 1 entries from the first row's top
        QString headerTitle;
        QString footerTitle;
        bool headerAsked = false;
        bool footerAsked = false;
        QPointer<View> headerView;
        QPointer<View> footerView;
        bool headerIsOwn = false;
        bool footerIsOwn = false;
        bool headerSticks = true;
        double rowsTop() const { return top + headerHeight; }
        double footerTop() const { return rowsTop() + rowOffsets.back(); }
        double bottom() const { return footerTop() + footerHeight; }
    };
    struct Updates {
        std::set<int> deletedSections, insertedSections, reloadedSections;
        std::set<IndexPath> deletedRows, insertedRows, reloadedRows;
        bool empty() const
        {
            return deletedSections.empty() && insertedSections.empty() && reloadedSections.empty() &&
                deletedRows.empty() && insertedRows.empty() && reloadedRows.empty();
        }
    };

    void ensureLoaded();
    void measureSection(int section, Section& info);
    void positionSections();
    double headerHeightFor(int section, const QString& title);
    double footerHeightFor(int section, const QString& title);
    void layoutVisible();
    // Retires the cells of rows not in `wanted` (sorted), leaving them shown: they are handed back
    // in `leaving`, for layoutVisible to hide those no row takes again. False when the table went
    // meanwhile.
    bool retireRowsOutside(const std::vector<IndexPath>& wanted, std::vector<QPointer<TableViewCell>>& leaving);
    void placeSectionViews(const QRectF& visible, bool raise);
    View* sectionView(int section, bool header);
    void retireSectionViews(Section& info, bool forget);
    TableViewCell* obtainCell(const IndexPath& indexPath);
    void installCell(TableViewCell* cell, const IndexPath& indexPath);
    // `hide` false leaves hiding the cell to the caller (layoutVisible, once it knows the cell is
    // not shown again at once).
    void retireCell(TableViewCell* cell, const IndexPath& indexPath, bool hide = true);
    void keepUnused(TableViewCell* cell);
    void applyCellLook(TableViewCell* cell, const IndexPath& indexPath);
    void applyEditing(TableViewCell* cell, const IndexPath& indexPath);
    // Where a batch of updates takes each old section and row: -1 (or no entry) for one that goes.
    struct UpdateMap {
        std::vector<int> sections;
        std::vector<std::vector<int>> rows;  // none for a section that goes or is reloaded
        std::set<IndexPath> reloadedRows;
        // Where the cell or selection at `path` goes; invalid for a row that goes or is reloaded.
        IndexPath moved(const IndexPath& path) const;
    };
    // The map of `u` from the row counts before and after; nothing (and `why`) when the update
    // names a section or row that is not there, or the counts do not add up.
    static std::optional<UpdateMap> mapUpdates(const Updates& u, const std::vector<int>& oldRows,
                                               const std::vector<int>& newRows, QString& why);
    // The data source's row count of every section now; nothing when the table went meanwhile.
    std::optional<std::vector<int>> askRowCounts();
    // Moves the visible cells and the selection to their rows after the update; answers the
    // cells of rows that go, to be retired once the sections stand.
    std::vector<std::pair<QPointer<TableViewCell>, IndexPath>> moveVisibleRows(const UpdateMap& map);
    // The sections in their new order, measured; a section that stays keeps its header and
    // footer (a title that changed gets a new view). False when the table went meanwhile.
    bool rebuildSections(const UpdateMap& map, const std::set<int>& reloadedSections, const std::vector<int>& newRows);
    static void dropSectionView(QPointer<View>& view, bool& asked);
    void applyUpdates();
    // Adds rows or sections to the pending update; outside beginUpdates/endUpdates it is applied at once.
    template <typename Key>
    void queueUpdate(std::set<Key>& into, const std::vector<Key>& items);
    void updateSectionIndex();
    void placeTableViews();
    bool canEdit(const IndexPath& indexPath);
    TableViewCell::EditingStyle editingStyleFor(const IndexPath& indexPath);
    bool rowCanSwipe(const IndexPath& indexPath);
    QString deleteTitleFor(const IndexPath& indexPath);
    void openSwipe(TableViewCell* cell, const IndexPath& indexPath);
    void closeSwipe();
    double indexWidth() const;

    // From the cells.
    void cellPressed(TableViewCell* cell);
    void cellTapped(TableViewCell* cell);
    void accessoryButtonTapped(TableViewCell* cell);
    void editingControlTapped(TableViewCell* cell);
    void deleteButtonTapped(TableViewCell* cell);
    // From the section index.
    void sectionIndexTouched(int index);

    Style style_;
    WeakDelegate<TableViewDataSource> dataSource_;
    WeakDelegate<TableViewDelegate> tableDelegate_;
    double rowHeight_ = 44;
    double sectionHeaderHeight_;
    double sectionFooterHeight_;
    QPointer<View> tableHeaderView_;
    QPointer<View> tableFooterView_;
    double tableHeaderHeight_ = 0;
    double tableFooterHeight_ = 0;
    SeparatorStyle separatorStyle_ = SeparatorStyle::SingleLine;
    QColor separatorColor_ = QColor(200, 199, 204);
    EdgeInsets separatorInset_{0, 15, 0, 0};

    bool needsReload_ = true;
    bool loading_ = false;
    bool inLayout_ = false;
    bool layoutAgain_ = false;
    double laidOutWidth_ = -1;
    std::vector<Section> sections_;
    std::map<IndexPath, QPointer<TableViewCell>> visible_;
    QHash<QString, std::vector<QPointer<TableViewCell>>> pool_;
    std::vector<QPointer<TableViewCell>> retired_;
    std::vector<QPointer<View>> keptSectionViews_;
    std::set<IndexPath> selected_;
    bool allowsSelection_ = true;
    bool allowsMultipleSelection_ = false;
    bool editing_ = false;
    int updateDepth_ = 0;
    Updates pending_;

    QPointer<TableViewCell> swipeCell_;
    IndexPath swipeRow_;
    bool swipeDragging_ = false;
    double swipeBase_ = 0;

    QStringList indexTitles_;
    View* sectionIndex_ = nullptr;
};

}  // namespace kit

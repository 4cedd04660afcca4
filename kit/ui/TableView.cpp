/*
 * Shows a scrolling list of sections and rows, with cells on screen just for the rows in view. A
 * new data source, delegate or height only marks the table for a reload; the reload asks counts
 * and heights, stores them as running offsets, and the layout turns the visible rectangle into
 * index paths and fetches, places and retires cells. Cells that leave wait in pool_ under their
 * reuse identifier, or in retired_ without one. Queued row and section changes are checked against
 * the new counts and mapped from old paths to new, with a full reload as fallback. Callbacks may
 * re-enter or destroy the table, hence the QPointer checks and the loading_, inLayout_ and
 * needsReload_ flags that put nested work off.
 */
#include "TableView.h"

#include "Animation.h"
#include "Button.h"
#include "Font.h"
#include "Label.h"
#include "TextMeasurer.h"
#include "kit/foundation/Log.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

// The least height of a grouped header that has a title. With the default section header height of
// 10, a titled section gets 38 and an untitled one 10.
constexpr double kGroupedTitleHeaderHeight = 38;
// The limit for one height. A section of a million rows of this height ends at 1e12, which a
// double still holds with fractions to spare.
constexpr double kMaxHeight = 1e6;
// Both caps bound what a data source can make the table allocate. The row cap holds for one
// section, not for the whole table.
constexpr int kMaxSections = 100'000;
constexpr int kMaxRows = 1'000'000;
// Cells without a reuse identifier that scrolled away are kept for the data source to hand out
// again (screens keep such cells for fixed rows); beyond this many the oldest are let go.
constexpr size_t kMaxRetiredCells = 256;
// The width of the index strip and also the trailing margin that cells leave free for it; see
// indexWidth.
constexpr double kIndexWidth = 16;
const QColor kGroupedBackground(239, 239, 244);

// Makes a height from outside fit for adding up: -5 gives 0, 2e6 gives 1e6, and NaN or infinity
// gives 0, not the maximum. The finite test has to come first, since clamping NaN would return NaN
// and spoil each offset summed after it.
double cleanHeight(double h)
{
    return std::isfinite(h) ? std::clamp(h, 0.0, kMaxHeight) : 0.0;
}

// A negative count becomes 0; cast to size_t as it is, it would wrap round to a huge vector size.
int cleanCount(int n, int max)
{
    return std::clamp(n, 0, max);
}

// The header or footer the table makes for a section title.
class SectionTitleView final : public View {
public:
    // A grouped title is small and grey on the table's background, and wraps when it is a footer.
    // A plain one is bold on an opaque bar of its own, because it sticks while rows pass under it.
    SectionTitleView(const QString& title, bool grouped, bool footer) : grouped_(grouped), footer_(footer)
    {
        label_ = new Label();
        label_->setText(title);
        if (grouped) {
            // footerHeightFor measures footer titles in this same font; change both together or
            // long footers get the wrong height.
            label_->setFont(Font::system(13));
            label_->setTextColor(QColor(109, 109, 114));
            if (footer)
                label_->setNumberOfLines(0);
        } else {
            setBackgroundColor(QColor(247, 247, 247));
            label_->setFont(Font::boldSystem(14));
            label_->setTextColor(QColor(51, 51, 51));
        }
        addSubview(label_);
    }
    QString title() const { return label_->text(); }
    void layoutSubviews() override
    {
        const QRectF b = bounds();
        // 15 points are left free on each side. footerHeightFor subtracts the same 30, so that
        // text wraps there as it does here.
        const double width = std::max(0.0, b.width() - 30);
        if (!grouped_) {
            label_->setFrame(QRectF(15, 0, width, b.height()));
        } else if (footer_) {
            // The text starts 7 points down and takes its wrapped height; footerHeightFor adds 14
            // to that height, which leaves 7 below as well.
            const QSizeF s = TextMeasurer::boundingSize(label_->text(), label_->font(), width);
            label_->setFrame(QRectF(15, 7, width, s.height()));
        } else {
            // A grouped header's title stands near the bottom, close to its rows: in a header 38
            // high with a 16-point line, the label's top is 38 - 7 - 16 = 15.
            const double line = TextMeasurer::lineHeight(label_->font());
            label_->setFrame(QRectF(15, b.height() - 7 - line, width, line));
        }
    }

private:
    Label* label_;
    bool grouped_;
    bool footer_;
};

}  // namespace

// The titles down the right edge. A press or a drag over them scrolls to their sections.
class TableSectionIndex final : public View {
public:
    explicit TableSectionIndex(TableView* table) : table_(table) {}

    void setTitles(const QStringList& titles)
    {
        titles_ = titles;
        update();
    }
    void drawRect(QPainter& painter, const QRectF& rect) override
    {
        if (!table_)
            return;
        const QColor background =
            tracking_ ? table_->sectionIndexTrackingBackgroundColor : table_->sectionIndexBackgroundColor;
        if (background.alpha() > 0)
            painter.fillRect(rect, background);
        painter.setFont(Font::boldSystem(11));
        painter.setPen(table_->sectionIndexColor);
        const double step = lineStep();
        // The titles form one block centred in the height: 26 titles in 480 points take 14 each,
        // 364 together, and start at (480 - 364) / 2 = 58.
        const double top = (rect.height() - step * titles_.size()) / 2.0;
        for (qsizetype i = 0; i < titles_.size(); ++i)
            painter.drawText(QRectF(0, top + step * i, rect.width(), step), Qt::AlignCenter,
                             TextMeasurer::shownPart(titles_[i], painter.font(), rect.width(), 1));
    }

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // An ignored mouse event goes on to the parent widget, so other buttons and presses on an
        // index without titles are not swallowed here.
        if (event->button() != Qt::LeftButton || titles_.isEmpty()) {
            event->ignore();
            return;
        }
        event->accept();
        tracking_ = true;
        // Forgets the title of the last drag, so that pressing the same title again still scrolls
        // to it after the user has moved away.
        last_ = -1;
        update();
        touch(event->position().y());
    }
    // Qt delivers the second press of a quick pair as a double click; without this a fast second
    // tap would not start tracking.
    void mouseDoubleClickEvent(QMouseEvent* event) override { mousePressEvent(event); }
    void mouseMoveEvent(QMouseEvent* event) override
    {
        if (!tracking_) {
            event->ignore();
            return;
        }
        event->accept();
        touch(event->position().y());
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (!tracking_) {
            event->ignore();
            return;
        }
        event->accept();
        tracking_ = false;
        update();
    }

private:
    // The height of one title: 14 points, or less when they would not fit. 26 titles in 260 points
    // get 10 each. Counting at least one title avoids a division by zero.
    double lineStep() const
    {
        return std::min(14.0, frame().height() / static_cast<double>(std::max<qsizetype>(1, titles_.size())));
    }
    // Turns a y in the strip into a title number. With 26 titles in 480 points the step is 14 and
    // the block starts at 58, so y = 100 gives floor(42 / 14) = 3. A drag above or below the block
    // holds the first or the last title.
    void touch(double y)
    {
        if (titles_.isEmpty() || !table_)
            return;
        const double step = lineStep();
        const double top = (frame().height() - step * titles_.size()) / 2.0;
        const int index =
            std::clamp(static_cast<int>(std::floor((y - top) / step)), 0, static_cast<int>(titles_.size()) - 1);
        // A drag sends many moves within one title; just the change to another one scrolls the
        // table and asks the data source.
        if (index == last_)
            return;
        last_ = index;
        table_->sectionIndexTouched(index);
    }

    // Turns null when the table is destroyed, which drawRect and touch test before they use it.
    QPointer<TableView> table_;
    QStringList titles_;
    bool tracking_ = false;
    int last_ = -1;
};

// Nothing is loaded here. Plain headers and footers default to 22 points and grouped ones to 10;
// headerHeightFor and footerHeightFor decide when these defaults count.
TableView::TableView(const QRectF& frame, Style style)
    : ScrollView(frame), style_(style), sectionHeaderHeight_(style == Style::Plain ? 22 : 10),
      sectionFooterHeight_(style == Style::Plain ? 22 : 10)
{
    alwaysBounceVertical = true;
    setBackgroundColor(style == Style::Grouped ? kGroupedBackground : QColor(255, 255, 255));
    sectionIndex_ = new TableSectionIndex(this);
    // Stays hidden until a load brings index titles; see updateSectionIndex.
    sectionIndex_->setHidden(true);
    addOverlay(sectionIndex_);
}

TableView::~TableView()
{
    // Going, it calls nothing.
    dataSource_.reset();
    tableDelegate_.reset();
    // The base version is named on purpose: the table's own setDelegate would also ask for a
    // reload and a layout.
    ScrollView::setDelegate(nullptr);
    // The cells outlive this object by a moment (Qt deletes children last): they must not call back.
    for (QObject* child : contentWidget()->children()) {
        // Going through the content widget's children, not visible_, also reaches the pooled and
        // retired cells that are parented there.
        if (auto* cell = dynamic_cast<TableViewCell*>(child))
            cell->attach(nullptr);
    }
}

// Asks the new source nothing yet. The load runs in the next layout, or earlier if a lookup such
// as numberOfSections needs it, so several setters in a row cost one load.
void TableView::setDataSource(WeakDelegate<TableViewDataSource> dataSource)
{
    dataSource_ = std::move(dataSource);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setDelegate(WeakDelegate<TableViewDelegate> delegate)
{
    // The scroll view gets the delegate for its own calls. This has to come before the next line,
    // which moves the argument away.
    ScrollView::setDelegate(delegate);
    tableDelegate_ = std::move(delegate);
    needsReload_ = true;
    setNeedsLayout();
}

// The height of rows for which the delegate gives none or a negative one. Offsets are sums of
// heights, so a change means measuring everything again, and with it a full reload that also drops
// the selection.
void TableView::setRowHeight(double height)
{
    rowHeight_ = cleanHeight(height);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSectionHeaderHeight(double height)
{
    sectionHeaderHeight_ = cleanHeight(height);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setSectionFooterHeight(double height)
{
    sectionFooterHeight_ = cleanHeight(height);
    needsReload_ = true;
    setNeedsLayout();
}

void TableView::setTableHeaderView(View* view)
{
    if (view == tableHeaderView_)
        return;
    // The old view may be set again later (screens swap headers): keep it, hidden.
    if (tableHeaderView_)
        tableHeaderView_->setHidden(true);
    tableHeaderView_ = view;
    if (view) {
        addContentSubview(view);
        view->setHidden(false);
    }
    // Row offsets are relative to their section, so a new header just shifts the sections and no
    // height is asked again. With a reload pending this can wait, since the reload ends with the
    // same two steps.
    if (!needsReload_) {
        positionSections();
        layoutVisible();
    }
}

void TableView::setTableFooterView(View* view)
{
    if (view == tableFooterView_)
        return;
    if (tableFooterView_)
        tableFooterView_->setHidden(true);
    tableFooterView_ = view;
    if (view) {
        addContentSubview(view);
        view->setHidden(false);
    }
    // The footer lies below the last section, so this changes the content size but moves no
    // section.
    if (!needsReload_) {
        positionSections();
        layoutVisible();
    }
    contentWidget()->update();
}

// Restyles the cells on screen only; the others get the current look from installCell when they
// are next shown. The colour and inset setters work the same way.
void TableView::setSeparatorStyle(SeparatorStyle style)
{
    separatorStyle_ = style;
    for (auto& [path, cell] : visible_) {
        if (cell)
            applyCellLook(cell, path);
    }
    contentWidget()->update();
}

void TableView::setSeparatorColor(const QColor& colour)
{
    separatorColor_ = colour;
    for (auto& [path, cell] : visible_) {
        if (cell)
            applyCellLook(cell, path);
    }
    contentWidget()->update();
}

void TableView::setSeparatorInset(const EdgeInsets& inset)
{
    separatorInset_ = inset;
    for (auto& [path, cell] : visible_) {
        if (cell) {
            applyCellLook(cell, path);
            cell->setNeedsLayout();
        }
    }
    contentWidget()->update();
}

void TableView::setAllowsSelection(bool allows)
{
    allowsSelection_ = allows;
    if (!allows) {
        // Works on a copy, because deselectRowAtIndexPath erases from selected_ while the loop
        // runs. The delegate is not told of these deselections.
        for (const IndexPath& p : std::vector<IndexPath>(selected_.begin(), selected_.end()))
            deselectRowAtIndexPath(p, false);
    }
}

// Turning this off leaves several selected rows as they are; the next selection by tap or by call
// drops the others.
void TableView::setAllowsMultipleSelection(bool allows)
{
    allowsMultipleSelection_ = allows;
}

// Loading.

void TableView::ensureLoaded()
{
    // Lookups call this first, so that they answer from loaded data even before a layout pass has
    // run. If only the width has changed, the sections are placed again without asking the data
    // source for counts.
    if (needsReload_)
        reloadData();
    else if (frame().width() != laidOutWidth_)
        layoutSubviews();
}

// Starts from nothing: retires the cells and section views, clears the selection, asks the counts,
// measures each section, then places the sections and fills the visible part. The data source and
// delegate are called throughout, so the table is checked for being alive after those calls.
void TableView::reloadData()
{
    if (loading_ || inLayout_) {
        // Asked from inside a callback of the load or layout under way: do it after.
        needsReload_ = true;
        // The flag alone starts nothing; the layout asked for here is what picks it up once the
        // present work is done.
        setNeedsLayout();
        return;
    }
    QPointer<TableView> self(this);
    loading_ = true;
    needsReload_ = false;
    closeSwipe();
    // The data source already reports the result of queued changes, so applying them after this
    // load would count them twice.
    pending_ = Updates();
    selected_.clear();
    // The cells move to a local map first. retireCell calls the delegate, and a lookup made from
    // there then finds an empty table instead of changing the map being walked.
    auto old = std::move(visible_);
    visible_.clear();
    for (auto& [path, cell] : old) {
        if (cell)
            retireCell(cell, path);
        if (!self)
            return;
    }
    // Makes the table ask again for headers and footers. Title views it made itself are deleted;
    // the delegate's views are only hidden.
    for (Section& s : sections_)
        retireSectionViews(s, true);
    sections_.clear();
    int count = 0;
    if (const auto source = dataSource_.lock())
        count = cleanCount(source->numberOfSections(*this), kMaxSections);
    if (!self)
        return;
    sections_.resize(static_cast<size_t>(count));
    for (int s = 0; s < count && self && s < static_cast<int>(sections_.size()); ++s) {
        int rows = 0;
        if (const auto source = dataSource_.lock())
            rows = source->numberOfRowsInSection(*this, s);
        if (!self || s >= static_cast<int>(sections_.size()))
            return;
        // The row count has to be stored before measureSection, which reads it from this record to
        // size the offsets.
        sections_[static_cast<size_t>(s)].rows = cleanCount(rows, kMaxRows);
        measureSection(s, sections_[static_cast<size_t>(s)]);
    }
    if (!self)
        return;
    // Comes before the cells are laid out, because applyCellLook gives them a trailing margin that
    // depends on whether there are index titles.
    updateSectionIndex();
    // layoutVisible returns at once while this flag is set, so it must be cleared before the call
    // below.
    loading_ = false;
    laidOutWidth_ = frame().width();
    positionSections();
    layoutVisible();
}

// Fills in one section: titles first, since the header and footer heights depend on them, then the
// heights, then the row offsets. It leaves the section's top alone; positionSections sets that.
// Each callback may end the table, so its answer is kept in a local and stored after a check.
void TableView::measureSection(int section, Section& info)
{
    QPointer<TableView> self(this);
    if (const auto source = dataSource_.lock()) {
        info.headerTitle = source->titleForHeaderInSection(*this, section);
        info.footerTitle = source->titleForFooterInSection(*this, section);
    } else {
        info.headerTitle.clear();
        info.footerTitle.clear();
    }
    if (!self)
        return;
    // Heights may look the section up again: work on the table's own record.
    const auto at = static_cast<size_t>(section);
    const double header = headerHeightFor(section, info.headerTitle);
    if (!self || at >= sections_.size())
        return;
    sections_[at].headerHeight = header;
    // Headers stick unless a delegate says otherwise. placeSectionViews honours this in the plain
    // style only.
    bool sticks = true;
    if (const auto delegate = tableDelegate_.lock())
        sticks = delegate->headerSticksInSection(*this, section);
    if (!self || at >= sections_.size())
        return;
    sections_[at].headerSticks = sticks;
    const double footer = footerHeightFor(section, sections_[at].footerTitle);
    if (!self || at >= sections_.size())
        return;
    sections_[at].footerHeight = footer;
    const int rows = sections_[at].rows;
    // Holds one entry more than there are rows: rows of 44, 60 and 44 give 0, 44, 104, 148. Row r
    // spans entries r to r + 1 and the last entry is the height of all rows, which lets the
    // lookups use binary search.
    std::vector<double> offsets(static_cast<size_t>(rows) + 1, 0.0);
    double y = 0;
    for (int r = 0; r < rows; ++r) {
        offsets[static_cast<size_t>(r)] = y;
        double h = automaticDimension;
        if (const auto delegate = tableDelegate_.lock())
            h = delegate->heightForRowAtIndexPath(*this, IndexPath{section, r});
        if (!self)
            return;
        // Written as a negation so that NaN also falls back to rowHeight_. A 0 from the delegate
        // is kept and gives a row without height.
        if (!(h >= 0))
            h = rowHeight_;
        y += cleanHeight(h);
    }
    offsets[static_cast<size_t>(rows)] = y;
    if (at < sections_.size())
        sections_[at].rowOffsets = std::move(offsets);
}

// The delegate's height wins, then the style decides. In the grouped style a delegate's 0 counts
// as no answer and the default applies; in the plain style 0 really removes the header.
double TableView::headerHeightFor(int section, const QString& title)
{
    double d = automaticDimension;
    if (const auto delegate = tableDelegate_.lock())
        d = delegate->heightForHeaderInSection(*this, section);
    if (d >= 0 && std::isfinite(d) && !(style_ == Style::Grouped && d == 0))
        return cleanHeight(d);
    if (style_ == Style::Grouped)
        return title.isEmpty() ? sectionHeaderHeight_ : std::max(sectionHeaderHeight_, kGroupedTitleHeaderHeight);
    // The last case below asks for the view while still measuring. sectionView remembers the
    // answer, so the delegate is not asked again when the header comes into view.
    if (!title.isEmpty())
        return sectionHeaderHeight_;
    // A plain section without a title has a header only if the delegate gives it a view.
    return sectionView(section, true) ? sectionHeaderHeight_ : 0;
}

// Follows the same order as headerHeightFor, except that a grouped title may wrap and so has its
// height measured.
double TableView::footerHeightFor(int section, const QString& title)
{
    double d = automaticDimension;
    if (const auto delegate = tableDelegate_.lock())
        d = delegate->heightForFooterInSection(*this, section);
    if (d >= 0 && std::isfinite(d) && !(style_ == Style::Grouped && d == 0))
        return cleanHeight(d);
    if (style_ == Style::Grouped) {
        if (title.isEmpty())
            return sectionFooterHeight_;
        const double width = std::max(0.0, frame().width() - 30);
        // The 30 and the 14 are the margins SectionTitleView uses. In a table 320 wide the text
        // wraps at 290; if it measures 32 high, the footer becomes max(10, 32 + 14) = 46.
        return std::max(sectionFooterHeight_, TextMeasurer::boundingSize(title, Font::system(13), width).height() + 14);
    }
    if (!title.isEmpty())
        return sectionFooterHeight_;
    return sectionView(section, false) ? sectionFooterHeight_ : 0;
}

// Stacks the sections from their stored heights and asks no callback. With a table header of 50
// and a first section 170 high, the second section starts at 220.
void TableView::positionSections()
{
    // A hidden view takes no room, so hiding the table header moves the sections up at the next
    // layout.
    tableHeaderHeight_ =
        tableHeaderView_ && !tableHeaderView_->isHidden() ? cleanHeight(tableHeaderView_->frame().height()) : 0;
    tableFooterHeight_ =
        tableFooterView_ && !tableFooterView_->isHidden() ? cleanHeight(tableFooterView_->frame().height()) : 0;
    double y = tableHeaderHeight_;
    for (Section& s : sections_) {
        // The lookups start searching at the second entry, so the vector needs at least one; a
        // section that was never fully measured is treated as having no row height.
        if (s.rowOffsets.empty())
            s.rowOffsets.assign(1, 0.0);
        // The top goes in first because bottom() is worked out from it.
        s.top = y;
        y = s.bottom();
    }
    placeTableViews();
    // Set last: if the new size moves the offset, contentOffsetDidChange lays out rows at once and
    // needs the section tops in place.
    setContentSize(QSizeF(frame().width(), y + tableFooterHeight_));
}

// Stretches the table's header and footer view to the full width. The footer follows the last
// section, or the table header when there are no sections.
void TableView::placeTableViews()
{
    const double w = frame().width();
    if (tableHeaderView_)
        tableHeaderView_->setFrame(QRectF(0, 0, w, tableHeaderHeight_));
    if (tableFooterView_) {
        const double top = sections_.empty() ? tableHeaderHeight_ : sections_.back().bottom();
        tableFooterView_->setFrame(QRectF(0, top, w, tableFooterHeight_));
    }
}

// Asks for the titles once per load. Without a data source, or with an empty list, the strip is
// hidden and cells get the full width back.
void TableView::updateSectionIndex()
{
    indexTitles_.clear();
    if (const auto source = dataSource_.lock())
        indexTitles_ = source->sectionIndexTitles(*this);
    auto* index = static_cast<TableSectionIndex*>(sectionIndex_);
    index->setTitles(indexTitles_);
    index->setHidden(indexTitles_.isEmpty());
    index->setFrame(QRectF(frame().width() - kIndexWidth, 0, kIndexWidth, frame().height()));
    // Keeps the strip above its sibling widgets, or it could be covered and miss its presses.
    index->raise();
}

double TableView::indexWidth() const
{
    return indexTitles_.isEmpty() ? 0 : kIndexWidth;
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // A reload ends by placing and filling everything itself, so there is nothing left to do after
    // it.
    if (needsReload_) {
        reloadData();
        return;
    }
    sectionIndex_->setFrame(QRectF(frame().width() - kIndexWidth, 0, kIndexWidth, frame().height()));
    const double headerHeight =
        tableHeaderView_ && !tableHeaderView_->isHidden() ? cleanHeight(tableHeaderView_->frame().height()) : 0;
    const double footerHeight =
        tableFooterView_ && !tableFooterView_->isHidden() ? cleanHeight(tableFooterView_->frame().height()) : 0;
    // Screens may resize or hide the header and footer views without telling the table, so their
    // heights are compared with the ones last used. Sections are stacked again only after a
    // difference, not in each layout.
    if (frame().width() != laidOutWidth_ || headerHeight != tableHeaderHeight_ || footerHeight != tableFooterHeight_) {
        laidOutWidth_ = frame().width();
        positionSections();
    }
    layoutVisible();
}

// Runs as the table scrolls and brings rows in and out. During a load the offsets are not
// complete, and the load lays out the rows at its end anyway.
void TableView::contentOffsetDidChange()
{
    if (!needsReload_ && !loading_)
        layoutVisible();
}

// The rows and section views in view.

void TableView::layoutVisible()
{
    // A delegate may scroll the table from inside willDisplayCell, for instance. The nested call
    // just notes that another round is needed, because the outer one is still walking its list of
    // rows.
    if (inLayout_) {
        layoutAgain_ = true;
        return;
    }
    if (needsReload_ || loading_)
        return;
    QPointer<TableView> self(this);
    inLayout_ = true;
    int rounds = 0;
    // A row scrolled out is usually the cell the row scrolled in takes: hidden and shown again,
    // the cell and each of its subviews would go through the widget system's hide and show
    // (events, repaint requests, accessibility) for nothing. Cells left over are hidden at the
    // end.
    std::vector<QPointer<TableViewCell>> leaving;
    // Repeats while callbacks keep moving the table, four rounds at most, so that a callback which
    // scrolls each time cannot hold the program here.
    do {
        layoutAgain_ = false;
        // Read afresh in each round, since a callback of the round before may have changed the
        // offset.
        const QRectF visible = visibleContentRect();
        const std::vector<IndexPath> wanted = indexPathsForRowsInRect(visible);
        // Rows that left are retired before new ones are asked for, so that their cells are
        // already in the pool when the data source dequeues.
        if (!retireRowsOutside(wanted, leaving))
            return;
        bool added = false;
        const double width = frame().width();
        for (const IndexPath& path : wanted) {
            const auto& s = sections_[static_cast<size_t>(path.section)];
            const double top = s.rowsTop() + s.rowOffsets[static_cast<size_t>(path.row)];
            // The height is the difference of neighbouring offsets: with 0, 44, 104 the second row
            // starts 44 below the first and is 60 high.
            const QRectF rect(0, top, width,
                              s.rowOffsets[static_cast<size_t>(path.row) + 1] -
                                  s.rowOffsets[static_cast<size_t>(path.row)]);
            // A row that stays in view keeps its cell. It gets its frame again because sections
            // may have moved, but the data source and delegate are not called for it.
            auto found = visible_.find(path);
            if (found != visible_.end() && found->second) {
                found->second->setFrame(rect);
                continue;
            }
            TableViewCell* cell = obtainCell(path);
            if (!self)
                return;
            if (needsReload_) {
                // A reload was asked for while this cell was made: keep it for the reload to reuse.
                if (cell)
                    keepUnused(cell);
                // Leaves the rows unfinished; the end of the method asks for the layout in which
                // the reload runs.
                break;
            }
            if (!cell)
                continue;
            // Registered before installCell, so that a delegate looking the row or the cell up
            // from willDisplayCell finds it.
            visible_[path] = cell;
            cell->setFrame(rect);
            installCell(cell, path);
            if (!self)
                return;
            // New and reused cells end up on top of their siblings, so plain section views must be
            // raised above them again.
            added = true;
        }
        if (needsReload_)
            break;
        placeSectionViews(visible, added);
        if (!self)
            return;
    } while (layoutAgain_ && ++rounds < 4);
    // A cell that left may be back in visible_ under another path: if the cell of row 0 now shows
    // row 12, it stays visible. Only those nobody took are hidden.
    for (const QPointer<TableViewCell>& cell : leaving) {
        if (cell &&
            std::none_of(visible_.begin(), visible_.end(), [&](const auto& shown) { return shown.second == cell; }))
            cell->setHidden(true);
    }
    // Must be cleared before the next layout, or the reload waiting for it would be put off again.
    inLayout_ = false;
    if (needsReload_)
        setNeedsLayout();
}

// Takes the rows that are not wanted out of visible_ without hiding their cells yet, and adds
// these to `leaving`. Returns false when a delegate call destroyed the table, after which the
// caller must touch no member.
bool TableView::retireRowsOutside(const std::vector<IndexPath>& wanted, std::vector<QPointer<TableViewCell>>& leaving)
{
    QPointer<TableView> self(this);
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!it->second) {
            it = visible_.erase(it);
            continue;
        }
        // The binary search relies on the ascending order in which indexPathsForRowsInRect lists
        // the rows.
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        TableViewCell* cell = it->second;
        const IndexPath path = it->first;
        // The row leaves the map before the delegate hears of it, so that lookups from the
        // callback no longer report it as shown.
        it = visible_.erase(it);
        retireCell(cell, path, false);
        if (!self)
            return false;
        leaving.emplace_back(cell);
    }
    return true;
}

// Gets a cell and makes sure it is listed in no other place. Returns null only when there is no
// data source or the table was destroyed on the way.
TableViewCell* TableView::obtainCell(const IndexPath& path)
{
    QPointer<TableView> self(this);
    TableViewCell* cell = nullptr;
    if (const auto source = dataSource_.lock())
        cell = source->cellForRowAtIndexPath(*this, path);
    else
        return nullptr;
    if (!self)
        return nullptr;
    if (!cell) {
        logWarning(QStringLiteral("TableView: no cell for row %1; showing an empty one").arg(path.description()));
        cell = new TableViewCell();
    }
    // The cell may show already for another row, or wait in the pool or among the retired.
    for (auto it = visible_.begin(); it != visible_.end(); ++it) {
        // A data source may return a cell it keeps itself. If that cell still shows row 2 and is
        // now given for row 5, row 2 loses it; one widget cannot be in two places.
        if (it->second == cell) {
            visible_.erase(it);
            break;
        }
    }
    // Left in the pool, the cell could be dequeued for a second row while it is already on screen.
    auto poolIt = pool_.find(cell->reuseIdentifier());
    if (poolIt != pool_.end()) {
        auto& list = poolIt.value();
        list.erase(std::remove(list.begin(), list.end(), cell), list.end());
    }
    retired_.erase(std::remove(retired_.begin(), retired_.end(), cell), retired_.end());
    return cell;
}

// Prepares a cell for its row in a fixed order: look, editing state and selection first, so that
// the delegate can override them in willDisplayCell, and layout last, so that it takes in what the
// delegate changed.
void TableView::installCell(TableViewCell* cell, const IndexPath& path)
{
    cell->attach(this);
    // A newly added child widget lies on top in Qt; a reused one is raised to match, whatever its
    // place was before.
    if (cell->parentWidget() != contentWidget())
        addContentSubview(cell);
    else
        cell->raise();
    applyCellLook(cell, path);
    applyEditing(cell, path);
    // The selection belongs to index paths, not to cells, so a recycled cell has to be told its
    // state in both directions.
    cell->setSelected(selected_.count(path) > 0);
    cell->setHidden(false);
    QPointer<TableView> self(this);
    if (const auto delegate = tableDelegate_.lock())
        delegate->willDisplayCell(*this, cell, path);
    if (!self)
        return;
    cell->setNeedsLayout();
    cell->layoutIfNeeded();
}

// Takes in a cell whose row was never shown. It is parented and hidden like the others, so that it
// has an owner and can be dequeued, but the delegate gets no didEndDisplayingCell for it.
void TableView::keepUnused(TableViewCell* cell)
{
    cell->attach(this);
    cell->setHidden(true);
    if (cell->parentWidget() != contentWidget())
        addContentSubview(cell);
    if (!cell->reuseIdentifier().isEmpty())
        pool_[cell->reuseIdentifier()].emplace_back(cell);
    else if (std::find(retired_.begin(), retired_.end(), cell) == retired_.end())
        retired_.emplace_back(cell);
}

// Puts a cell that stops showing its row up for reuse and then tells the delegate. layoutVisible
// passes false for `hide`, because the cell may be back on screen moments later.
void TableView::retireCell(TableViewCell* cell, const IndexPath& path, bool hide)
{
    // The row must be slid back before the cell is reused, or its delete button would turn up on
    // another row.
    if (cell == swipeCell_)
        closeSwipe();
    if (hide)
        cell->setHidden(true);
    cell->setHighlighted(false);
    if (!cell->reuseIdentifier().isEmpty()) {
        pool_[cell->reuseIdentifier()].emplace_back(cell);
    } else {
        // A cell without an identifier may be retired again and again; it is listed once, so the
        // limit counts cells and not retirements.
        if (std::find(retired_.begin(), retired_.end(), cell) == retired_.end())
            retired_.emplace_back(cell);
        // The 257th cell pushes out the one at the front, the longest retired. deleteLater waits
        // for the event loop, since the cell may still be in use further up the call stack.
        if (retired_.size() > kMaxRetiredCells) {
            QPointer<TableViewCell> oldest = retired_.front();
            retired_.erase(retired_.begin());
            if (oldest)
                oldest->deleteLater();
        }
    }
    if (const auto delegate = tableDelegate_.lock())
        delegate->didEndDisplayingCell(*this, cell, path);
}

// The look depends on the row's place and the section's row count, so it must be applied again
// when either changes.
void TableView::applyCellLook(TableViewCell* cell, const IndexPath& path)
{
    TableViewCell::SeparatorLook look;
    const bool lines = separatorStyle_ == SeparatorStyle::SingleLine;
    look.colour = separatorColor_;
    look.inset = separatorInset_;
    look.bottom = lines;
    if (style_ == Style::Grouped && path.section < static_cast<int>(sections_.size())) {
        // Grouped sections are closed off by lines: of three rows, the first also gets a line on
        // top and the last one a bottom line over the full width. A single row gets both.
        look.top = lines && path.row == 0;
        look.fullWidthBottom = path.row == sections_[static_cast<size_t>(path.section)].rows - 1;
    }
    cell->setSeparatorLook(look);
    cell->setTrailingMargin(indexWidth());
}

// The data source and delegate are asked about the row only in editing mode; otherwise the control
// shown is simply None.
void TableView::applyEditing(TableViewCell* cell, const IndexPath& path)
{
    TableViewCell::EditingStyle style = TableViewCell::EditingStyle::None;
    if (editing_ && canEdit(path))
        style = editingStyleFor(path);
    cell->setEditingStyleShown(style);
    cell->setEditing(editing_);
}

// Works out where each header and footer near the visible part belongs, and makes, moves or hides
// its view. `raise` is true when cells were just put on top. Views are asked for when they first
// come into sight, which keeps long tables cheap to load.
void TableView::placeSectionViews(const QRectF& visible, bool raise)
{
    const bool plain = style_ == Style::Plain;
    const double width = frame().width();
    // The content y at which the part not covered by the top inset begins. A sticking header rests
    // here and a sticking footer ends at the matching line below.
    const double pinTop = contentOffset().y() + contentInset().top;
    const double pinBottom = contentOffset().y() + frame().height() - contentInset().bottom;
    QPointer<TableView> self(this);
    for (size_t i = 0; self && i < sections_.size(); ++i) {
        const int s = static_cast<int>(i);
        const bool near = sections_[i].bottom() > visible.top() && sections_[i].top < visible.bottom();
        for (const bool header : {true, false}) {
            if (i >= sections_.size())
                return;
            const Section& info = sections_[i];
            const double height = header ? info.headerHeight : info.footerHeight;
            QRectF rect;
            if (header) {
                // A sticking header follows the visible top but stays inside its section. For a
                // section at 0 with its footer at 462 and a header of 22: a visible top of 100
                // puts it at 100, 450 puts it at 440, pushed up by the section's end, and -20
                // leaves it at 0.
                double y = info.top;
                if (plain && info.headerSticks)
                    y = std::max(info.top, std::min(pinTop, info.footerTop() - height));
                rect = QRectF(0, y, width, height);
            } else {
                // The mirror case: the footer rests on the visible bottom until its real place
                // comes up. With rows from 22, the footer at 462 and 22 high, a visible bottom of
                // 300 gives 278, 600 gives 462, and 30 gives 22, never above the rows.
                double y = info.footerTop();
                if (plain)
                    y = std::max(info.rowsTop(), std::min(info.footerTop(), pinBottom - height));
                rect = QRectF(0, y, width, height);
            }
            // A height under half a point counts as none, so no view is asked for or shown.
            const bool shows = near && height >= 0.5 && rect.bottom() > visible.top() && rect.top() < visible.bottom();
            if (!shows) {
                View* view = header ? info.headerView : info.footerView;
                if (view && !view->isHidden())
                    view->setHidden(true);
                continue;
            }
            View* view = sectionView(s, header);
            if (!self)
                return;
            if (!view)
                continue;
            if (view->parentWidget() != contentWidget())
                addContentSubview(view);
            view->setFrame(rect);
            if (view->isHidden())
                view->setHidden(false);
            // Only plain headers and footers overlap rows, and only freshly raised cells can cover
            // them, so raising is skipped in the other cases.
            if (plain && raise)
                view->raise();
        }
    }
}

// Returns the section's header or footer view, making it on first use, or null when neither a view
// nor a title exists. The delegate's view comes before the title. The answer, null included, holds
// until the section is loaded again.
View* TableView::sectionView(int section, bool header)
{
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return nullptr;
    const auto at = static_cast<size_t>(section);
    if (header ? sections_[at].headerAsked : sections_[at].footerAsked)
        return header ? sections_[at].headerView : sections_[at].footerView;
    (header ? sections_[at].headerAsked : sections_[at].footerAsked) = true;
    // The asked flag is already set at this point, so a delegate that asks for this same header or
    // footer from its callback gets null instead of an endless recursion.
    QPointer<TableView> self(this);
    View* view = nullptr;
    if (const auto delegate = tableDelegate_.lock())
        view = header ? delegate->viewForHeaderInSection(*this, section)
                      : delegate->viewForFooterInSection(*this, section);
    if (!self || at >= sections_.size())
        return nullptr;
    Section& info = sections_[at];
    // Marks a view the table made itself. Those it may delete; a view from the delegate it only
    // hides, as the delegate may hand the same one out again.
    bool own = false;
    if (view) {
        if (std::find(keptSectionViews_.begin(), keptSectionViews_.end(), view) == keptSectionViews_.end())
            keptSectionViews_.emplace_back(view);
    } else {
        const QString& title = header ? info.headerTitle : info.footerTitle;
        if (!title.isEmpty()) {
            view = new SectionTitleView(title, style_ == Style::Grouped, !header);
            own = true;
        }
    }
    if (view) {
        // Kept hidden until placeSectionViews has given it a frame, or it would flash up in the
        // wrong place.
        view->setHidden(true);
        addContentSubview(view);
    }
    (header ? info.headerView : info.footerView) = view;
    (header ? info.headerIsOwn : info.footerIsOwn) = own;
    return view;
}

void TableView::retireSectionViews(Section& info, bool forget)
{
    for (const bool header : {true, false}) {
        QPointer<View>& view = header ? info.headerView : info.footerView;
        const bool own = header ? info.headerIsOwn : info.footerIsOwn;
        if (view) {
            view->setHidden(true);
            if (own && forget)
                view->deleteLater();
        }
        if (forget) {
            view = nullptr;
            (header ? info.headerAsked : info.footerAsked) = false;
        }
    }
}

// Updates.

template <typename Key>
void TableView::queueUpdate(std::set<Key>& into, const std::vector<Key>& items)
{
    // The set drops duplicates, so a row named twice counts once. Outside beginUpdates and
    // endUpdates the change is applied right away, which means the data source has to report the
    // new counts before the call.
    into.insert(items.begin(), items.end());
    if (updateDepth_ == 0)
        applyUpdates();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    queueUpdate(pending_.reloadedRows, indexPaths);
}

void TableView::reloadSections(const std::vector<int>& sections, RowAnimation)
{
    queueUpdate(pending_.reloadedSections, sections);
}

void TableView::insertRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    queueUpdate(pending_.insertedRows, indexPaths);
}

void TableView::deleteRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths, RowAnimation)
{
    queueUpdate(pending_.deletedRows, indexPaths);
}

void TableView::insertSections(const std::vector<int>& sections, RowAnimation)
{
    queueUpdate(pending_.insertedSections, sections);
}

void TableView::deleteSections(const std::vector<int>& sections, RowAnimation)
{
    queueUpdate(pending_.deletedSections, sections);
}

// Pairs may nest; the changes of the inner ones are collected and applied together by the
// outermost endUpdates.
void TableView::beginUpdates()
{
    ++updateDepth_;
}

void TableView::endUpdates()
{
    // An endUpdates without a matching begin does not take the depth below zero.
    if (updateDepth_ > 0)
        --updateDepth_;
    // Runs even when nothing was queued: an empty pair asks the counts and heights again and moves
    // the rows to match, keeping cells and selection.
    if (updateDepth_ == 0)
        applyUpdates();
}

void TableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    QPointer<TableView> self(this);
    beginUpdates();
    if (updates)
        updates();
    // The callback may have closed the screen and the table with it.
    if (!self)
        return;
    endUpdates();
    // There is nothing to animate here; the empty animation only serves to call the completion
    // after the usual duration.
    if (completion)
        animate(kUpdateAnimationDuration, {}, std::move(completion));
}

namespace {

// Where each of `oldCount` items goes when the old ones in `gone` leave and the new ones in `added`
// come in (all within their counts): the items that stay keep their order in the places left
// free; -1 for one that leaves. Nothing when that does not make `newCount` items.
std::optional<std::vector<int>> stayingPlaces(int oldCount, const std::set<int>& gone, const std::set<int>& added,
                                              int newCount)
{
    if (oldCount - static_cast<int>(gone.size()) + static_cast<int>(added.size()) != newCount)
        return std::nullopt;
    // Worked through for 4 old items, item 1 gone and a new one at 0: old 0 skips the taken place
    // and goes to 1, old 1 stays at -1, old 2 goes to 2 and old 3 to 3.
    std::vector<int> places(static_cast<size_t>(oldCount), -1);
    int next = 0;
    for (int i = 0; i < oldCount; ++i) {
        if (gone.count(i))
            continue;
        while (added.count(next))
            ++next;
        places[static_cast<size_t>(i)] = next++;
    }
    return places;
}

bool rowIn(const IndexPath& p, const std::vector<int>& rows)
{
    return p.section >= 0 && p.section < static_cast<int>(rows.size()) && p.row >= 0 &&
        p.row < rows[static_cast<size_t>(p.section)];
}

}  // namespace

// Gives the new path of an old row, or an invalid one when its cell must not be kept: the row was
// deleted or reloaded, or its section was. A reloaded section has an empty list of places, so its
// rows fail the range test.
IndexPath TableView::UpdateMap::moved(const IndexPath& path) const
{
    if (path.section < 0 || path.section >= static_cast<int>(sections.size()) || reloadedRows.count(path))
        return IndexPath();
    const std::vector<int>& places = rows[static_cast<size_t>(path.section)];
    if (path.row < 0 || path.row >= static_cast<int>(places.size()) || places[static_cast<size_t>(path.row)] < 0)
        return IndexPath();
    return IndexPath{sections[static_cast<size_t>(path.section)], places[static_cast<size_t>(path.row)]};
}

// Checks a batch against the counts before and after it and works out where each old row goes.
// Deleted and reloaded items are named by their old numbers, inserted ones by their new. On a
// contradiction it returns nothing and puts the reason in `why`; it changes no table state.
std::optional<TableView::UpdateMap> TableView::mapUpdates(const Updates& u, const std::vector<int>& oldRows,
                                                          const std::vector<int>& newRows, QString& why)
{
    const int oldCount = static_cast<int>(oldRows.size());
    const int newCount = static_cast<int>(newRows.size());
    auto fail = [&why](const QString& text) {
        why = text;
        return std::optional<UpdateMap>();
    };
    // Sections: the survivors keep their order between the deleted and the inserted ones.
    for (const int s : u.deletedSections) {
        if (s < 0 || s >= oldCount)
            return fail(QStringLiteral("deleted section %1 of %2").arg(s).arg(oldCount));
    }
    for (const int s : u.insertedSections) {
        if (s < 0 || s >= newCount)
            return fail(QStringLiteral("inserted section %1 of %2").arg(s).arg(newCount));
    }
    for (const int s : u.reloadedSections) {
        if (s < 0 || s >= oldCount || u.deletedSections.count(s))
            return fail(QStringLiteral("reloaded section %1").arg(s));
    }
    UpdateMap map;
    map.reloadedRows = u.reloadedRows;
    if (auto sections = stayingPlaces(oldCount, u.deletedSections, u.insertedSections, newCount))
        map.sections = std::move(*sections);
    else
        return fail(QStringLiteral("%1 sections now, %2 before").arg(newCount).arg(oldCount));

    // Rows: deletions name old rows, insertions new ones.
    std::map<int, std::set<int>> deleted, inserted;
    for (const IndexPath& p : u.deletedRows) {
        if (!rowIn(p, oldRows))
            return fail(QStringLiteral("deleted row %1").arg(p.description()));
        // Rows deleted within a deleted section are gone with it, so naming both is allowed and
        // counts once. Rows inserted into an inserted section are treated alike.
        if (!u.deletedSections.count(p.section))
            deleted[p.section].insert(p.row);
    }
    for (const IndexPath& p : u.insertedRows) {
        if (!rowIn(p, newRows))
            return fail(QStringLiteral("inserted row %1").arg(p.description()));
        if (!u.insertedSections.count(p.section))
            inserted[p.section].insert(p.row);
    }
    for (const IndexPath& p : u.reloadedRows) {
        if (!rowIn(p, oldRows))
            return fail(QStringLiteral("reloaded row %1").arg(p.description()));
    }
    map.rows.resize(static_cast<size_t>(oldCount));
    for (int s = 0; s < oldCount; ++s) {
        const int ns = map.sections[static_cast<size_t>(s)];
        // A reloaded section may come back with a different row count, so the counting below is
        // skipped and its places stay empty.
        if (ns < 0 || u.reloadedSections.count(s))
            continue;
        const int rows = newRows[static_cast<size_t>(ns)];
        // The rows have to add up: a section of 5 rows with 2 deleted and 1 inserted must now
        // report 4, or the whole batch is refused.
        auto places = stayingPlaces(oldRows[static_cast<size_t>(s)], deleted[s], inserted[ns], rows);
        if (!places)
            return fail(QStringLiteral("section %1 has %2 rows, %3 expected")
                            .arg(ns)
                            .arg(rows)
                            .arg(oldRows[static_cast<size_t>(s)] - static_cast<int>(deleted[s].size()) +
                                 static_cast<int>(inserted[ns].size())));
        map.rows[static_cast<size_t>(s)] = std::move(*places);
    }
    return map;
}

// Collects the new counts before anything in the table is changed, so that a batch that does not
// fit can still be turned down. Returns nothing only when a callback destroyed the table.
std::optional<std::vector<int>> TableView::askRowCounts()
{
    QPointer<TableView> self(this);
    int count = 0;
    if (const auto source = dataSource_.lock())
        count = cleanCount(source->numberOfSections(*this), kMaxSections);
    if (!self)
        return std::nullopt;
    std::vector<int> rows;
    for (int s = 0; s < count; ++s) {
        int n = 0;
        if (const auto source = dataSource_.lock())
            n = source->numberOfRowsInSection(*this, s);
        rows.push_back(cleanCount(n, kMaxRows));
        if (!self)
            return std::nullopt;
    }
    return rows;
}

// Moves cells and selection along with their rows, so rows that stay are not asked for again.
// Returns the cells of deleted and reloaded rows with their old paths; a reloaded row also loses
// its selection and gets a cell from the next layout.
std::vector<std::pair<QPointer<TableViewCell>, IndexPath>> TableView::moveVisibleRows(const UpdateMap& map)
{
    std::vector<std::pair<QPointer<TableViewCell>, IndexPath>> leaving;
    auto old = std::move(visible_);
    // The new map is built from scratch, because changing keys in place could overwrite a row that
    // has yet to be moved.
    visible_.clear();
    for (auto& [path, cell] : old) {
        if (!cell)
            continue;
        const IndexPath moved = map.moved(path);
        if (moved.isValid())
            visible_[moved] = cell;
        else
            leaving.emplace_back(cell, path);
    }
    std::set<IndexPath> selection;
    for (const IndexPath& p : selected_) {
        const IndexPath moved = map.moved(p);
        if (moved.isValid())
            selection.insert(moved);
    }
    selected_ = selection;
    return leaving;
}

// Builds the new section records, carrying over the header and footer views of sections that stay,
// and measures each one again. Returns false when the table was destroyed or its sections changed
// during a callback.
bool TableView::rebuildSections(const UpdateMap& map, const std::set<int>& reloadedSections,
                                const std::vector<int>& newRows)
{
    QPointer<TableView> self(this);
    const int newCount = static_cast<int>(newRows.size());
    std::vector<Section> next(static_cast<size_t>(newCount));
    for (size_t s = 0; s < std::min(sections_.size(), map.sections.size()); ++s) {
        Section& before = sections_[s];
        const int ns = map.sections[s];
        if (ns < 0 || reloadedSections.count(static_cast<int>(s))) {
            retireSectionViews(before, true);
            continue;
        }
        // A section that stays keeps its header and footer.
        Section& after = next[static_cast<size_t>(ns)];
        after.headerView = before.headerView;
        after.footerView = before.footerView;
        after.headerAsked = before.headerAsked;
        after.footerAsked = before.footerAsked;
        after.headerIsOwn = before.headerIsOwn;
        after.footerIsOwn = before.footerIsOwn;
        after.headerTitle = before.headerTitle;
        after.footerTitle = before.footerTitle;
    }
    sections_ = std::move(next);
    // Turns reloads and updates asked for by the callbacks below into a later reload, since the
    // records are only half filled.
    loading_ = true;
    for (int s = 0; s < newCount && self && s < static_cast<int>(sections_.size()); ++s) {
        Section& info = sections_[static_cast<size_t>(s)];
        // Copies, not references: measureSection overwrites the titles, and the comparison after
        // it needs the old ones.
        const QString header = info.headerTitle, footer = info.footerTitle;
        info.rows = newRows[static_cast<size_t>(s)];
        measureSection(s, info);
        if (!self || s >= static_cast<int>(sections_.size()))
            return false;
        // A title that changed gets a new title view.
        Section& now = sections_[static_cast<size_t>(s)];
        // Concerns only views the table made, which show a fixed text. The delegate's views are
        // left for the delegate to change.
        if (now.headerIsOwn && now.headerTitle != header)
            dropSectionView(now.headerView, now.headerAsked);
        if (now.footerIsOwn && now.footerTitle != footer)
            dropSectionView(now.footerView, now.footerAsked);
    }
    loading_ = false;
    return self;
}

void TableView::dropSectionView(QPointer<View>& view, bool& asked)
{
    if (view)
        view->deleteLater();
    view = nullptr;
    // With the flag cleared, sectionView asks again and builds a view with the new title when it
    // is next needed.
    asked = false;
}

// Applies the queued changes with as few new cells as it can: ask the new counts, map old rows to
// new, move the cells, rebuild the sections, then fill the gaps. Steps that change the table start
// only once the batch has been accepted.
void TableView::applyUpdates()
{
    if (loading_ || inLayout_) {
        // Changed from inside a callback of a load or layout: load everything after it.
        pending_ = Updates();
        needsReload_ = true;
        setNeedsLayout();
        return;
    }
    if (needsReload_ || !dataSource_.get()) {
        // Nothing loaded yet (or no rows at all): loading is the update.
        pending_ = Updates();
        reloadData();
        return;
    }
    // Taken out and cleared before the callbacks run, so that changes queued from inside them
    // start a batch of their own.
    const Updates u = std::move(pending_);
    pending_ = Updates();
    QPointer<TableView> self(this);
    std::vector<int> oldRows;
    for (const Section& s : sections_)
        oldRows.push_back(s.rows);
    const std::optional<std::vector<int>> newRows = askRowCounts();
    if (!newRows)
        return;
    QString why;
    const std::optional<UpdateMap> map = mapUpdates(u, oldRows, *newRows, why);
    if (!map) {
        logWarning(QStringLiteral("TableView: invalid update (%1); reloading every row").arg(why));
        reloadData();
        return;
    }

    // The open row is remembered by its path, which may name a different row after the update.
    closeSwipe();
    const auto leaving = moveVisibleRows(*map);
    if (!rebuildSections(*map, u.reloadedSections, *newRows))
        return;
    positionSections();
    // Retiring waits until the sections are rebuilt and placed, so that the delegate sees a
    // consistent table, but comes before layoutVisible, so that reloaded rows can take these cells
    // from the pool.
    for (const auto& [cell, path] : leaving) {
        if (cell)
            retireCell(cell, path);
        if (!self)
            return;
    }
    for (auto& [path, cell] : visible_) {
        if (cell) {
            // A cell that stayed may have become the first or last of its section or have changed
            // its path, so the things that depend on the path are set again.
            applyCellLook(cell, path);
            applyEditing(cell, path);
            cell->setSelected(selected_.count(path) > 0);
        }
    }
    layoutVisible();
}

// Hands out the cell that came into the pool last; while scrolling this is often one that just
// left and is not hidden yet. Null means the pool has none and the data source makes a new one.
// The cell leaves the pool, so a second call cannot return it again.
TableViewCell* TableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    auto it = pool_.find(identifier);
    if (it == pool_.end())
        return nullptr;
    auto& list = it.value();
    while (!list.empty()) {
        QPointer<TableViewCell> cell = list.back();
        list.pop_back();
        // Cells may be deleted while they wait in the pool; their pointers are null by then and
        // are passed over.
        if (cell) {
            cell->prepareForReuse();
            return cell;
        }
    }
    return nullptr;
}

// Lookups.

int TableView::numberOfSections()
{
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    return section >= 0 && section < static_cast<int>(sections_.size()) ? sections_[static_cast<size_t>(section)].rows
                                                                        : 0;
}

// Gives null for a row that exists but is not in view, as well as for one that does not exist.
TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath)
{
    ensureLoaded();
    const auto it = visible_.find(indexPath);
    return it != visible_.end() ? it->second.data() : nullptr;
}

// Searches the shown rows one by one, which are few. It loads nothing, so a cell that is no longer
// on screen gives an invalid path.
IndexPath TableView::indexPathForCell(const TableViewCell* cell) const
{
    for (const auto& [path, shown] : visible_) {
        if (shown == cell)
            return path;
    }
    return IndexPath();
}

// The point is in content coordinates. Finds the first section whose rows end below it, then the
// row, by binary search. A point on a header, on a footer or past the end gives an invalid path.
IndexPath TableView::indexPathForRowAtPoint(const QPointF& point)
{
    ensureLoaded();
    const double y = point.y();
    const auto s = std::partition_point(sections_.begin(), sections_.end(),
                                        [y](const Section& info) { return info.footerTop() <= y; });
    if (s == sections_.end() || y < s->rowsTop())
        return IndexPath();
    const double rel = y - s->rowsTop();
    // Looks for the first row whose bottom lies below the point. With offsets 0, 44, 104, 148 a
    // distance of 43 gives row 0 and 44 gives row 1, so a shared edge belongs to the lower row and
    // rows without height are never hit.
    const auto r = std::upper_bound(s->rowOffsets.begin() + 1, s->rowOffsets.end(), rel);
    if (r == s->rowOffsets.end())
        return IndexPath();
    return IndexPath{static_cast<int>(s - sections_.begin()), static_cast<int>(r - (s->rowOffsets.begin() + 1))};
}

// Lists the rows that overlap the rectangle, in ascending order, which retireRowsOutside depends
// on.
std::vector<IndexPath> TableView::indexPathsForRowsInRect(const QRectF& rect)
{
    std::vector<IndexPath> out;
    // The layout itself calls this, so during a load or layout it must work with what is there and
    // not start another load.
    if (needsReload_ && !loading_ && !inLayout_)
        ensureLoaded();
    const double top = rect.top();
    const double bottom = rect.bottom();
    auto s = std::partition_point(sections_.begin(), sections_.end(),
                                  [top](const Section& info) { return info.footerTop() <= top; });
    for (; s != sections_.end() && s->rowsTop() < bottom; ++s) {
        const auto& offsets = s->rowOffsets;
        const double relTop = top - s->rowsTop();
        const double relBottom = bottom - s->rowsTop();
        const int rows = s->rows;
        // The range runs from the first row that ends below the top edge up to, but not including,
        // the first that starts at or after the bottom edge. With offsets 0, 44, 104, 148 and a
        // strip from 44 to 104 that is row 1 alone; rows that merely touch the edges are left out.
        const int first =
            static_cast<int>(std::upper_bound(offsets.begin() + 1, offsets.end(), relTop) - (offsets.begin() + 1));
        const int last =
            static_cast<int>(std::lower_bound(offsets.begin(), offsets.begin() + rows, relBottom) - offsets.begin());
        const int section = static_cast<int>(s - sections_.begin());
        for (int r = first; r < last; ++r)
            out.push_back(IndexPath{section, r});
    }
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    ensureLoaded();
    std::vector<IndexPath> out;
    for (const auto& [path, cell] : visible_) {
        if (cell)
            out.push_back(path);
    }
    return out;
}

std::vector<TableViewCell*> TableView::visibleCells()
{
    ensureLoaded();
    std::vector<TableViewCell*> out;
    for (const auto& [path, cell] : visible_) {
        if (cell)
            out.push_back(cell);
    }
    return out;
}

QRectF TableView::rectForSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return QRectF();
    const Section& s = sections_[static_cast<size_t>(section)];
    // Covers the header, the rows and the footer.
    return QRectF(0, s.top, frame().width(), s.bottom() - s.top);
}

QRectF TableView::rectForHeaderInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return QRectF();
    const Section& s = sections_[static_cast<size_t>(section)];
    // The header's resting place in the content, not where it sticks at the moment; the footer's
    // rectangle is meant the same way.
    return QRectF(0, s.top, frame().width(), s.headerHeight);
}

QRectF TableView::rectForFooterInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return QRectF();
    const Section& s = sections_[static_cast<size_t>(section)];
    return QRectF(0, s.footerTop(), frame().width(), s.footerHeight);
}

// Returns a null rectangle for a row the table does not have, which callers use as a test for
// existence. QRectF is null only when both width and height are 0, so a row without height still
// counts in a table that has a width.
QRectF TableView::rectForRowAtIndexPath(const IndexPath& path)
{
    ensureLoaded();
    if (path.section < 0 || path.section >= static_cast<int>(sections_.size()))
        return QRectF();
    const Section& s = sections_[static_cast<size_t>(path.section)];
    if (path.row < 0 || path.row >= s.rows)
        return QRectF();
    const auto r = static_cast<size_t>(path.row);
    return QRectF(0, s.rowsTop() + s.rowOffsets[r], frame().width(), s.rowOffsets[r + 1] - s.rowOffsets[r]);
}

View* TableView::headerViewForSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return nullptr;
    View* view = sections_[static_cast<size_t>(section)].headerView;
    // A header that has scrolled out of sight is hidden, not removed, and is reported as null
    // here.
    return view && !view->isHidden() ? view : nullptr;
}

View* TableView::footerViewForSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size()))
        return nullptr;
    View* view = sections_[static_cast<size_t>(section)].footerView;
    return view && !view->isHidden() ? view : nullptr;
}

void TableView::scrollToRowAtIndexPath(const IndexPath& indexPath, ScrollPosition position, bool animated)
{
    const QRectF r = rectForRowAtIndexPath(indexPath);
    if (r.isNull()) {
        logWarning(QStringLiteral("TableView: cannot scroll to row %1, which the table does not have")
                       .arg(indexPath.description()));
        return;
    }
    const EdgeInsets in = contentInset();
    const double h = frame().height();
    // In the plain style the section's header sticks over the top of the rows, unless it scrolls away.
    const Section& section = sections_[static_cast<size_t>(indexPath.section)];
    // The height a sticking header will cover at the top; without it a row scrolled to the top
    // would end up underneath.
    const double pinned = style_ == Style::Plain && section.headerSticks ? section.headerHeight : 0;
    double y = contentOffset().y();
    // The targets are measured within the insets. For a row at 500 with a top inset of 64 and a
    // sticking header of 22, Top gives 500 - 64 - 22 = 414. None scrolls the shortest way and not
    // at all when the row is fully in view.
    switch (position) {
    case ScrollPosition::Top: y = r.top() - in.top - pinned; break;
    case ScrollPosition::Middle: y = r.center().y() - in.top - (h - in.top - in.bottom) / 2.0; break;
    case ScrollPosition::Bottom: y = r.bottom() - h + in.bottom; break;
    case ScrollPosition::None: {
        const double top = y + in.top + pinned;
        const double bottom = y + h - in.bottom;
        if (r.top() < top)
            y = r.top() - in.top - pinned;
        else if (r.bottom() > bottom)
            y = r.bottom() - h + in.bottom;
        else
            return;
        break;
    }
    }
    // Rows near either end cannot always reach the asked position; the table then stops at its
    // limit.
    y = std::clamp(y, minimumContentOffset().y(), maximumContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

void TableView::scrollToNearestSelectedRow(ScrollPosition position, bool animated)
{
    // The set is ordered by path, so its first entry is the selected row nearest the start of the
    // table.
    if (!selected_.empty())
        scrollToRowAtIndexPath(*selected_.begin(), position, animated);
}

// Selection.

IndexPath TableView::indexPathForSelectedRow() const
{
    return selected_.empty() ? IndexPath() : *selected_.begin();
}

std::vector<IndexPath> TableView::indexPathsForSelectedRows() const
{
    return std::vector<IndexPath>(selected_.begin(), selected_.end());
}

// Selection by the program: unlike cellTapped it tells the delegate nothing and does not look at
// allowsSelection.
void TableView::selectRowAtIndexPath(const IndexPath& indexPath, bool, ScrollPosition position)
{
    ensureLoaded();
    // A path that names no row clears the selection, so passing an invalid one is a way to
    // deselect everything.
    if (!indexPath.isValid() || rectForRowAtIndexPath(indexPath).isNull()) {
        for (const IndexPath& p : std::vector<IndexPath>(selected_.begin(), selected_.end()))
            deselectRowAtIndexPath(p, false);
        return;
    }
    if (!allowsMultipleSelection_) {
        for (const IndexPath& p : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
            if (p != indexPath)
                deselectRowAtIndexPath(p, false);
        }
    }
    // Recorded whether or not the row is in view; installCell marks the cell when the row scrolls
    // in.
    selected_.insert(indexPath);
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath))
        cell->setSelected(true);
    if (position != ScrollPosition::None)
        scrollToRowAtIndexPath(indexPath, position, false);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    selected_.erase(indexPath);
    // Looks into visible_ directly, because cellForRowAtIndexPath could start a load in the middle
    // of a deselection.
    const auto it = visible_.find(indexPath);
    if (it != visible_.end() && it->second)
        it->second->setSelected(false, animated);
}

// Only highlights the pressed row; the selection is made in cellTapped. While a delete button
// shows, presses give no highlight, as the tap will just close it.
void TableView::cellPressed(TableViewCell* cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (!path.isValid() || swipeCell_)
        return;
    if (editing_ ? !allowsSelectionDuringEditing : !allowsSelection_)
        return;
    if (const auto delegate = tableDelegate_.lock(); delegate && !delegate->shouldHighlightRowAtIndexPath(*this, path))
        return;
    if (cell)
        cell->setHighlighted(true);
}

// Carries a tap through to the selection: the delegate may refuse it or name another row, then old
// rows are deselected and the new one is selected, each reported in turn.
void TableView::cellTapped(TableViewCell* cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (!path.isValid())
        return;
    if (swipeCell_) {
        closeSwipe();
        return;
    }
    if (editing_ ? !allowsSelectionDuringEditing : !allowsSelection_)
        return;
    QPointer<TableView> self(this);
    IndexPath target = path;
    if (const auto delegate = tableDelegate_.lock())
        target = delegate->willSelectRowAtIndexPath(*this, path);
    // An invalid path is the delegate's refusal. A redirected path is also tested for existence,
    // so that the selection never holds a row the table lacks at that point.
    if (!self || !target.isValid() || rectForRowAtIndexPath(target).isNull())
        return;
    // With multiple selection a second tap takes the row out again. In single selection a tap on
    // the selected row goes on and is reported as selected once more.
    if (allowsMultipleSelection_ && selected_.count(target)) {
        deselectRowAtIndexPath(target, false);
        if (const auto delegate = tableDelegate_.lock())
            delegate->didDeselectRowAtIndexPath(*this, target);
        return;
    }
    if (!allowsMultipleSelection_) {
        // A copy again, here also because the delegate may change the selection from its callback.
        for (const IndexPath& p : std::vector<IndexPath>(selected_.begin(), selected_.end())) {
            if (p == target)
                continue;
            deselectRowAtIndexPath(p, false);
            if (const auto delegate = tableDelegate_.lock())
                delegate->didDeselectRowAtIndexPath(*this, p);
            if (!self)
                return;
        }
    }
    selected_.insert(target);
    const auto it = visible_.find(target);
    if (it != visible_.end() && it->second)
        it->second->setSelected(true);
    // Comes last on purpose: delegates often leave the screen from here and may destroy the table.
    if (const auto delegate = tableDelegate_.lock())
        delegate->didSelectRowAtIndexPath(*this, target);
}

void TableView::accessoryButtonTapped(TableViewCell* cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (!path.isValid())
        return;
    if (const auto delegate = tableDelegate_.lock())
        delegate->accessoryButtonTappedForRowWithIndexPath(*this, path);
}

// Editing and swipe to delete.

void TableView::setEditing(bool editing, bool)
{
    // Setting the same mode again keeps an open delete button and asks the data source nothing.
    if (editing_ == editing)
        return;
    editing_ = editing;
    closeSwipe();
    // Rows out of view need no visit, since installCell applies the mode when they appear.
    for (auto& [path, cell] : visible_) {
        if (cell)
            applyEditing(cell, path);
    }
}

IndexPath TableView::rowShowingDeleteConfirmation() const
{
    // A swipe that has begun but not yet moved the row has an offset of 0 and does not count.
    return swipeCell_ && swipeCell_->swipeOffset() > 0 ? indexPathForCell(swipeCell_) : IndexPath();
}

bool TableView::canEdit(const IndexPath& path)
{
    const auto source = dataSource_.lock();
    // Without a data source nothing can be edited, as no one could carry out the change.
    return source && source->canEditRowAtIndexPath(*this, path);
}

TableViewCell::EditingStyle TableView::editingStyleFor(const IndexPath& path)
{
    const auto delegate = tableDelegate_.lock();
    // Editable rows can be deleted unless a delegate names another style, so swiping works with a
    // data source alone.
    return delegate ? delegate->editingStyleForRowAtIndexPath(*this, path) : TableViewCell::EditingStyle::Delete;
}

bool TableView::rowCanSwipe(const IndexPath& path)
{
    return canEdit(path) && editingStyleFor(path) == TableViewCell::EditingStyle::Delete;
}

QString TableView::deleteTitleFor(const IndexPath& path)
{
    const auto delegate = tableDelegate_.lock();
    // The default title is the Chinese word for "Delete".
    return delegate ? delegate->titleForDeleteConfirmationButtonForRowAtIndexPath(*this, path) : QStringLiteral("删除");
}

// Opens the row fully in one step, for a tap on the editing control; a finger swipe goes through
// shouldBeginDrag and the drag methods instead.
void TableView::openSwipe(TableViewCell* cell, const IndexPath& path)
{
    if (swipeCell_ && swipeCell_ != cell)
        closeSwipe();
    // Asking for the title calls the delegate, which may delete the cell.
    QPointer<TableViewCell> guard(cell);
    const QString title = deleteTitleFor(path);
    if (!guard)
        return;
    cell->setHighlighted(false);
    cell->showDeleteButton(title);
    // The button has its title by now, so the width read here belongs to the text being shown.
    cell->setSwipeOffset(cell->deleteButtonWidth());
    swipeCell_ = cell;
    swipeRow_ = path;
}

// Puts the open row back and forgets it, ending a swipe in progress as well. With nothing open it
// has no effect, so callers need not test first.
void TableView::closeSwipe()
{
    swipeDragging_ = false;
    if (swipeCell_)
        swipeCell_->setSwipeOffset(0);
    swipeCell_ = nullptr;
    swipeRow_ = IndexPath();
}

void TableView::editingControlTapped(TableViewCell* cell)
{
    const IndexPath path = indexPathForCell(cell);
    if (!path.isValid() || !dataSource_.get())
        return;
    const auto style = editingStyleFor(path);
    // An insertion is committed at once. A deletion only uncovers the button and needs a second
    // tap, which arrives in deleteButtonTapped.
    if (style == TableViewCell::EditingStyle::Insert) {
        if (const auto source = dataSource_.lock())
            source->commitEditingStyle(*this, style, path);
    } else if (style == TableViewCell::EditingStyle::Delete)
        openSwipe(cell, path);
}

void TableView::deleteButtonTapped(TableViewCell* cell)
{
    // The path is looked up before the data source acts on it, since the commit may remove the row
    // and the cell with it.
    const IndexPath path = indexPathForCell(cell);
    closeSwipe();
    if (!path.isValid())
        return;
    if (const auto source = dataSource_.lock())
        source->commitEditingStyle(*this, TableViewCell::EditingStyle::Delete, path);
}

bool TableView::interceptPress(QWidget* target, const QPointF& pointInSelf)
{
    if (swipeCell_ && !swipeDragging_) {
        // With a delete button showing, a touch anywhere else only puts the row back.
        Button* button = swipeCell_->deleteConfirmationButton();
        // The press may land on a child widget inside the button, so ancestors are considered too;
        // such a press has to get through, or the row could never be deleted.
        if (button && target && (target == button || button->isAncestorOf(target)))
            return ScrollView::interceptPress(target, pointInSelf);
        closeSwipe();
        // The scroll view still sees the press, but its answer is dropped: the press counts as
        // used up here and does not reach the row under it.
        ScrollView::interceptPress(target, pointInSelf);
        return true;
    }
    return ScrollView::interceptPress(target, pointInSelf);
}

// Decides at the start of a drag whether it swipes a row or scrolls. It must go left and more
// sideways than up or down: (-12, 5) can open a row, (-5, 12) scrolls.
bool TableView::shouldBeginDrag(const QPointF& translation, const QPointF& startInSelf)
{
    if (!editing_ && dataSource_.get() && translation.x() < 0 &&
        std::abs(translation.x()) > std::abs(translation.y())) {
        ensureLoaded();
        // The drag starts in the table's coordinates; adding the offset gives the content
        // coordinates the lookup expects.
        const IndexPath path = indexPathForRowAtPoint(startInSelf + contentOffset());
        if (path.isValid() && rowCanSwipe(path)) {
            const auto it = visible_.find(path);
            if (it != visible_.end() && it->second) {
                TableViewCell* cell = it->second;
                const QString title = deleteTitleFor(path);
                // Asking for the title ran delegate code, which may have taken the row off the
                // screen.
                if (!cell || visible_.find(path) == visible_.end())
                    return false;
                if (swipeCell_ && swipeCell_ != cell)
                    closeSwipe();
                cell->setHighlighted(false);
                cell->showDeleteButton(title);
                swipeCell_ = cell;
                swipeRow_ = path;
                // From here until the drag ends, dragBegan, dragMoved and dragEnded serve the
                // swipe and the scroll view hears nothing of it.
                swipeDragging_ = true;
                // A row that is already open goes on from where it stands instead of jumping back
                // to closed.
                swipeBase_ = cell->swipeOffset();
                return true;
            }
        }
    }
    return ScrollView::shouldBeginDrag(translation, startInSelf);
}

void TableView::dragBegan()
{
    if (!swipeDragging_)
        ScrollView::dragBegan();
}

void TableView::dragMoved(const QPointF& translation)
{
    if (!swipeDragging_) {
        ScrollView::dragMoved(translation);
        return;
    }
    if (!swipeCell_)
        return;
    const double full = swipeCell_->deleteButtonWidth();
    // Moving left makes the translation negative and the offset larger. With a button 80 wide, -60
    // from a closed row gives 60; at -100 the 20 points beyond the button count for 0.3 each,
    // which gives 86.
    double offset = swipeBase_ - translation.x();
    if (offset > full)
        offset = full + (offset - full) * 0.3;
    // A drag back to the right stops at the closed position; rows do not open on the other side.
    swipeCell_->setSwipeOffset(std::max(0.0, offset));
}

void TableView::dragEnded(const QPointF& translation, const QPointF& velocity)
{
    if (!swipeDragging_) {
        ScrollView::dragEnded(translation, velocity);
        return;
    }
    swipeDragging_ = false;
    if (!swipeCell_) {
        closeSwipe();
        return;
    }
    const double full = swipeCell_->deleteButtonWidth();
    // Opens the row when more than half the button shows or the finger was moving left fast. For a
    // button of 80, an offset of 41 opens it, and 40 closes it unless the velocity is below -500.
    if (swipeCell_->swipeOffset() > full / 2.0 || velocity.x() < -500)
        swipeCell_->setSwipeOffset(full);
    else
        closeSwipe();
}

// The section index.

void TableView::sectionIndexTouched(int index)
{
    if (index < 0 || index >= indexTitles_.size())
        return;
    QPointer<TableView> self(this);
    int section = -1;
    // The data source says which section a title stands for, as there may be fewer titles than
    // sections. An answer outside the table is ignored.
    if (const auto source = dataSource_.lock())
        section = source->sectionForSectionIndexTitle(*this, indexTitles_[index], index);
    else
        return;
    if (!self || section < 0 || section >= static_cast<int>(sections_.size()))
        return;
    // Brings the section's top just below the top inset. The last sections may be too short for
    // that, and the table then stops at its end.
    const double y = std::clamp(sections_[static_cast<size_t>(section)].top - contentInset().top,
                                minimumContentOffset().y(), maximumContentOffset().y());
    // Not animated, so that the table keeps up with a finger sliding over the titles.
    setContentOffset(QPointF(contentOffset().x(), y), false);
}

}  // namespace kit

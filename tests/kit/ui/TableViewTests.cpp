/*
 * Drives TableView through a scripted data source and delegate and checks the geometry, cells,
 * selection and callbacks that come out. A test fills a Rows object, builds a TableStage around it
 * to get a laid-out table in a key window, then taps, drags, scrolls or updates and compares the
 * visible texts, rectangles and recorded events. Rows is read live through the address the table
 * was given, so a test changes the data first and then tells the table what changed. Tests with
 * animations hold a VirtualClock and advance it to let them finish.
 */
#include "kit/foundation/Log.h"
#include "kit/testing/Interact.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/RefreshHeader.h"
#include "kit/ui/TableView.h"
#include "kit/ui/ViewController.h"
#include "kit/ui/Window.h"

#include <QEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include <gtest/gtest.h>

using namespace kit;
namespace kt = kit::testing;

namespace {

// Rows of texts in sections, with whatever heights, titles and editing a test sets; it records
// what the table tells it.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    // Outer index is the section, inner index the row. The table is not told when this changes; a
    // test has to follow a change with the matching insert, delete or reload call.
    std::vector<QStringList> data;
    // Read at the moment a cell is constructed, so set it before the stage is built; cells that
    // already exist keep the style they were made with.
    TableViewCell::Style cellStyle = TableViewCell::Style::Default;
    // An empty function here, or for the header and footer heights below, answers
    // automaticDimension, which leaves the height to the table.
    std::function<double(const IndexPath&)> rowHeight;
    std::function<double(int)> headerHeight;
    std::function<double(int)> footerHeight;
    std::function<QString(int)> headerTitle;
    std::function<QString(int)> footerTitle;
    std::function<bool(int)> headerSticks;
    std::function<void(TableViewCell*, const IndexPath&)> configure;
    // Returns the row to select in place of the tapped one; an invalid IndexPath refuses the
    // selection. When unset, the tapped row itself is selected.
    std::function<IndexPath(const IndexPath&)> willSelect;
    QStringList indexTitles;
    // Even when true, row 0 of each section stays uneditable, so one table holds both kinds of
    // row.
    bool editable = false;
    QString deleteTitle;
    // When false a delete commit is recorded but the data and the table are left as they were,
    // which plays a data source that refuses.
    bool deleteOnCommit = true;
    // Counts constructions, not requests: a dequeued cell leaves it unchanged, so it measures how
    // well cells are reused.
    int cellsMade = 0;
    // Callbacks in the order they came, as texts such as "select [0, 2]", "commit delete [0, 2]"
    // or "index C".
    std::vector<QString> events;

    // counted({2, 3}) gives section 0 the texts 0-0 and 0-1 and section 1 the texts 1-0, 1-1 and
    // 1-2. A text keeps naming the place its row started in, so after inserts and deletes it shows
    // which row moved where.
    static Rows counted(std::initializer_list<int> counts)
    {
        Rows rows;
        int s = 0;
        for (const int n : counts) {
            QStringList texts;
            for (int r = 0; r < n; ++r)
                texts << QStringLiteral("%1-%2").arg(s).arg(r);
            rows.data.push_back(texts);
            ++s;
        }
        return rows;
    }
    // Empties the record as it returns it, so the next check sees just the events since this one.
    std::vector<QString> take()
    {
        auto out = events;
        events.clear();
        return out;
    }

    int numberOfSections(TableView&) override { return static_cast<int>(data.size()); }
    int numberOfRowsInSection(TableView&, int section) override
    {
        return static_cast<int>(data[static_cast<size_t>(section)].size());
    }
    TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        // Asks for a used cell first and builds one when there is none to hand out. All rows share
        // one identifier, so a cell may come back for a row of another section.
        TableViewCell* cell = table.dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        if (!cell) {
            cell = new TableViewCell(cellStyle, QStringLiteral("row"));
            ++cellsMade;
        }
        // Set on each request, not just on creation, because a reused cell still carries the text
        // of its former row.
        cell->textLabel()->setText(data[static_cast<size_t>(path.section)][path.row]);
        // Runs after the plain text is set, so a test's configure may replace it.
        if (configure)
            configure(cell, path);
        return cell;
    }
    QString titleForHeaderInSection(TableView&, int section) override
    {
        return headerTitle ? headerTitle(section) : QString();
    }
    QString titleForFooterInSection(TableView&, int section) override
    {
        return footerTitle ? footerTitle(section) : QString();
    }
    QStringList sectionIndexTitles(TableView&) override { return indexTitles; }
    int sectionForSectionIndexTitle(TableView&, const QString& title, int index) override
    {
        events.push_back("index " + title);
        return index;
    }
    // The swipe and editing tests rely on row 0 being refused here.
    bool canEditRowAtIndexPath(TableView&, const IndexPath& path) override { return editable && path.row != 0; }
    void commitEditingStyle(TableView& table, TableViewCell::EditingStyle style, const IndexPath& path) override
    {
        events.push_back(
            QStringLiteral("commit %1 %2")
                .arg(style == TableViewCell::EditingStyle::Delete ? "delete" : "insert", path.description()));
        // The row leaves the data before the table hears of it. The table compares its new row
        // counts with the data source's, so the other order would not add up and would end in a
        // full reload.
        if (deleteOnCommit && style == TableViewCell::EditingStyle::Delete) {
            data[static_cast<size_t>(path.section)].removeAt(path.row);
            table.deleteRowsAtIndexPaths({path}, TableView::RowAnimation::Top);
        }
    }

    double heightForRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        return rowHeight ? rowHeight(path) : TableView::automaticDimension;
    }
    double heightForHeaderInSection(TableView&, int section) override
    {
        return headerHeight ? headerHeight(section) : TableView::automaticDimension;
    }
    double heightForFooterInSection(TableView&, int section) override
    {
        return footerHeight ? footerHeight(section) : TableView::automaticDimension;
    }
    // Headers stick unless a test says otherwise, and the answer can differ between sections.
    bool headerSticksInSection(TableView&, int section) override { return headerSticks ? headerSticks(section) : true; }
    IndexPath willSelectRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        return willSelect ? willSelect(path) : path;
    }
    void didSelectRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        events.push_back("select " + path.description());
    }
    void didDeselectRowAtIndexPath(TableView&, const IndexPath& path) override
    {
        events.push_back("deselect " + path.description());
    }
    QString titleForDeleteConfirmationButtonForRowAtIndexPath(TableView& table, const IndexPath& path) override
    {
        // Without a title of its own it falls through to the base delegate, so a test can see the
        // default button text as well as a custom one.
        return deleteTitle.isEmpty() ? TableViewDelegate::titleForDeleteConfirmationButtonForRowAtIndexPath(table, path)
                                     : deleteTitle;
    }
};

// A window with one table wired to a Rows object as both data source and delegate. The table gets
// the address of rows, not a copy, so later changes to rows are what it reads next.
struct TableStage {
    Window window;
    TableView* table;
    TableStage(Rows& rows, TableView::Style style = TableView::Style::Plain,
               const QRectF& frame = QRectF(0, 20, 320, 548))
    {
        window.makeKeyAndVisible();
        table = new TableView(frame, style);
        table->setDataSource(&rows);
        table->setDelegate(&rows);
        window.addSubview(table);
        // Lays out now instead of waiting for the event loop, so cells and rectangles can be asked
        // for as soon as the constructor returns.
        table->layoutIfNeeded();
    }
    // The middle of a row in the table's own coordinates (where a finger would touch it).
    QPointF pointOf(const IndexPath& path) const
    {
        // Row rectangles are in content coordinates, so the scroll offset is taken off. Without
        // headers, row 2 has its centre at (160, 110); scrolled by 44 points the same row is
        // touched at (160, 66).
        return table->rectForRowAtIndexPath(path).center() - table->contentOffset();
    }
};

// Lists visible cells from top to bottom across sections. Rows scrolled out of view are missing,
// so comparing with the whole data works just for tables short enough to fit the frame.
QStringList texts(TableView* table)
{
    QStringList out;
    for (TableViewCell* cell : table->visibleCells())
        out << cell->textLabel()->text();
    return out;
}

Image swatch(const QColor& colour)
{
    QImage pixels(80, 80, QImage::Format_ARGB32_Premultiplied);
    // A QImage made from a size starts with undefined pixels; without this fill the corners
    // outside the rounded square would hold garbage.
    pixels.fill(Qt::transparent);
    QPainter p(&pixels);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, 80, 80), 14, 14);
    return Image(pixels);
}

}  // namespace

// Sections 0 and 1 are stacked and just the header of section 1 varies. Each expected position is
// built up from the heights above it, so a wrong height shows up both in its own rectangle and in
// everything below it.
TEST(TableView, HeightsOfRowsHeadersAndFootersIncludingTinyOnes)
{
    struct Case {
        TableView::Style style;
        double asked;  // what the delegate answers for section 1 (automatic: -1)
        const char* title;
        double header;
    };
    using S = TableView::Style;
    // With an automatic height, an empty title gives 0 in a plain table and 10 in a grouped one,
    // while a title gives 22 or 38. An explicit height wins over the title, even 0 in a plain
    // table.
    const Case
        cases[] =
            {
                {S::Plain, -1, "", 0},        {S::Plain, -1, "B", 22},   {S::Plain, 0.1, "", 0.1},
                {S::Plain, 0, "B", 0},        {S::Plain, 58, "", 58},    {S::Grouped, -1, "", 10},
                {S::Grouped, 0, "", 10},  // the platform's grouped tables read 0 as "automatic"
                {S::Grouped, 0.01, "", 0.01}, {S::Grouped, -1, "B", 38}, {S::Grouped, 30, "B", 30},
            };
    for (const Case& c : cases) {
        Rows rows = Rows::counted({2, 3});
        rows.headerHeight = [&](int s) { return s == 1 ? c.asked : TableView::automaticDimension; };
        rows.headerTitle = [&](int s) { return s == 1 ? QString::fromUtf8(c.title) : QString(); };
        // So small that rounding it away would be easy to miss on screen, yet it is part of the
        // exact sums below.
        rows.footerHeight = [](int) { return 0.001; };
        // One row of 113 among rows of 44 shows that positions are summed row by row and not
        // multiplied from a single height.
        rows.rowHeight = [](const IndexPath& p) {
            return p.section == 1 && p.row == 1 ? 113.0 : TableView::automaticDimension;
        };
        TableStage s(rows, c.style);
        const double footer = 0.001;
        const double firstHeader = c.style == S::Grouped ? 10 : 0;
        // The top of section 1: 0 + 88 + 0.001 = 88.001 in a plain table, and 98.001 in a grouped
        // one, where the untitled header of section 0 takes 10.
        const double section1 = firstHeader + 2 * 44 + footer;
        EXPECT_DOUBLE_EQ(s.table->rectForHeaderInSection(1).height(), c.header) << c.asked << " " << c.title;
        EXPECT_DOUBLE_EQ(s.table->rectForSection(1).top(), section1);
        EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 0}), QRectF(0, section1 + c.header, 320, 44));
        EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 1}), QRectF(0, section1 + c.header + 44, 320, 113));
        // The grouped case with an automatic height and the title B comes to 98.001 + 38 + 44 +
        // 113 + 44 + 0.001 = 337.002.
        EXPECT_DOUBLE_EQ(s.table->contentSize().height(), section1 + c.header + 44 + 113 + 44 + footer);
    }

    // A table header and footer view add their heights; the rows start under the header view.
    Rows rows = Rows::counted({3});
    TableStage s(rows);
    // Made 100 wide on purpose, narrower than the table, so that the stretch to 320 can be seen;
    // its height of 42 is kept.
    auto* header = new View(QRectF(0, 0, 100, 42));
    header->setBackgroundColor(QColor(245, 245, 245));
    s.table->setTableHeaderView(header);
    s.table->setTableFooterView(new View(QRectF(0, 0, 320, 0)));
    EXPECT_EQ(header->frame(), QRectF(0, 0, 320, 42));  // as wide as the table
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 0}).top(), 42);
    // 42 + 132 = 174; the footer view has no height and adds nothing.
    EXPECT_DOUBLE_EQ(s.table->contentSize().height(), 42 + 3 * 44);
    // Rows the table does not have have no rectangle.
    EXPECT_TRUE(s.table->rectForRowAtIndexPath({0, 3}).isNull());
    EXPECT_TRUE(s.table->rectForRowAtIndexPath({1, 0}).isNull());
}

// A plain table shorter than its frame draws nothing under its last row: no lines for rows it
// does not have, and none at all when it is empty. Each row keeps its own separator.
TEST(TableView, NoSeparatorsBelowTheLastRow)
{
    // Covers a table with nothing in it and one whose content is 132 points tall in a frame of
    // 548, where most of the frame lies under the last row.
    for (const int count : {0, 3}) {
        Rows rows = Rows::counted({count});
        TableStage s(rows);
        s.table->setBackgroundColor(QColor(255, 255, 255));
        EXPECT_TRUE(kt::blankBelow(s.table, s.table->contentSize().height())) << count << " rows";
        if (count > 0) {
            // The rows' own separators are drawn: the check sees lines where there are some.
            const QImage picture = s.table->renderToImage();
            const int underFirst = static_cast<int>(44 * picture.width() / 320) - 1;
            EXPECT_EQ(picture.pixelColor(picture.width() / 2, underFirst), s.table->separatorColor());
        }
    }
}

// Scrolls through 10000 rows in small steps and follows the cells themselves: how many are made,
// which are shown, which get hidden and what they hold. Then it swaps in a data source that counts
// how often each cell is prepared for reuse.
TEST(TableView, OnlyTheRowsInViewHaveCellsAndTheyAreReused)
{
    Rows rows = Rows::counted({10000});
    TableStage s(rows);
    // 548 points show 13 rows of 44, 14 when one is cut at the top and one at the bottom.
    const int visible = 14;
    // An upper bound on the first layout: the table may not build cells ahead for rows far below
    // the frame.
    EXPECT_LE(rows.cellsMade, visible);
    EXPECT_EQ(texts(s.table).front(), "0-0");

    // Hides reaching the cells: a cell handed from a row scrolled out to a row scrolled in stays
    // shown (hiding and showing a row again at each step is costly), and only the cells of rows in
    // view are shown.
    class Hides : public QObject {
    public:
        std::map<QObject*, int> count;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                ++count[watched];
            // False lets the event go on to the cell; the filter just counts.
            return false;
        }
    } hides;
    const auto cells = [&] {
        // Finds all cells under the table, including hidden ones waiting for reuse, which
        // visibleCells leaves out.
        QList<TableViewCell*> all = s.table->findChildren<TableViewCell*>();
        // Installing the same filter on a cell again does not make it run twice: Qt keeps one
        // entry and moves it to the front. So this can be repeated at each step to catch cells
        // made since the last one.
        for (TableViewCell* cell : all)
            cell->installEventFilter(&hides);
        return all;
    };
    int step = 0;
    // A step of 40 is a little less than a row, so the top edge cuts the rows at different places:
    // offsets 0, 40, 80 and 120 lie 0, 40, 36 and 32 points into a row.
    for (double y = 0; y <= s.table->maximumContentOffset().y(); y += 40, ++step) {
        // The content is 440000 points tall, which makes 10987 steps. The first 200 and then one
        // in 997 get the cell-by-cell checks, which would be slow at each step.
        const bool checked = step < 200 || step % 997 == 0;
        const std::vector<TableViewCell*> before = checked ? s.table->visibleCells() : std::vector<TableViewCell*>();
        // Called for its side effect: cells made by the previous scroll must have the filter
        // before this scroll can hide them.
        cells();
        // Cleared just before the scroll, so the counts belong to this step alone.
        hides.count.clear();
        s.table->setContentOffset(QPointF(0, y));
        if (checked) {
            const std::vector<TableViewCell*> after = s.table->visibleCells();
            for (TableViewCell* cell : cells()) {
                const bool shown = std::find(after.begin(), after.end(), cell) != after.end();
                // Checks both directions: a shown row's cell must not be hidden, and a spare cell
                // must not stay visible.
                EXPECT_EQ(cell->isHidden(), !shown) << "step " << step;
                // Limited to cells in view both before and after the scroll. This includes a cell
                // that changed rows in between, and it too must not have been hidden on the way. A
                // cell absent from the map counts as 0.
                if (shown && std::find(before.begin(), before.end(), cell) != before.end()) {
                    EXPECT_EQ(hides.count[cell], 0) << "step " << step;
                }
            }
        }
        if (step % 997 != 0)
            continue;
        // Each shown cell holds its own row, where that row is.
        for (const IndexPath& p : s.table->indexPathsForVisibleRows()) {
            TableViewCell* cell = s.table->cellForRowAtIndexPath(p);
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->textLabel()->text(), QStringLiteral("0-%1").arg(p.row));
            EXPECT_EQ(cell->frame(), s.table->rectForRowAtIndexPath(p));
            EXPECT_FALSE(cell->isHidden());
        }
        const auto paths = s.table->indexPathsForVisibleRows();
        // The top row is the offset divided by the row height, rounded down: at step 997 the
        // offset is 39880, and 39880 / 44 gives row 906.
        EXPECT_EQ(paths.front().row, static_cast<int>(y / 44));
        // The span from first to last equals the number of paths, so no row is skipped or listed
        // twice.
        EXPECT_EQ(paths.back().row - paths.front().row + 1, static_cast<int>(paths.size()));
    }
    // Some slack over what fits on screen, but still a small fixed number after scrolling past all
    // 10000 rows.
    EXPECT_LE(rows.cellsMade, visible + 4);
    EXPECT_EQ(texts(s.table).back(), "0-9999");
    EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 0}), nullptr);  // far away: no cell

    // A reload hands the same cells out again, each prepared for its next row first.
    class CountingCell : public TableViewCell {
    public:
        using TableViewCell::TableViewCell;
        int reuses = 0;
        void prepareForReuse() override
        {
            // The base class resets its own state first; the counter only notes that the call
            // came.
            TableViewCell::prepareForReuse();
            ++reuses;
        }
    };
    class Counting : public Rows {
    public:
        std::vector<CountingCell*> made;
        TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
        {
            // The cast holds because cells with the identifier "c" are created nowhere but here;
            // cells left over from the first data source carry "row".
            auto* cell = static_cast<CountingCell*>(table.dequeueReusableCellWithIdentifier(QStringLiteral("c")));
            if (!cell) {
                cell = new CountingCell(TableViewCell::Style::Default, QStringLiteral("c"));
                made.push_back(cell);
            }
            cell->textLabel()->setText(data[0][path.row]);
            return cell;
        }
    } counting;
    counting.data = Rows::counted({40}).data;
    s.table->setDataSource(&counting);
    s.table->setDelegate(&counting);
    // The old offset is near the end of 440000 points, while the 40 new rows are just 1760 tall,
    // so the table goes back to the top before it reloads.
    s.table->setContentOffset(QPointF(0, 0));
    s.table->reloadData();
    // Marks a cell as selected so that the loop below can show the mark does not travel with the
    // cell to another row.
    s.table->selectRowAtIndexPath({0, 1}, false, TableView::ScrollPosition::None);
    const size_t first = counting.made.size();
    // 880 puts row 20 exactly at the top and is below the largest offset, 1760 - 548 = 1212.
    // Thirteen rows are in view here, as at offset 0, so no further cells are needed.
    s.table->setContentOffset(QPointF(0, 44 * 20));
    s.table->reloadData();
    int reuses = 0;
    for (CountingCell* cell : counting.made) {
        reuses += cell->reuses;
        EXPECT_FALSE(cell->isSelected());
    }
    EXPECT_EQ(counting.made.size(), first);
    // A sum over all cells: on average each has been prepared for reuse at least once.
    EXPECT_GE(reuses, static_cast<int>(first));
    EXPECT_EQ(texts(s.table).front(), "0-20");
}

TEST(TableView, TapsSelectRows)
{
    kt::VirtualClock clock;
    Rows rows = Rows::counted({6});
    TableStage s(rows);
    kt::tap(s.table->cellForRowAtIndexPath({0, 2}));
    EXPECT_EQ(rows.take(), (std::vector<QString>{"select [0, 2]"}));
    EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(s.table->cellForRowAtIndexPath({0, 2})->isSelected());

    // Another row takes the selection over.
    kt::tap(s.table->cellForRowAtIndexPath({0, 4}));
    // The old row's deselect is reported before the new row's select.
    EXPECT_EQ(rows.take(), (std::vector<QString>{"deselect [0, 2]", "select [0, 4]"}));
    EXPECT_FALSE(s.table->cellForRowAtIndexPath({0, 2})->isSelected());

    // The screens' usual answer to a tap: deselect at once.
    s.table->deselectRowAtIndexPath({0, 4}, true);
    EXPECT_FALSE(s.table->cellForRowAtIndexPath({0, 4})->isSelected());
    EXPECT_FALSE(s.table->indexPathForSelectedRow().isValid());

    // willSelect may redirect the selection or refuse it.
    rows.willSelect = [](const IndexPath& p) { return p.row == 1 ? IndexPath{0, 5} : IndexPath(); };
    kt::tap(s.table->cellForRowAtIndexPath({0, 1}));
    kt::tap(s.table->cellForRowAtIndexPath({0, 3}));
    // The refused tap on row 3 leaves no trace at all, not even a deselect of row 5, which was
    // selected just before.
    EXPECT_EQ(rows.take(), (std::vector<QString>{"select [0, 5]"}));
    rows.willSelect = nullptr;

    // A press that becomes a drag highlights nothing and selects nothing.
    kt::drag(s.table, s.pointOf({0, 1}), s.pointOf({0, 1}) + QPointF(0, 60));
    EXPECT_TRUE(rows.take().empty());
    EXPECT_FALSE(s.table->cellForRowAtIndexPath({0, 1})->isHighlighted());
    clock.advance(1);  // the content bounces back under the top

    // Multiple selection toggles; no selection at all ignores taps.
    s.table->setAllowsMultipleSelection(true);
    kt::tap(s.table->cellForRowAtIndexPath({0, 0}));
    kt::tap(s.table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(rows.take(), (std::vector<QString>{"select [0, 0]", "deselect [0, 0]"}));
    s.table->setAllowsSelection(false);
    kt::tap(s.table->cellForRowAtIndexPath({0, 3}));
    EXPECT_TRUE(rows.take().empty());
    // Row 5 was selected before the modes changed, and its selection has to be gone by now as
    // well.
    EXPECT_TRUE(s.table->indexPathsForSelectedRows().empty());

    // A button in a row takes its tap; the row is not selected.
    s.table->setAllowsSelection(true);
    int buttonTaps = 0;
    auto* button = new Button(QRectF(250, 5, 60, 34));
    button->addTarget([&](Control&) { ++buttonTaps; }, Control::TouchUpInside);
    // Added to the content view, where a screen would put its own controls, so the touch has to
    // find the button inside the cell.
    s.table->cellForRowAtIndexPath({0, 2})->contentView()->addSubview(button);
    kt::tap(button);
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_TRUE(rows.take().empty());
    // The button's superview is the content view and the one above that is the cell; the cast
    // depends on this nesting.
    EXPECT_EQ(s.table->indexPathForCell(static_cast<TableViewCell*>(button->superview()->superview())),
              (IndexPath{0, 2}));
}

TEST(TableView, InsertsAndDeletesTakeEffectAtOnce)
{
    kt::VirtualClock clock;
    Rows rows = Rows::counted({5, 3});
    TableStage s(rows);
    s.table->selectRowAtIndexPath({0, 3}, false, TableView::ScrollPosition::None);
    // Kept to compare pointers after the update: a row that merely moves should keep this very
    // cell, not get an equal one.
    TableViewCell* row3 = s.table->cellForRowAtIndexPath({0, 3});

    // The data takes its final form before the table is told. After the two inserts the section
    // reads 0-0, new a, new b, 0-1, 0-2, 0-3, 0-4, so the old row 4 now sits at index 6.
    rows.data[0].insert(1, "new a");
    rows.data[0].insert(2, "new b");
    rows.data[0].removeAt(6);  // the old row 4
    bool done = false;
    s.table->performBatchUpdates(
        [&] {
            // Inserted paths count in the section as it is after the update, deleted paths as it
            // was before, whichever call comes first. The table checks 5 + 2 - 1 = 6 rows against
            // the data source.
            s.table->insertRowsAtIndexPaths({{0, 1}, {0, 2}}, TableView::RowAnimation::Fade);
            s.table->deleteRowsAtIndexPaths({{0, 4}}, TableView::RowAnimation::Fade);
        },
        [&](bool finished) { done = finished; });
    // Cut to six because the rows of section 1 follow in the same list.
    EXPECT_EQ(texts(s.table).mid(0, 6), (QStringList{"0-0", "new a", "new b", "0-1", "0-2", "0-3"}));
    // The moved row keeps its cell and its selection.
    EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 5}), row3);
    // The selection follows its row: two rows came in above the old row 3, which makes it row 5.
    EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{0, 5}));
    EXPECT_EQ(s.table->rectForRowAtIndexPath({1, 0}).top(), 6 * 44);
    // Rows, cells and rectangles are already final here; just the completion waits for the
    // animation.
    EXPECT_FALSE(done);
    clock.advance(TableView::kUpdateAnimationDuration);
    EXPECT_TRUE(done);

    // Sections come and go the same way.
    rows.data.insert(rows.data.begin(), QStringList{"top"});
    s.table->insertSections({0}, TableView::RowAnimation::Top);
    EXPECT_EQ(s.table->numberOfSections(), 3);
    EXPECT_EQ(texts(s.table).front(), "top");
    // A section inserted above shifts the selected path by section and leaves its row number
    // alone.
    EXPECT_EQ(s.table->indexPathForSelectedRow(), (IndexPath{1, 5}));
    // This is the former section 0, which holds the selected row, so the selection must go with
    // it.
    rows.data.erase(rows.data.begin() + 1);
    s.table->deleteSections({1}, TableView::RowAnimation::Top);
    EXPECT_EQ(texts(s.table), (QStringList{"top", "1-0", "1-1", "1-2"}));
    EXPECT_FALSE(s.table->indexPathForSelectedRow().isValid());

    // A reload of a row asks for its cell again.
    rows.data[1][1] = "changed";
    s.table->reloadRowsAtIndexPaths({{1, 1}}, TableView::RowAnimation::None);
    EXPECT_EQ(texts(s.table), (QStringList{"top", "1-0", "changed", "1-2"}));

    // Counts that do not add up: one log line and a full reload, not a crash.
    std::vector<QString> lines;
    // The sink writes into a local vector, so it has to be removed before that vector goes away,
    // or a later log line would write through a dangling reference.
    const int sink = addLogSink([&](const QString& line) { lines.push_back(line); });
    // Two rows are added but one is announced: 3 + 1 is not the 5 the data source reports, so the
    // table logs and reloads. The second call then names section 7, which does not exist, and
    // brings the second line.
    rows.data[1] << "x"
                 << "y";
    s.table->insertRowsAtIndexPaths({{1, 0}}, TableView::RowAnimation::Fade);
    s.table->deleteRowsAtIndexPaths({{7, 0}}, TableView::RowAnimation::Fade);
    removeLogSink(sink);
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_EQ(texts(s.table), (QStringList{"top", "1-0", "changed", "1-2", "x", "y"}));
}

// Each case changes the data, describes the change to the table, rightly or wrongly, and then
// checks two things: whether the mismatch was logged, and that the table shows the data source's
// rows in either case.
TEST(TableView, AnUpdateThatDoesNotAddUpReloadsEveryRow)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<QStringList>&)> change;  // the data source's rows after
        std::function<void(TableView&)> update;
        // True expects no log line and, where the first row stays, the same cell for it; false
        // expects exactly one line and a full reload.
        bool valid;
    };
    using Anim = TableView::RowAnimation;
    // Each case starts from sections of 3 and 2 rows. Some fail although the counts fit: the
    // section inserted at 3 does bring two sections to three, but the last index is then 2.
    const Case cases[] = {
        {"a section reloaded alone", [](auto& d) { d[1] = {"b"}; },
         [](TableView& t) { t.reloadSections({1}, Anim::None); }, true},
        {"a section deleted with a row inserted beside it",
         [](auto& d) {
             // Once section 0 is erased the old section 1 becomes section 0, so the new row is
             // announced as {0, 0} in the new numbering, while the deleted section is named in the
             // old one.
             d.erase(d.begin());
             d[0].insert(0, "new");
         },
         [](TableView& t) {
             t.beginUpdates();
             t.deleteSections({0}, Anim::None);
             t.insertRowsAtIndexPaths({{0, 0}}, Anim::None);
             t.endUpdates();
         },
         true},
        {"a deleted section that was never there", [](auto&) {},
         [](TableView& t) { t.deleteSections({5}, Anim::None); }, false},
        {"an inserted section past the end", [](auto& d) { d.push_back({"x"}); },
         [](TableView& t) { t.insertSections({3}, Anim::None); }, false},
        {"a section reloaded and deleted at once", [](auto& d) { d.pop_back(); },
         [](TableView& t) {
             // The data matches the deletion alone; what makes the update invalid is that the same
             // section is also to be reloaded.
             t.beginUpdates();
             t.deleteSections({1}, Anim::None);
             t.reloadSections({1}, Anim::None);
             t.endUpdates();
         },
         false},
        {"a section that came without being inserted", [](auto& d) { d.push_back({"x"}); },
         [](TableView& t) {
             // A reload adds and removes nothing, so it serves to make the table compare its two
             // known sections with the three it is now told of.
             t.reloadRowsAtIndexPaths({{0, 0}}, Anim::None);
         },
         false},
        {"a deleted row past its section's end", [](auto& d) { d[1].removeLast(); },
         [](TableView& t) {
             // The count fits, 2 - 1 = 1, but the old section ends at row 1, so path {1, 2} names
             // nothing.
             t.deleteRowsAtIndexPaths({{1, 2}}, Anim::None);
         },
         false},
        {"rows that came without being inserted", [](auto& d) { d[0] << "x"; },
         [](TableView& t) {
             // The reloaded row is in section 1 and the extra one in section 0: sections an update
             // does not mention are compared too.
             t.reloadRowsAtIndexPaths({{1, 0}}, Anim::None);
         },
         false},
        {"a reloaded row that is not there", [](auto&) {},
         [](TableView& t) {
             t.reloadRowsAtIndexPaths({{0, 3}}, Anim::None);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rows rows = Rows::counted({3, 2});
        TableStage s(rows);
        // Taken before the change, to tell below whether the row kept its cell or was built anew.
        TableViewCell* first = s.table->cellForRowAtIndexPath({0, 0});
        c.change(rows.data);
        std::vector<QString> lines;
        const int sink = addLogSink([&](const QString& line) { lines.push_back(line); });
        c.update(*s.table);
        removeLogSink(sink);
        EXPECT_EQ(lines.size(), c.valid ? 0u : 1u);
        QStringList shown;
        for (const QStringList& section : rows.data)
            shown << section;
        EXPECT_EQ(texts(s.table), shown) << "the rows the data source has now, whichever way";
        // Where the first text is no longer 0-0 another row is in that place, so its cell may
        // differ.
        if (c.valid && rows.data[0].front() == "0-0") {
            EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 0}), first) << "a row that stays keeps its cell";
        }
    }
}

TEST(TableView, SwipeLeftToDelete)
{
    kt::VirtualClock clock;
    Rows rows = Rows::counted({6});
    rows.editable = true;  // every row but the first
    TableStage s(rows);
    const IndexPath second{0, 2};
    TableViewCell* cell = s.table->cellForRowAtIndexPath(second);
    // Goes from x 280 to x 100, a leftward pull of 180 points, which is far enough to leave the
    // button open.
    kt::drag(s.table, s.pointOf(second) + QPointF(120, 0), s.pointOf(second) + QPointF(-60, 0));
    EXPECT_EQ(s.table->rowShowingDeleteConfirmation(), second);
    ASSERT_NE(cell->deleteConfirmationButton(), nullptr);
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "删除");
    EXPECT_FALSE(cell->deleteConfirmationButton()->isHidden());
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 0));  // a swipe is not a scroll
    EXPECT_LT(cell->contentView()->frame().left(), 0);  // the content slid aside

    // A tap elsewhere puts the row back and selects nothing.
    kt::tap(s.table->cellForRowAtIndexPath({0, 4}));
    EXPECT_FALSE(s.table->rowShowingDeleteConfirmation().isValid());
    EXPECT_EQ(cell->contentView()->frame().left(), 0);
    EXPECT_TRUE(rows.take().empty());

    // A short swipe springs back; the first row cannot be edited at all.
    kt::drag(s.table, s.pointOf(second) + QPointF(120, 0), s.pointOf(second) + QPointF(90, 0));
    EXPECT_FALSE(s.table->rowShowingDeleteConfirmation().isValid());
    kt::drag(s.table, s.pointOf({0, 0}) + QPointF(120, 0), s.pointOf({0, 0}) + QPointF(-60, 0));
    EXPECT_FALSE(s.table->rowShowingDeleteConfirmation().isValid());
    rows.take();  // the table does not scroll sideways: to the row that was a tap

    // The delete button commits; the data source removes the row.
    rows.deleteTitle = QStringLiteral("移除");
    // The button title is asked for again on a new swipe: the same cell showed the default title
    // before.
    kt::drag(s.table, s.pointOf(second) + QPointF(120, 0), s.pointOf(second) + QPointF(-60, 0));
    EXPECT_EQ(cell->deleteConfirmationButton()->currentTitle(), "移除");
    kt::tap(cell->deleteConfirmationButton());
    EXPECT_EQ(rows.take(), (std::vector<QString>{"commit delete [0, 2]"}));
    EXPECT_EQ(texts(s.table), (QStringList{"0-0", "0-1", "0-3", "0-4", "0-5"}));
    EXPECT_FALSE(s.table->rowShowingDeleteConfirmation().isValid());

    // A commit the data source refuses leaves the row, with its button gone.
    rows.deleteOnCommit = false;
    // Row 1 is free to be swiped again because the commit before it closed the open button.
    kt::drag(s.table, s.pointOf({0, 1}) + QPointF(120, 0), s.pointOf({0, 1}) + QPointF(-60, 0));
    kt::tap(s.table->cellForRowAtIndexPath({0, 1})->deleteConfirmationButton());
    EXPECT_EQ(rows.take(), (std::vector<QString>{"commit delete [0, 1]"}));
    EXPECT_EQ(texts(s.table).size(), 5);
    EXPECT_FALSE(s.table->rowShowingDeleteConfirmation().isValid());

    // In editing mode the red control of a row shows its delete button.
    rows.deleteOnCommit = true;
    s.table->setEditing(true);
    TableViewCell* last = s.table->cellForRowAtIndexPath({0, 4});
    // An editable row shifts its content 38 points to make room for the red control; row 0 cannot
    // be edited and stays at 0.
    EXPECT_EQ(last->contentView()->frame().left(), 38);
    EXPECT_EQ(s.table->cellForRowAtIndexPath({0, 0})->contentView()->frame().left(), 0);
    // The middle of that room: half of the 38 points across and half of the 44 point row down.
    kt::tapAt(last, QPointF(19, 22));
    EXPECT_EQ(s.table->rowShowingDeleteConfirmation(), (IndexPath{0, 4}));
    // Row 4 holds the text 0-5 by now, since 0-2 was deleted earlier.
    kt::tap(last->deleteConfirmationButton());
    EXPECT_EQ(rows.take(), (std::vector<QString>{"commit delete [0, 4]"}));
    EXPECT_EQ(texts(s.table), (QStringList{"0-0", "0-1", "0-3", "0-4"}));
}

TEST(TableView, SectionIndexScrollsToItsSections)
{
    Rows rows = Rows::counted({4, 4, 4, 4, 4, 4});
    rows.indexTitles = QStringList{"A", "B", "C", "D", "E", "F"};
    rows.headerTitle = [&](int s) { return rows.indexTitles[s]; };
    TableStage s(rows);
    // 22 + 176 = 198 points for each section, header included.
    const double sectionHeight = 22 + 4 * 44;
    // The titles sit down the middle of the right edge, 14 points apart.
    const double top = (548 - 6 * 14) / 2.0;
    kt::tapAt(s.table, QPointF(312, top + 2 * 14 + 7));
    EXPECT_EQ(rows.take(), (std::vector<QString>{"index C"}));
    // The section's header comes to the top: C is section 2, at 396.
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 2 * sectionHeight));
    EXPECT_EQ(texts(s.table).front(), "2-0");
    // A drag down the index passes each title once.
    kt::drag(s.table, QPointF(312, top + 7), QPointF(312, top + 3 * 14 + 7), 12);
    EXPECT_EQ(rows.take(), (std::vector<QString>{"index A", "index B", "index C", "index D"}));
    EXPECT_EQ(s.table->contentOffset(), QPointF(0, 3 * sectionHeight));
    // The cells leave the index its column.
    EXPECT_EQ(s.table->visibleCells().front()->contentView()->frame().width(), 320 - 16);
}

TEST(TableView, ScrollToRowAndPlainHeadersThatStick)
{
    kt::VirtualClock clock;
    Rows rows = Rows::counted({30, 30});
    rows.headerTitle = [](int s) { return QStringLiteral("Section %1").arg(s); };
    TableStage s(rows);
    const double h = 548;
    struct Case {
        IndexPath row;
        TableView::ScrollPosition position;
        double offset;
    };
    using P = TableView::ScrollPosition;
    // The top of row 20 in the content: 22 + 880 = 902.
    const double row20 = 22 + 20 * 44;
    // The expected offsets are 880, 650, 398, 0 and 2136. Top leaves 22 points for the sticking
    // header, or it would cover the row. The last two would lie outside the content and are held
    // at its ends.
    const Case cases[] = {
        {{0, 20}, P::Top, row20 - 22},  // under the header that sticks over it
        {{0, 20}, P::Middle, row20 + 22 - h / 2},
        {{0, 20}, P::Bottom, row20 + 44 - h},
        {{0, 0}, P::Bottom, 0},  // never above the top
        {{1, 29}, P::Top, 2 * (22 + 30 * 44) - h},  // never past the end
    };
    for (const Case& c : cases) {
        // Each case starts from the top, so a result cannot be left over from the case before.
        s.table->setContentOffset(QPointF(0, 0));
        s.table->scrollToRowAtIndexPath(c.row, c.position, false);
        EXPECT_DOUBLE_EQ(s.table->contentOffset().y(), c.offset) << c.row.description().toStdString();
    }
    // None scrolls only as far as needed, and not at all for a row in view.
    s.table->setContentOffset(QPointF(0, 0));
    // Row 3 covers 154 to 198 and is fully in view, so nothing moves.
    s.table->scrollToRowAtIndexPath({0, 3}, P::None, false);
    EXPECT_EQ(s.table->contentOffset().y(), 0);
    // Row 20 ends at 946, below the frame, so it is brought just to the bottom edge: 946 - 548 =
    // 398. The scroll is animated, and the offset is final once the clock has moved on.
    s.table->scrollToRowAtIndexPath({0, 20}, P::None, true);
    clock.advance(1);
    EXPECT_DOUBLE_EQ(s.table->contentOffset().y(), 22 + 21 * 44 - h);
    s.table->scrollToRowAtIndexPath({5, 0}, P::Top, false);  // no such row: logged, nothing moves
    EXPECT_DOUBLE_EQ(s.table->contentOffset().y(), 22 + 21 * 44 - h);

    // Section 0's header stays at the top while its rows pass under it, then section 1 pushes it up.
    s.table->setContentOffset(QPointF(0, 300));
    EXPECT_EQ(s.table->headerViewForSection(0)->frame().top(), 300);
    // Points are in content coordinates. The sticking header covers 300 to 322, and right under it
    // lies (322 - 22) / 44 = 6.8, which is row 6.
    EXPECT_EQ(s.table->indexPathForRowAtPoint(QPointF(10, 300 + 22)), (IndexPath{0, 6}));
    const double section1 = 22 + 30 * 44;
    // At offset 1332 a header at the very top would reach into the next section, which starts at
    // 1342. It is held at 1320, so its lower edge just meets the next header.
    s.table->setContentOffset(QPointF(0, section1 - 10));
    EXPECT_EQ(s.table->headerViewForSection(0)->frame().top(), section1 - 22);
    EXPECT_EQ(s.table->headerViewForSection(1)->frame().top(), section1);
    s.table->setContentOffset(QPointF(0, section1 + 100));
    EXPECT_EQ(s.table->headerViewForSection(0), nullptr);
    EXPECT_EQ(s.table->headerViewForSection(1)->frame().top(), section1 + 100);
    // The header of section 1 is drawn further down at this offset, but its place at the start of
    // the section still belongs to no row.
    EXPECT_EQ(s.table->indexPathForRowAtPoint(QPointF(10, section1 + 5)), IndexPath());  // on a header
}

TEST(TableView, HeaderThatDoesNotStickScrollsAwayWithItsSection)
{
    Rows rows = Rows::counted({30, 30});
    rows.headerTitle = [](int s) { return QStringLiteral("Section %1").arg(s); };
    // Mixed answers in one table, so the header that scrolls away and the one that sticks are both
    // seen.
    rows.headerSticks = [](int s) { return s != 0; };
    TableStage s(rows);
    // Section 0's header stays at its section's top, over none of its rows, and then leaves.
    s.table->setContentOffset(QPointF(0, 10));
    EXPECT_EQ(s.table->headerViewForSection(0)->frame().top(), 0);
    s.table->setContentOffset(QPointF(0, 300));
    EXPECT_EQ(s.table->headerViewForSection(0), nullptr);
    // Scrolled to the top of a row, the row comes to the top, not under a header.
    s.table->scrollToRowAtIndexPath({0, 20}, TableView::ScrollPosition::Top, false);
    // 902, where the same call with a sticking header gives 880: no room is kept for a header that
    // is not there.
    EXPECT_DOUBLE_EQ(s.table->contentOffset().y(), 22 + 20 * 44);
    // Section 1's header still sticks.
    const double section1 = 22 + 30 * 44;
    s.table->setContentOffset(QPointF(0, section1 + 100));
    EXPECT_EQ(s.table->headerViewForSection(1)->frame().top(), section1 + 100);
}

// Puts one table inside a row of another under a view controller. Taps must reach the inner rows
// alone, router events must climb out to the controller, and drags must move the outer table.
TEST(TableView, NestedTablesTakeTheirTapsAndPassRouterEventsUp)
{
    kt::VirtualClock clock;
    class Screen : public ViewController {
    public:
        std::vector<QString> routed;
        void routerEventWithName(const QString& name, const Value& info) override
        {
            routed.push_back(name + " " + info["row"].toString());
        }
    };
    Rows inner = Rows::counted({4});
    inner.configure = [](TableViewCell* cell, const IndexPath& path) {
        // Looks for a button added on an earlier use of this cell; without this, each reuse would
        // put another button on top of the last.
        auto* button = dynamic_cast<Button*>(cell->contentView()->viewWithTag(7));
        if (!button) {
            button = new Button(QRectF(240, 4, 70, 36));
            button->setTag(7);
            button->setBackgroundColor(QColor(230, 230, 250));
            cell->contentView()->addSubview(button);
        }
        // A reused cell's button still has the target for its former row, which would fire along
        // with the new one and report the wrong row.
        button->removeAllTargets();
        // The target is stored in a button inside the cell itself; the weak pointer turns a late
        // call into nothing if the cell has been destroyed.
        QPointer<TableViewCell> weak(cell);
        button->addTarget(
            [weak, path](Control&) {
                if (weak)
                    weak->routerEventWithName("tapped", Value::dictionary({{"row", QString::number(path.row)}}));
            },
            Control::TouchUpInside);
    };
    TableView* innerTable = nullptr;
    class Outer : public Rows {
    public:
        Rows* inner;
        // Filled in when the holder row is built, which is how the test gets hold of the table
        // nested in it.
        TableView** innerTable;
        TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
        {
            if (path.row != 1)
                return Rows::cellForRowAtIndexPath(table, path);
            // Built anew at each request and not dequeued, so a second request for row 1 would
            // make a second inner table and move the pointer to it.
            auto* cell = new TableViewCell(TableViewCell::Style::Default, QStringLiteral("holder"));
            // Exactly four rows tall, the same 176 points that rowHeight gives this row, so the
            // whole inner table fits.
            auto* t = new TableView(QRectF(0, 0, 320, 4 * 44));
            t->setScrollEnabled(false);
            t->setDataSource(inner);
            t->setDelegate(inner);
            cell->contentView()->addSubview(t);
            *innerTable = t;
            return cell;
        }
    } outer;
    outer.data = Rows::counted({20}).data;
    outer.inner = &inner;
    outer.innerTable = &innerTable;
    outer.rowHeight = [](const IndexPath& p) { return p.row == 1 ? 4 * 44.0 : 44.0; };

    Window window;
    auto screen = std::make_shared<Screen>();
    window.setRootViewController(screen);
    window.makeKeyAndVisible();
    auto* table = new TableView(QRectF(0, 20, 320, 548));
    table->setDataSource(&outer);
    table->setDelegate(&outer);
    screen->view()->addSubview(table);
    table->layoutIfNeeded();
    // The pointer is set during the layout just above; the checks below go through it.
    ASSERT_NE(innerTable, nullptr);

    kt::tap(innerTable->cellForRowAtIndexPath({0, 2}));
    EXPECT_EQ(inner.take(), (std::vector<QString>{"select [0, 2]"}));
    EXPECT_TRUE(outer.take().empty());
    kt::tap(table->cellForRowAtIndexPath({0, 0}));
    EXPECT_EQ(outer.take(), (std::vector<QString>{"select [0, 0]"}));

    // The event starts at the inner cell and has to pass through both tables to reach the
    // controller.
    kt::tap(innerTable->cellForRowAtIndexPath({0, 3})->contentView()->viewWithTag(7));
    EXPECT_EQ(screen->routed, (std::vector<QString>{"tapped 3"}));
    EXPECT_TRUE(inner.take().empty());

    // The inner table does not scroll: a drag on it moves the outer one.
    kt::drag(table, QPointF(160, 44 + 100), QPointF(160, 44));
    EXPECT_EQ(table->contentOffset(), QPointF(0, 100));
    EXPECT_EQ(innerTable->contentOffset(), QPointF(0, 0));
}

// Renders two busy tables as pictures, with a few checks beside them that the states meant for the
// pictures were really reached.
TEST(TableView, ScreenshotsOfPlainAndGroupedTables)
{
    kt::VirtualClock clock;
    // Plain: titled sections that stick, subtitle cells with pictures and accessories, the
    // section index, and the pull-down header refreshing.
    {
        Rows rows = Rows::counted({3, 4, 4, 4});
        rows.cellStyle = TableViewCell::Style::Subtitle;
        rows.indexTitles = QStringList{"热", "A", "B", "C"};
        rows.headerTitle = [](int s) {
            // Section 1 gives A, section 2 gives B and so on; section 0 has a title of its own.
            return s == 0 ? QStringLiteral("热门楼盘") : QStringLiteral("%1 区").arg(QChar('A' + s - 1));
        };
        rows.rowHeight = [](const IndexPath&) { return 60.0; };
        const QColor colours[] = {QColor(242, 82, 61), QColor(80, 160, 230), QColor(120, 200, 120),
                                  QColor(250, 180, 60)};
        // Replaces the text that Rows has just set. Everything it sets is set for each row, so a
        // reused cell keeps nothing of its former row.
        rows.configure = [&](TableViewCell* cell, const IndexPath& p) {
            cell->textLabel()->setText(QStringLiteral("华府名苑 %1 期").arg(p.row + 1));
            cell->detailTextLabel()->setText(
                QStringLiteral("均价 %1 元/平 · 剩余 %2 套").arg(18000 + p.row * 650).arg(12 - p.row));
            cell->imageView()->setImage(swatch(colours[(p.section + p.row) % 4]));
            cell->setAccessoryType(p.row == 1 ? TableViewCell::AccessoryType::Checkmark
                                              : TableViewCell::AccessoryType::DisclosureIndicator);
        };
        TableStage s(rows);
        s.table->setTableFooterView(new View(QRectF(0, 0, 320, 0)));
        RefreshHeader* header = RefreshHeader::attach(s.table, [] {});
        header->setLastUpdatedTimeKey(QStringLiteral("screenshot"));
        // A whole refresh is run and closed first, then a second one is begun and left running, so
        // the picture has the header in its refreshing state.
        header->beginRefreshing();
        header->endRefreshing();
        clock.advance(1);
        header->beginRefreshing();
        clock.advance(1);
        s.table->selectRowAtIndexPath({0, 2}, false, TableView::ScrollPosition::None);
        // While refreshing, the content rests below its usual top by the height of the header,
        // which keeps the header in view.
        EXPECT_EQ(s.table->contentOffset(), QPointF(0, -RefreshHeader::kHeight));
        EXPECT_EQ(header->stateLabel()->text(), "正在刷新...");
        kt::screenshot(&s.window, QStringLiteral("table_plain"));
    }
    // Grouped: value styles, a detail button, an accessory view, titles over and under sections,
    // and a row swiped to show its delete button.
    {
        Rows rows;
        rows.data = {QStringList{"头像", "昵称", "手机号"}, QStringList{"楼盘", "户型", "面积"},
                     QStringList{"消息推送", "清除缓存"}};
        rows.cellStyle = TableViewCell::Style::Value1;
        rows.editable = true;
        rows.headerTitle = [](int s) { return s == 1 ? QStringLiteral("意向房源") : QString(); };
        rows.footerTitle = [](int s) {
            return s == 2 ? QStringLiteral("关闭推送后，您将不会收到优惠活动与楼盘动态的提醒。") : QString();
        };
        // 0.01 and not 0, since a grouped table takes 0 as automatic and would leave 10 points.
        rows.headerHeight = [](int s) { return s == 0 ? 0.01 : TableView::automaticDimension; };
        rows.configure = [](TableViewCell* cell, const IndexPath& p) {
            // Indexed by section and row, so its shape has to match the data above: 3, 3 and 2
            // entries. An empty text leaves the detail blank.
            static const QStringList details[] = {
                {"", "小明", "138****0000"}, {"锦绣华庭", "三室两厅", "128㎡"}, {"", "12.5 MB"}};
            cell->detailTextLabel()->setText(details[p.section][p.row]);
            // The usual accessory comes first; the cases below then replace it or set a view of
            // their own.
            cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
            if (p.section == 0 && p.row == 0) {
                auto* avatar = new ImageView(QRectF(0, 0, 34, 34));
                avatar->setImage(swatch(QColor(80, 160, 230)));
                cell->setAccessoryView(avatar);
            }
            if (p.section == 1 && p.row == 1)
                cell->setAccessoryType(TableViewCell::AccessoryType::DetailDisclosureButton);
            if (p.section == 2 && p.row == 0) {
                auto* on = new Label(QRectF(0, 0, 40, 24));
                on->setText(QStringLiteral("开"));
                on->setTextAlignment(Qt::AlignCenter);
                on->setTextColor(Qt::white);
                on->setBackgroundColor(QColor(76, 217, 100));
                on->setCornerRadius(12);
                cell->setAccessoryView(on);
            }
        };
        TableStage s(rows, TableView::Style::Grouped);
        // Row 2 can be swiped because just the first row of a section is uneditable.
        kt::drag(s.table, s.pointOf({1, 2}) + QPointF(120, 0), s.pointOf({1, 2}) + QPointF(-60, 0));
        EXPECT_EQ(s.table->rowShowingDeleteConfirmation(), (IndexPath{1, 2}));
        EXPECT_DOUBLE_EQ(s.table->rectForHeaderInSection(0).height(), 0.01);
        kt::screenshot(&s.window, QStringLiteral("table_grouped"));
    }
}

// Feeds the table heights, counts and cells that make no sense, reloads it from within its own
// requests, and finally deletes it from a delegate callback.
TEST(TableView, OddAnswersFromItsDataSourceDoNotBreakIt)
{
    class Odd : public Rows {
    public:
        int rowsAnswer = 5;
        bool nullCells = false;
        bool reloadInside = false;
        int reloadsAsked = 0;
        int numberOfRowsInSection(TableView&, int) override { return rowsAnswer; }
        TableViewCell* cellForRowAtIndexPath(TableView& table, const IndexPath& path) override
        {
            // The first three requests each ask for a reload, then it stops, or the table would
            // reload without end. The counter goes on rising after that, so a value above 3 shows
            // that a request came which asked for nothing. It does not count while reloadInside is
            // false.
            if (reloadInside && reloadsAsked++ < 3)
                table.reloadData();  // taken up after the layout under way
            if (nullCells)
                return nullptr;
            auto* cell = new TableViewCell();
            cell->textLabel()->setText(QString::number(path.row));
            return cell;
        }
    } odd;
    // One empty section: the number of sections still comes from the data, while the number of
    // rows comes from rowsAnswer.
    odd.data = {QStringList()};
    odd.rowHeight = [](const IndexPath& p) {
        const double answers[] = {std::nan(""), -5, std::numeric_limits<double>::infinity(), 1e300, 20};
        return answers[p.row % 5];
    };
    std::vector<QString> lines;
    const int sink = addLogSink([&](const QString& line) { lines.push_back(line); });
    TableStage s(odd);
    // NaN and negative heights count as automatic, infinite as nothing, huge ones are capped.
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 0}).height(), 44);
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 1}).height(), 44);
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 2}).height(), 0);
    EXPECT_EQ(s.table->rectForRowAtIndexPath({0, 3}).height(), 1e6);

    odd.rowsAnswer = -3;
    // A negative count is taken as an empty section.
    s.table->reloadData();
    EXPECT_EQ(s.table->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(s.table->visibleCells().empty());

    odd.rowsAnswer = 4;
    odd.nullCells = true;
    s.table->reloadData();
    // The four heights are 44, 44, 0 and 1e6: the row without height counts as visible too, and
    // the huge one starts at 88, inside the frame.
    EXPECT_EQ(s.table->visibleCells().size(), 4u);  // empty stand-ins, each logged
    // The list was not cleared since the table was built, so the odd heights and the negative
    // count were put right without a log line.
    EXPECT_EQ(lines.size(), 4u);

    odd.nullCells = false;
    odd.reloadInside = true;
    s.table->reloadData();
    // Reloads asked for during a layout are taken up later, so the event loop has to run before
    // the result can be judged.
    ASSERT_TRUE(kt::pumpUntil([&] { return odd.reloadsAsked > 3; }));
    ASSERT_TRUE(kt::settle());
    EXPECT_EQ(s.table->visibleCells().size(), 4u);
    removeLogSink(sink);

    // A screen that goes away when a row is chosen takes its table with it.
    Rows rows = Rows::counted({3});
    TableStage closing(rows);
    TableView* table = closing.table;
    class Closing : public Rows {
    public:
        TableView* table = nullptr;
        // Deletes the table while it is still handling the tap, so the table must not touch its
        // own members once this call returns.
        void didSelectRowAtIndexPath(TableView&, const IndexPath&) override { delete table; }
    } closer;
    closer.data = rows.data;
    closer.table = table;
    table->setDataSource(&closer);
    table->setDelegate(&closer);
    // Gives row 1 a cell from the new data source before the tap looks for it.
    table->layoutIfNeeded();
    // A QPointer turns null when its object is destroyed, so the test can ask after the table
    // without touching freed memory.
    QPointer<TableView> watch(table);
    kt::tap(table->cellForRowAtIndexPath({0, 1}));
    EXPECT_TRUE(watch.isNull());
}

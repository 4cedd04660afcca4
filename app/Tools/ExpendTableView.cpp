/*
 * Shows captions with their values in a fixed list inside a clear view and reports a tap on a row
 * to a weakly held delegate. The caller fills nameAry and dataAry and then calls reload, since
 * changing the lists alone updates neither the rows nor the height.
 */
#include "Tools/ExpendTableView.h"

#include "AppShell/Style/AppStyle.h"
#include "kit/ui/Label.h"
#include "Tools/ToolsStyle.h"

const QString ExpendTableView::kTapText = QStringLiteral("点击");

namespace {
const QString kExpendCell = QStringLiteral("Cell");
constexpr int kExpendCaptionTag = 1;
constexpr int kExpendValueTag = 2;
}  // namespace

ExpendTableView::ExpendTableView(const QRectF& frame) : kit::View(frame)
{
    setBackgroundColor(AppStyle::Colour::clear);
    auto* table = new kit::TableView(QRectF(10, 10, 300, listHeight(0)), kit::TableView::Style::Grouped);
    table->setBackgroundColor(AppStyle::Colour::clear);
    // With scrolling off, rows below the frame could not be reached, so reload has to size the
    // list to its rows.
    table->setScrollEnabled(false);
    table->setDataSource(this);
    table->setDelegate(this);
    addSubview(table);
    expendTab = table;
}

void ExpendTableView::reload()
{
    if (!expendTab)
        return;
    QRectF frame = expendTab->frame();
    // Three names give 3 * 38 + 30 = 144; an empty list keeps the 30.
    frame.setHeight(listHeight(static_cast<int>(nameAry.size())));
    expendTab->setFrame(frame);
    expendTab->reloadData();
}

int ExpendTableView::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(nameAry.size());
}

kit::TableViewCell* ExpendTableView::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(kExpendCell);
    if (!cell) {
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, kExpendCell);
        cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
        // The labels are added once, when the cell is made; the tags are how a reused cell finds
        // them again below.
        AppStyle::label(cell->contentView(), QRectF(10, 9, 100, 20), ToolsStyle::monthCaption())
            ->setTag(kExpendCaptionTag);
        AppStyle::label(cell->contentView(), QRectF(140, 10, 120, 18), ToolsStyle::monthValue())
            ->setTag(kExpendValueTag);
    }
    const int row = indexPath.row;
    if (auto* caption = qobject_cast<kit::Label*>(cell->contentView()->viewWithTag(kExpendCaptionTag)))
        caption->setText(nameAry.value(row));
    // nameAry alone sets the number of rows; where dataAry is shorter, value() gives an empty
    // string and the value stays blank.
    if (auto* value = qobject_cast<kit::Label*>(cell->contentView()->viewWithTag(kExpendValueTag)))
        value->setText(dataAry.value(row));
    return cell;
}

double ExpendTableView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return kRowHeight;
}

void ExpendTableView::didSelectRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    if (auto delegate = expendDelegate.lock())
        delegate->clooseTab(kTapText);
}

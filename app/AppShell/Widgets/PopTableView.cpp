/*
 * Shows a titled box over a dimmed background, with a list of strings and two buttons. Tapping a
 * row just records its index and reloads the table, which redraws the marker; the string reaches
 * the delegate when the confirm button is tapped. Both buttons dismiss by hiding the view, so its
 * data and selection remain for the next showing. The table takes its rows from this object, which
 * acts as both data source and delegate.
 */
#include "PopTableView.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/WidgetsStyle.h"
#include "LIXCustomizeLabel.h"
#include "kit/ui/Tap.h"
#include "kit/foundation/Log.h"
#include "kit/ui/Button.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"

const QString PopTableView::kCellIdentifier = QStringLiteral("cell");
const QString PopTableView::kMarkerImage = QStringLiteral("TESTshuxian.jpeg");

namespace {

const QColor kLineColor = AppStyle::Colour::paleLine();

// The new view has no parent yet; the caller hands it over with addSubview().
LIXCustomizeLabel* line(const QRectF& frame)
{
    auto* view = new LIXCustomizeLabel(frame);
    view->setBackgroundColor(kLineColor);
    return view;
}

kit::Button* boxButton(const QRectF& frame, const QString& title)
{
    auto* button = new kit::Button(frame, kit::Button::Type::Custom);
    button->setTitle(title);
    button->setTitleColor(AppStyle::Colour::black);
    button->setTitleColor(AppStyle::Colour::pressedTitle, kit::Control::Highlighted);
    return button;
}

}  // namespace

// Does not call build(), so no box, title or table is created here.
PopTableView::PopTableView(const QRectF& frame) : kit::View(frame) {}

PopTableView::PopTableView(const QRectF& frame, const QStringList& tableData, const QString& tableTitle)
    : kit::View(frame), tableData_(tableData)
{
    build(tableTitle);
}

// Stacks the box from top to bottom: title 0 to 44, line at 44, table 45 to 255, line at 255,
// buttons from 256 to 300. These numbers depend on one another, so changing one height means
// moving everything below it.
void PopTableView::build(const QString& tableTitle)
{
    // Dims whatever lies beneath.
    setBackgroundColor(AppStyle::Colour::popupVeil());

    box_ = new kit::View(QRectF(0, 0, kBoxWidth, kBoxHeight));
    box_->setBackgroundColor(AppStyle::Colour::white);
    box_->setCornerRadius(7);
    box_->setCenter(center());
    addSubview(box_);

    titleLabel_ = new LIXCustomizeLabel(QRectF(0, 0, kBoxWidth, 44), tableTitle, WidgetsStyle::popListTitle().font);
    titleLabel_->setTextAlignment(Qt::AlignHCenter);
    box_->addSubview(titleLabel_);
    box_->addSubview(line(QRectF(0, 44, kBoxWidth, 1)));
    box_->addSubview(line(QRectF(0, 255, kBoxWidth, 1)));

    cancelButton_ = boxButton(QRectF(0, 256, kBoxWidth / 2, 44), QStringLiteral("取消"));
    kit::onTap(cancelButton_, this, &PopTableView::fsalAction);
    box_->addSubview(cancelButton_);
    box_->addSubview(line(QRectF(kBoxWidth / 2, 256, 1, 44)));
    sureButton_ = boxButton(QRectF(kBoxWidth / 2, 256, kBoxWidth / 2, 44), QStringLiteral("确定"));
    kit::onTap(sureButton_, this, &PopTableView::sureAction);
    box_->addSubview(sureButton_);

    popTable_ = new kit::TableView(QRectF(0, 45, kBoxWidth, 210), kit::TableView::Style::Plain);
    popTable_->setDataSource(this);
    popTable_->setDelegate(this);
    box_->addSubview(popTable_);
}

void PopTableView::fsalAction(kit::Button*)
{
    // The choice made so far is kept, and the delegate is not told.
    setHidden(true);
}

void PopTableView::sureAction(kit::Button*)
{
    // With no choices there is nothing to confirm.
    if (selectIndex_ < 0 || selectIndex_ >= tableData_.size())
        return;
    // The popup closes once a live delegate has received the string; if there is none, it stays
    // open and the log line is still written.
    if (auto d = delegate_.lock()) {
        d->selectDataString(tableData_.at(selectIndex_));
        setHidden(true);
    }
    kit::log(QStringLiteral("成功选中"));
}

int PopTableView::numberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(tableData_.size());
}

kit::TableViewCell* PopTableView::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    kit::TableViewCell* cell = tableView.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell)
        cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, kCellIdentifier);
    // A reused row may still carry the marker of the row it showed before.
    for (kit::View* subview : cell->contentView()->subviews()) {
        // The cell's own label and picture are kept, since they are used again below; anything
        // else in the content view was added here.
        if (subview != cell->textLabel() && subview != cell->imageView()) {
            subview->removeFromSuperview();
            subview->deleteLater();
        }
    }
    // A row beyond the data gets an empty text instead of an out-of-range read.
    cell->textLabel()->setText(indexPath.row < tableData_.size() ? tableData_.at(indexPath.row) : QString());
    // Both branches set the text colour, because a reused cell keeps the one it had: a red row
    // scrolled away could return red for another string.
    if (indexPath.row == selectIndex_) {
        // As tall as the row height returned below, so the marker spans the row's whole left edge.
        auto* marker = new kit::ImageView(QRectF(0, 0, 4, 44));
        marker->setImage(kit::Image::named(kMarkerImage));
        cell->contentView()->addSubview(marker);
        cell->textLabel()->setTextColor(AppStyle::Colour::red);
    } else {
        cell->textLabel()->setTextColor(AppStyle::Colour::black);
    }
    return cell;
}

double PopTableView::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath&)
{
    return 44;
}

void PopTableView::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    // Clears the table's own highlight, as the marker and red text show the choice instead.
    tableView.deselectRowAtIndexPath(indexPath, true);
    selectIndex_ = indexPath.row;
    // Rebuilds the visible rows, so moving from row 2 to row 4 removes the marker from 2 as well
    // as adding it to 4.
    tableView.reloadData();
}

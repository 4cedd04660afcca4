/*
 * Draws the red-packet messages of a feed: a block of activities with a table of its own, two
 * kinds of notice, and a cell for an empty feed. dequeueRedPacketMessageCell picks a cell by the
 * message's type and hands it the message through setModel; layoutSubviews places the parts later.
 * Row heights come from RedPacketFeedModel, apart from the frames set here, so a changed gap or
 * size must be changed in both or the content no longer fits its row. Taps on a block leave as
 * router events carrying the model, while a notice pushes its screen itself.
 */
#include "Wallet/RedPacket/RedPacketFeedCells.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Shell/Screens.h"
#include "AppShell/Widgets/MessageHead.h"
#include "Wallet/RedPacket/MyRedPacketVC.h"
#include "Wallet/RedPacket/RedPacketFeedModel.h"
#include "Wallet/RedPacket/RedPacketMessageListVC.h"
#include "Wallet/RedPacket/RedPacketRecords.h"
#include "kit/ui/NavigationController.h"
#include "kit/ui/TextMeasurer.h"
#include "kit/ui/Tap.h"

#include <algorithm>

using kit::Value;
namespace Feed = RedPacketFeedModel;
namespace R = RedPacketRecords;

namespace {

// The model travels whole under one key, so a receiver reads a message and a single activity in
// the same way.
Value feedUserInfo(const Value& model)
{
    return Value::dictionary({{QVRouterEvent::kMODELKEY, model}});
}

QString feedText(const Value& value)
{
    return CellText::changeString(value);
}

// Lays out an activity row: its wrapped title, the line under it and the button on the right,
// centred; answers the title's height.
double layoutActivityRow(kit::TableViewCell* row, kit::Label* title, kit::Label* second, kit::Button* button)
{
    // The title gets at least one line's height, so the line below keeps its place even under an
    // empty title. The height is worked out and answered even when a part is null, because the
    // house row puts its price below the same title.
    const double height =
        std::max(Feed::wrappedHeight(title ? title->text() : QString(), Feed::titleFont(), Feed::activityTitleWidth()),
                 kit::TextMeasurer::lineHeight(Feed::titleFont()));
    if (title)
        title->setFrame(QRectF(Feed::kPadding, Feed::kPadding, Feed::activityTitleWidth(), height));
    if (second)
        second->setFrame(
            QRectF(Feed::kPadding, Feed::kPadding + height + 6, Feed::activityTitleWidth(), Feed::kLineHeight));
    // The button is 30 high: in a row of 90 it starts at (90 - 30) / 2 = 30.
    if (button)
        button->setFrame(QRectF(row->bounds().width() - Feed::kPadding - Feed::kActivityButtonWidth,
                                (row->bounds().height() - 30) / 2, Feed::kActivityButtonWidth, 30));
    return height;
}

}  // namespace

QVBaseTableViewCell* dequeueRedPacketMessageCell(kit::TableView& tableView, const Value& message)
{
    // The kind is also the reuse identifier each cell class passes to its base, so a cell taken
    // from the pool under it has the class that fits the message. The cast is unchecked and relies
    // on that.
    const QString kind = Feed::cellClassForType(message[R::kType].intValue());
    auto* cell = static_cast<QVBaseTableViewCell*>(tableView.dequeueReusableCellWithIdentifier(kind));
    if (!cell) {
        // A kind other than the first two gets a RedPacketTypeTwoCell.
        if (kind == HKRedPacketCell::kIdentifier)
            cell = HKRedPacketCell::loadFromNib();
        else if (kind == RedPacketTypeOneCell::kIdentifier)
            cell = RedPacketTypeOneCell::loadFromNib();
        else
            cell = RedPacketTypeTwoCell::loadFromNib();
    }
    cell->setModel(message);
    return cell;
}

// Walks up the responders from the cell to the first view controller, so a cell needs no pointer
// to its screen. A null cell, or a screen outside a navigation controller, opens nothing.
void openFromNotice(kit::View* cell)
{
    kit::ViewController* screen = nullptr;
    for (kit::Responder* r = cell ? cell->nextResponder() : nullptr; r && !screen; r = r->nextResponder())
        screen = dynamic_cast<kit::ViewController*>(r);
    kit::NavigationController* navigation = screen ? screen->navigationController() : nullptr;
    if (!navigation)
        return;
    if (Screens::opener().isKeeperTab(screen)) {
        auto list = std::make_shared<RedPacketMessageListVC>();
        list->hidesBottomBarWhenPushed = true;
        navigation->pushViewController(list, true);
    } else {
        navigation->pushViewController(std::make_shared<MyRedPacketVC>(), true);
    }
}

// The activity block.

HKRedPacketCell* HKRedPacketCell::loadFromNib()
{
    // The parts are built first, because the lines below work on them. The cell is data source and
    // delegate of its own inner table, whose scrolling is off: layoutSubviews makes it as high as
    // its rows, so there is nothing to scroll inside the block.
    auto* cell = new HKRedPacketCell();
    buildHKRedPacketCell(cell);
    cell->awakeFromNib();
    if (cell->myTableView) {
        cell->myTableView->setDataSource(cell);
        cell->myTableView->setDelegate(cell);
        cell->myTableView->setScrollEnabled(false);
        cell->myTableView->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    }
    kit::onTap(cell->moreBtn, cell, &HKRedPacketCell::moreBtnTouched);
    return cell;
}

HKRedPacketCell::HKRedPacketCell() : QVBaseTableViewCell(kIdentifier) {}

void HKRedPacketCell::setModel(const Value& model)
{
    // The model is stored before reloadData, since the row count is read from model() while the
    // rows come from dataSource_; both must belong to the same message by then.
    QVBaseTableViewCell::setModel(model);
    MessageHead::showTime(timeLabel, model[R::kDatetime], Feed::rowWidth());
    dataSource_ = Feed::activities(model);
    Feed::fillAttentionIds(model);
    setMoreBtnHidden(Feed::isExpanded(model));
    setTimeLabelHidden(Feed::hidesTime(model));
    if (myTableView)
        myTableView->reloadData();
    setNeedsLayout();
}

double HKRedPacketCell::getCellHeightWithModel(const Value& model)
{
    // Asking the height gives the activities their attention id, as drawing does.
    Feed::fillAttentionIds(model);
    return Feed::blockHeight(model);
}

// A hidden button and an expanded block are one state: expended_ follows the button, and
// layoutSubviews reads it to leave out the button's height.
void HKRedPacketCell::setMoreBtnHidden(bool hidden)
{
    if (moreBtn)
        moreBtn->setHidden(hidden);
    expended_ = hidden;
}

// An empty time text hides the label whatever the model says, so setModel has to fill in the time
// before it calls this.
void HKRedPacketCell::setTimeLabelHidden(bool hidden)
{
    if (timeLabel)
        timeLabel->setHidden(hidden || timeLabel->text().isEmpty());
}

void HKRedPacketCell::moreBtnTouched(kit::Button*)
{
    // The button shows only while the block is collapsed, so this expands it, for good.
    const Value message = model();
    // The expansion is recorded in the message, not just in the cell, so it lasts when the cell is
    // reused for another one. The event goes out last, so a receiver that asks for the height
    // finds the block already expanded.
    Feed::expand(message);
    setModel(message);
    routerEventWithName(QVRouterEvent::MorePacket_RP, feedUserInfo(message));
}

// A collapsed block may show fewer rows than dataSource_ holds. The count must not exceed the
// number of activities, as the row methods and layoutSubviews index dataSource_ with it.
int HKRedPacketCell::numberOfRowsInSection(kit::TableView&, int)
{
    return Feed::shownActivityCount(model());
}

kit::TableViewCell* HKRedPacketCell::cellForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    const Value activity = dataSource_.at(indexPath.row);
    // The type decides both the row class and the identifier it is pooled under, which is what
    // makes the static_cast below fit.
    switch (activity[R::kType].intValue()) {
    case R::House: {
        auto* row = static_cast<RedPacketChildOneCell*>(
            tableView.dequeueReusableCellWithIdentifier(RedPacketChildOneCell::kIdentifier));
        if (!row)
            row = RedPacketChildOneCell::loadFromNib();
        row->setModel(activity);
        return row;
    }
    case R::Cash: {
        auto* row = static_cast<RedPacketChildTwoCell*>(
            tableView.dequeueReusableCellWithIdentifier(RedPacketChildTwoCell::kIdentifier));
        if (!row)
            row = RedPacketChildTwoCell::loadFromNib();
        row->setModel(activity);
        return row;
    }
    default:
        // An activity of a kind this app does not know takes no height and shows nothing.
        return new kit::TableViewCell(kit::TableViewCell::Style::Default, QStringLiteral("RedPacketUnknownActivity"));
    }
}

double HKRedPacketCell::heightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return RedPacketChildCell::getCellHeightWithModel(dataSource_.at(indexPath.row));
}

void HKRedPacketCell::didSelectRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath)
{
    tableView.deselectRowAtIndexPath(indexPath, true);
    const Value activity = dataSource_.at(indexPath.row);
    // An empty event name means that a tap on this activity leads nowhere; the row is deselected
    // either way.
    const QString event = Feed::eventForActivity(activity);
    if (!event.isEmpty())
        routerEventWithName(event, feedUserInfo(activity));
}

void HKRedPacketCell::layoutSubviews()
{
    QVBaseTableViewCell::layoutSubviews();
    const double width = bounds().width();
    const Value message = model();
    // The rows are summed with activityHeight, the same source heightForRowAtIndexPath reaches
    // through RedPacketChildCell, so the table ends exactly at its last row. Say two rows are 80
    // and 100, the head 40 and the button 44: the table is 180 high and the card 264, or 220 once
    // expanded.
    double rows = 0;
    for (int i = 0; i < Feed::shownActivityCount(message); ++i)
        rows += Feed::activityHeight(dataSource_.at(i));
    const double more = expended_ ? 0 : Feed::kMoreButtonHeight;
    if (card)
        card->setFrame(QRectF(Feed::kCardInset, Feed::cardTop(message), width - 2 * Feed::kCardInset,
                              Feed::kBlockHeadHeight + rows + more));
    // The table and the button are placed relative to the card, hence the left edge of 0 and the
    // width less both insets: 300 for a cell of 320 with insets of 10.
    const double inner = width - 2 * Feed::kCardInset;
    if (myTableView)
        myTableView->setFrame(QRectF(0, Feed::kBlockHeadHeight, inner, rows));
    if (moreBtn)
        moreBtn->setFrame(QRectF(0, Feed::kBlockHeadHeight + rows, inner, more));
}

// The notices.

RedPacketNoticeCell::RedPacketNoticeCell(const QString& identifier) : QVBaseTableViewCell(identifier) {}

// Needs bgBtn in place, so the loadFromNib methods of both notices build their layout before they
// call this.
void RedPacketNoticeCell::awakeFromNib()
{
    QVBaseTableViewCell::awakeFromNib();
    kit::onTap(bgBtn, this, &RedPacketNoticeCell::bgBtnTouched);
}

void RedPacketNoticeCell::bgBtnTouched(kit::Button*)
{
    openFromNotice(this);
}

// The part both notices share; the caption is the subclass's choice. It ends by asking for layout
// because layoutNotice measures the text the label holds, not the model.
void RedPacketNoticeCell::showNotice(const Value& model, const QString& caption)
{
    // The base is named on purpose: a plain setModel would reach the subclass's override, which
    // calls showNotice again without end.
    QVBaseTableViewCell::setModel(model);
    MessageHead::showTime(timeLabel, model[R::kDatetime], Feed::rowWidth());
    if (descriptionLabel)
        descriptionLabel->setText(caption);
    if (contentLabel)
        contentLabel->setText(feedText(model[R::kDesc]));
    setNeedsLayout();
}

// Places the parts from the top down and answers where a body of the given height begins. Say the
// padding is 10, the caption 20 and the content 40: the content starts at 38 and a body at 38 + 40
// + 10 = 88. Without a body the gap of 10 falls away and the answer is 78.
double RedPacketNoticeCell::layoutNotice(double bodyHeight)
{
    const double width = bounds().width();
    const double cardW = width - 2 * Feed::kCardInset;
    const double content =
        Feed::wrappedHeight(contentLabel ? contentLabel->text() : QString(), Feed::contentFont(), Feed::contentWidth());
    const double contentTop = Feed::kPadding + Feed::kCaptionHeight + 8;
    const double bodyTop = contentTop + content + (bodyHeight > 0 ? 10 : 0);
    const double cardH = bodyTop + bodyHeight + Feed::kPadding + Feed::kDetailsBarHeight;
    // The card's top is fixed, unlike the activity block's, which asks cardTop(message): a notice
    // keeps the room for the time even when no time is shown.
    if (card)
        card->setFrame(QRectF(Feed::kCardInset, Feed::kCardTopWithTime, cardW, cardH));
    if (descriptionLabel)
        descriptionLabel->setFrame(QRectF(Feed::kCardInset, Feed::kPadding, cardW - 20, Feed::kCaptionHeight));
    if (contentLabel)
        contentLabel->setFrame(QRectF(Feed::kCardInset, contentTop, Feed::contentWidth(), content));
    if (bgBtn)
        bgBtn->setFrame(QRectF(0, 0, cardW, cardH));
    return bodyTop;
}

RedPacketTypeOneCell* RedPacketTypeOneCell::loadFromNib()
{
    auto* cell = new RedPacketTypeOneCell();
    buildRedPacketTypeOneCell(cell);
    cell->awakeFromNib();
    return cell;
}

RedPacketTypeOneCell::RedPacketTypeOneCell() : RedPacketNoticeCell(kIdentifier) {}

void RedPacketTypeOneCell::setModel(const Value& model)
{
    showNotice(model, R::noticeCaption(R::UsageNotice));
}

double RedPacketTypeOneCell::getCellHeightWithModel(const Value& model)
{
    return Feed::usageNoticeHeight(model);
}

void RedPacketTypeOneCell::layoutSubviews()
{
    RedPacketNoticeCell::layoutSubviews();
    // A body height of 0 also drops the gap above the body.
    layoutNotice(0);
}

RedPacketTypeTwoCell* RedPacketTypeTwoCell::loadFromNib()
{
    auto* cell = new RedPacketTypeTwoCell();
    buildRedPacketTypeTwoCell(cell);
    cell->awakeFromNib();
    return cell;
}

RedPacketTypeTwoCell::RedPacketTypeTwoCell() : RedPacketNoticeCell(kIdentifier) {}

// Fills its own labels first and leaves the layout request to showNotice at the end. The caption
// follows the message's type, since this cell also serves as the fallback for kinds that have no
// cell of their own.
void RedPacketTypeTwoCell::setModel(const Value& model)
{
    if (titleLabel)
        titleLabel->setText(feedText(model[R::kActivetitle]));
    if (houseNameLabel)
        houseNameLabel->setText(feedText(model[R::kHousename]));
    if (priceLabel)
        priceLabel->setText(R::priceText(model[R::kPrice]));
    showNotice(model, R::noticeCaption(model[R::kType].intValue()));
}

double RedPacketTypeTwoCell::getCellHeightWithModel(const Value& model)
{
    return Feed::noticeHeight(model);
}

void RedPacketTypeTwoCell::layoutSubviews()
{
    RedPacketNoticeCell::layoutSubviews();
    const double title = std::max(
        Feed::wrappedHeight(titleLabel ? titleLabel->text() : QString(), Feed::titleFont(), Feed::noticeTitleWidth()),
        kit::TextMeasurer::lineHeight(Feed::titleFont()));
    const double boxH = title + 6 + Feed::kLineHeight + 4 + Feed::kPriceHeight;
    const double boxTop = layoutNotice(boxH);
    if (activityBox)
        activityBox->setFrame(
            QRectF(Feed::kCardInset, boxTop - 4, bounds().width() - 2 * Feed::kCardInset - 20, boxH + 8));
    if (titleLabel)
        titleLabel->setFrame(QRectF(10, 4, Feed::noticeTitleWidth(), title));
    if (houseNameLabel)
        houseNameLabel->setFrame(QRectF(10, 4 + title + 6, Feed::noticeTitleWidth(), Feed::kLineHeight));
    if (priceLabel)
        priceLabel->setFrame(
            QRectF(10, 4 + title + 6 + Feed::kLineHeight + 4, Feed::noticeTitleWidth(), Feed::kPriceHeight));
}

// Nothing to show.

RedPacketNoActivityCell* RedPacketNoActivityCell::loadFromNib()
{
    auto* cell = new RedPacketNoActivityCell();
    buildRedPacketNoActivityCell(cell);
    cell->awakeFromNib();
    return cell;
}

RedPacketNoActivityCell::RedPacketNoActivityCell() : QVBaseTableViewCell(kIdentifier) {}

double RedPacketNoActivityCell::getCellHeightWithModel(const Value&)
{
    return Feed::noActivityHeight();
}

// A red packet inside a block.

RedPacketChildCell::RedPacketChildCell(const QString& identifier) : kit::TableViewCell(Style::Default, identifier) {}

// Called by the loadFromNib of both row classes, after the layout has built the button.
void RedPacketChildCell::bindButton()
{
    kit::onTap(operationBtn, this, &RedPacketChildCell::operationBtnTouched);
}

void RedPacketChildCell::showModel(const Value& model, bool buttonOn)
{
    model_ = model;
    if (titleLabel)
        titleLabel->setText(feedText(model[R::kActivetitle]));
    // The enabled state has to be set before updateButtonLook, which picks the colour from it.
    if (operationBtn)
        operationBtn->setEnabled(buttonOn);
    updateButtonLook();
    setNeedsLayout();
}

double RedPacketChildCell::getCellHeightWithModel(const Value& model)
{
    return Feed::activityHeight(model);
}

// The subclass names the event through buttonEvent. The model sent is the one last shown, so a
// reused row reports the activity it shows now and not an earlier one.
void RedPacketChildCell::operationBtnTouched(kit::Button*)
{
    routerEventWithName(buttonEvent(), feedUserInfo(model_));
}

// The colour is put back after the base class has applied its own state; in the reverse order the
// base's change would stand. setHighlighted keeps the same order.
void RedPacketChildCell::setSelected(bool selected, bool animated)
{
    kit::TableViewCell::setSelected(selected, animated);
    updateButtonLook();
}

void RedPacketChildCell::setHighlighted(bool highlighted, bool animated)
{
    kit::TableViewCell::setHighlighted(highlighted, animated);
    updateButtonLook();
}

void RedPacketChildCell::updateButtonLook()
{
    // The row's own highlight would wash the button out.
    if (operationBtn)
        operationBtn->setBackgroundColor(operationBtn->isEnabled() ? AppStyle::Colour::redPacket
                                                                   : AppStyle::Colour::redPacketOff);
}

// A house red packet.

RedPacketChildOneCell* RedPacketChildOneCell::loadFromNib()
{
    auto* cell = new RedPacketChildOneCell();
    buildRedPacketChildOneCell(cell);
    cell->bindButton();
    return cell;
}

RedPacketChildOneCell::RedPacketChildOneCell() : RedPacketChildCell(kIdentifier) {}

void RedPacketChildOneCell::setModel(const Value& model)
{
    if (houseNameLabel)
        houseNameLabel->setText(feedText(model[R::kHousename]));
    if (priceLabel)
        priceLabel->setText(R::priceText(model[R::kPrice]));
    // A true status means the packet has been applied for: the title changes and the button goes
    // off. Both titles are written out because a reused row may still carry the other one.
    const bool applied = R::isTrue(model[R::kStatus]);
    if (operationBtn)
        operationBtn->setTitle(applied ? QStringLiteral("已申请") : QStringLiteral("申请"));
    showModel(model, !applied);
}

QString RedPacketChildOneCell::buttonEvent() const
{
    return QVRouterEvent::ApplyBtnTouched_RP;
}

void RedPacketChildOneCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const double title = layoutActivityRow(this, titleLabel, houseNameLabel, operationBtn);
    if (priceLabel)
        priceLabel->setFrame(QRectF(Feed::kPadding, Feed::kPadding + title + 6 + Feed::kLineHeight + 4,
                                    Feed::activityTitleWidth(), Feed::kPriceHeight));
}

// A cash red packet.

RedPacketChildTwoCell* RedPacketChildTwoCell::loadFromNib()
{
    auto* cell = new RedPacketChildTwoCell();
    buildRedPacketChildTwoCell(cell);
    cell->bindButton();
    return cell;
}

RedPacketChildTwoCell::RedPacketChildTwoCell() : RedPacketChildCell(kIdentifier) {}

// The status only switches the button on or off; unlike the house row, the title is not touched
// here.
void RedPacketChildTwoCell::setModel(const Value& model)
{
    showModel(model, !R::isTrue(model[R::kStatus]));
}

QString RedPacketChildTwoCell::buttonEvent() const
{
    return QVRouterEvent::GrabBtnTouched_RP;
}

void RedPacketChildTwoCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    // The title height it answers is not needed, as this row places nothing below the note.
    layoutActivityRow(this, titleLabel, noteLabel, operationBtn);
}

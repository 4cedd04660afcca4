/*
 * Rows of a question-and-answer thread: a sent bubble on the right, a received one on the left.
 * One builder makes the views for both, choosing the side from the arrow the subclass passes up.
 * Filling a row then sizes the bubble to its text and places it beside the picture, so a row has
 * to come from its loadFromNib before it is given a message.
 */
#include "Assistant/Cells/BuyAssistantBubbleCells.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/QVNotifications.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Cells/AssistantMessageModel.h"
#include "AppShell/Widgets/MessageHead.h"

namespace {
constexpr double kBubbleTop = 40;
constexpr double kHead = 40;
// The picture's 10 margin and 40 width, plus a gap of 5.
constexpr double kBeside = 55;  // from the row's edge to the bubble

double bubbleWidth()
{
    return AppStyle::Page::width() - 108;
}
}  // namespace

const QString BuyAssistantSendCell::kReuseIdentifier = QStringLiteral("BuyAssistantSendCell");
const QString BuyAssistantReceiveCell::kReuseIdentifier = QStringLiteral("BuyAssistantReceiveCell");

BuyAssistantBubbleCell::BuyAssistantBubbleCell(qint64 arrow, const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier), arrow_(arrow)
{
    setSelectionStyle(SelectionStyle::None);
}

double BuyAssistantBubbleCell::getCellHeightWithModel(const kit::Value& message)
{
    return AssistantMessageModel::threadBubbleHeight(message, AppStyle::Page::width());
}

void BuyAssistantBubbleCell::setModel(const kit::Value& message)
{
    model_ = message;
    // The text goes in before the size is asked for, because the bubble measures itself when its
    // text changes.
    bubbleV->setContentStr(AssistantMessageModel::questionOrAnswer(message));
    const QSizeF size = bubbleV->intrinsicContentSize();
    const double width = frame().width();
    // A sent bubble is placed from its right edge: in a row 375 wide, a bubble of 200 starts at
    // 120 and ends at 320, 5 short of the picture at 325.
    const double x = arrow_ == BABubbleV::Right ? width - kBeside - size.width() : kBeside;
    bubbleV->setFrame(QRectF(x, kBubbleTop, size.width(), size.height()));
    MessageHead::showTime(timeLabel, message["datetime"], width);
    MessageHead::showAvatar(headImgV, message["avatar"]);
}

void BuyAssistantBubbleCell::headImgTouched()
{
    if (arrow_ == BABubbleV::Left && model_["name"].toString() != QStringLiteral("趣小梵"))
        routerEventWithName(QVRouterEvent::PushToMyHuntAdviser, kit::Value());
}

BuyAssistantSendCell* BuyAssistantSendCell::loadFromNib()
{
    auto* cell = new BuyAssistantSendCell();
    buildBuyAssistantBubbleCell(cell);
    return cell;
}

BuyAssistantSendCell::BuyAssistantSendCell() : BuyAssistantBubbleCell(BABubbleV::Right, kReuseIdentifier) {}

BuyAssistantReceiveCell* BuyAssistantReceiveCell::loadFromNib()
{
    auto* cell = new BuyAssistantReceiveCell();
    buildBuyAssistantBubbleCell(cell);
    // Only the received row gets a tap handler on its picture.
    MessageHead::onPictureTap(cell->headImgV, cell, [cell] { cell->headImgTouched(); });
    return cell;
}

BuyAssistantReceiveCell::BuyAssistantReceiveCell() : BuyAssistantBubbleCell(BABubbleV::Left, kReuseIdentifier) {}

void buildBuyAssistantBubbleCell(BuyAssistantBubbleCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, 100));
    cell->setBackgroundColor(AppStyle::Colour::page);
    cell->layoutIfNeeded();
    kit::View* c = cell->contentView();
    cell->timeLabel = MessageHead::makeTimePill(c, 10);
    const bool sent = cell->arrow() == BABubbleV::Right;
    cell->headImgV = MessageHead::makeHeadPicture(c, QRectF(sent ? width - 10 - kHead : 10, kBubbleTop, kHead, kHead));
    // Keeps the picture at the right edge when the row's width changes, in step with setModel,
    // which places the bubble from the row's current width.
    if (sent)
        cell->headImgV->setAutoresizingMask(kit::View::FlexibleLeftMargin);
    auto* bubble = new BABubbleV();
    bubble->setArrowPostionType(cell->arrow());
    bubble->setPreferredMaxLayoutWidth(bubbleWidth());
    c->addSubview(bubble);
    cell->bubbleV = bubble;
}

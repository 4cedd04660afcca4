/*
 * Turns a message's integer `type` into a filled table cell and a row height. The cell function
 * and the height function of each message kind choose separately, so a type added to one needs its
 * match in the other. Cells come from `dequeue`, which runs `drawForScrolling` only on a newly
 * made cell; the model is set on every use. A type without a case ends in `emptyCell`.
 */
#include "Assistant/Cells/MessageCells.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Cells/AssistantMessageCells.h"
#include "Assistant/Cells/AssistantMessageModel.h"
#include "Assistant/Cells/BuyAssistantBubbleCells.h"
#include "Assistant/Cells/FocusBuildingCell.h"
#include "Assistant/Cells/HuntDelegationCells.h"
#include "Assistant/Cells/HuntDelegationModel.h"
#include "Assistant/Delegation/HouseDelegateDefaultMsgCell.h"
#include "kit/ui/Control.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/ScrollView.h"

namespace MessageCells {

namespace {
// Both settings are made on every call, because a cell from the pool still carries those of the
// row it showed before.
template <class Cell>
kit::TableViewCell* hunt(kit::TableView& table, const kit::Value& message, TopButton top)
{
    Cell* cell = dequeue<Cell>(table);
    cell->setHiddenTopBtn(top == TopButton::Hidden);
    cell->setModel(message);
    return cell;
}
// The card's border and the marker, as the screen that shows the cell wants them.
kit::TableViewCell* dressed(kit::TableViewCell* cell, Place place)
{
    // The card and the marker are looked up by tag, and a cell class that lacks either is left as
    // it is. The marker is set both ways, so a reused cell does not keep its last state.
    if (kit::View* card = cell->contentView()->viewWithTag(AssistantMessageCell::kCardTag)) {
        card->setBorder(1, AppStyle::Colour::cellBorder);
        card->setCornerRadius(4);
        card->setClipsToBounds(true);
    }
    if (kit::View* marker = cell->contentView()->viewWithTag(AssistantMessageCell::kMarkerTag))
        marker->setHidden(place != Place::Feed);
    return cell;
}

// Dressing follows `setModel`, so the border and the marker's visibility set there have the last
// word over what filling the cell did.
template <class Cell>
kit::TableViewCell* assistant(kit::TableView& table, const kit::Value& message, Place place)
{
    Cell* cell = dequeue<Cell>(table);
    cell->setModel(message);
    return dressed(cell, place);
}
}  // namespace

kit::TableViewCell* assistantCell(kit::TableView& table, const kit::Value& message, Place place)
{
    using namespace AssistantMessageModel;
    switch (message["type"].intValue()) {
    case FollowedProjects: return assistant<FocusBuildingCell>(table, message, place);
    case PriceDynamic:
    case Offer:
    case Evaluation:
    case Opening:
    case Title: return assistant<BuyAssistantTypeOneCell>(table, message, place);
    case NoteWithNews: return assistant<BuyAssistantTypeTwoCell>(table, message, place);
    case NoteWithPicture: return assistant<BuyAssistantTypeThreeCell>(table, message, place);
    case Question:
        // A thread uses one class for each side of the talk, while both feed places share one
        // class for questions and answers.
        return place == Place::Thread ? assistant<BuyAssistantSendCell>(table, message, place)
                                      : assistant<BASendReceiveCell>(table, message, place);
    case Answer:
        return place == Place::Thread ? assistant<BuyAssistantReceiveCell>(table, message, place)
                                      : assistant<BASendReceiveCell>(table, message, place);
    default: return emptyCell(table);
    }
}

// Pass the same `place` as to `assistantCell`: a question measured for a thread but shown in the
// feed would get a bubble's height for a card.
double assistantHeight(const kit::Value& message, Place place)
{
    using namespace AssistantMessageModel;
    switch (message["type"].intValue()) {
    case FollowedProjects: return FocusBuildingCell::getCellHeightWithModel(message);
    case PriceDynamic:
    case Offer:
    case Evaluation:
    case Opening:
    case Title: return BuyAssistantTypeOneCell::getCellHeightWithModel(message);
    case NoteWithNews: return BuyAssistantTypeTwoCell::getCellHeightWithModel(message);
    case NoteWithPicture: return BuyAssistantTypeThreeCell::getCellHeightWithModel(message);
    case Question:
    case Answer:
        // Both bubble classes of a thread are measured by this one function, so a change to the
        // layout of either must keep to it.
        return place == Place::Thread ? BuyAssistantBubbleCell::getCellHeightWithModel(message)
                                      : BASendReceiveCell::getCellHeightWithModel(message);
    default: return 0;
    }
}

void drawForScrolling(kit::View* cell)
{
    // The walk reaches the views present at the call; the cell itself is not flagged. A picture
    // holding a label, for example, paints itself and then draws that label.
    for (kit::View* view : cell->subviews()) {
        // Controls paint their own states and scroll views their own rows.
        if (qobject_cast<kit::Control*>(view) || qobject_cast<kit::ScrollView*>(view))
            continue;
        auto* label = qobject_cast<kit::Label*>(view);
        if (label)
            label->setCachesDrawnText(true);
        if (view->subviews().empty() && !view->isUserInteractionEnabled())
            view->setDrawnBySuperview(true);
        else
            drawForScrolling(view);
    }
}

kit::TableViewCell* emptyCell(kit::TableView& table)
{
    // This cell is built in code, so it bypasses `dequeue`, which needs a class with
    // `loadFromNib`.
    if (auto* cell = table.dequeueReusableCellWithIdentifier(kEmptyCell))
        return cell;
    auto* cell = new kit::TableViewCell(kit::TableViewCell::Style::Default, kEmptyCell);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    return cell;
}

kit::TableViewCell* huntCell(kit::TableView& table, const kit::Value& message, TopButton top)
{
    switch (message["type"].intValue()) {
    case HuntDelegSuccessCell::kType: return hunt<HuntDelegSuccessCell>(table, message, top);
    case HuntReportCell::kType: return hunt<HuntReportCell>(table, message, top);
    case HuntReportSendCell::kType: return hunt<HuntReportSendCell>(table, message, top);
    case HouseDelegateDefaultMsgCell::kType: {
        // The cast holds because `hunt` was told to make exactly this class and merely returns it
        // as the base type.
        auto* cell = static_cast<HouseDelegateDefaultMsgCell*>(hunt<HouseDelegateDefaultMsgCell>(table, message, top));
        if (top == TopButton::Shown)
            cell->initCustomCell();
        return cell;
    }
    default: return emptyCell(table);
    }
}

double huntHeight(const kit::Value& message)
{
    // The height takes no `TopButton`: a row is equally high with the button shown or hidden.
    return HuntDelegationModel::rowHeight(message, AppStyle::Page::width());
}

}  // namespace MessageCells

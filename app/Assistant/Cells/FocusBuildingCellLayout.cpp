/*
 * Builds the views of the followed-projects card and hands them to the cell's pointers. The sizes
 * are provisional, for a visible time and a single project; the cell's setModel refits the card
 * and the table to the message. Views are added from back to front, so the order decides which one
 * gets a touch.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/Page.h"
#include "Assistant/Cells/AssistantMessageCells.h"
#include "Assistant/Cells/AssistantMessageModel.h"
#include "Assistant/Cells/CellsStyle.h"
#include "Assistant/Cells/FocusBuildingCell.h"
#include "AppShell/Widgets/MessageHead.h"

void buildFocusBuildingCell(FocusBuildingCell* cell)
{
    using namespace AssistantMessageModel;
    const double width = AppStyle::Page::frame().width();
    // Taking 50 and kInset off again leaves the card exactly its head and one row, so the table
    // added last ends at the card's bottom edge.
    const double height = 50 + kFollowHead + kFollowRow + kInset;
    cell->setFrame(QRectF(0, 0, width, height));
    cell->setBackgroundColor(AppStyle::Colour::page);
    cell->layoutIfNeeded();
    kit::View* c = cell->contentView();
    cell->timeLabel = MessageHead::makeTimePill(c, 10);

    auto* card = new kit::View(QRectF(10, 50, width - 20, height - 50 - kInset));
    card->setBackgroundColor(AppStyle::Colour::white);
    card->setTag(FocusBuildingCell::kCardTag);
    c->addSubview(card);
    cell->cardV = card;
    // Added first so that it lies under everything else in the card and gets the taps the others
    // leave. It stretches because setModel changes the card's height.
    auto* ground = new kit::Button(card->bounds());
    ground->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    card->addSubview(ground);
    cell->bgBtn = ground;
    // Ends where the button begins: in a card 355 wide, the title runs from 10 to 255 and the
    // button from 255 to 345.
    kit::Label* title = AppStyle::label(card, QRectF(10, 0, card->frame().width() - 110, kFollowHead),
                                        CellsStyle::followCardTitle(), QStringLiteral("为您推荐的楼盘"));
    title->setTag(FocusBuildingCell::kHeadTitleTag);
    auto* marker = new kit::View(QRectF(card->frame().width() - 14, 6, 8, 8));
    marker->setBackgroundColor(AppStyle::Colour::orange);
    // Half of the side of 8, which makes the square a round dot.
    marker->setCornerRadius(4);
    marker->setTag(FocusBuildingCell::kMarkerTag);
    marker->setUserInteractionEnabled(false);
    card->addSubview(marker);
    cell->markerV = marker;
    auto* more = new kit::Button(QRectF(card->frame().width() - 100, 5, 90, 30));
    AppStyle::buttonTitle(more, CellsStyle::linkButton().font, CellsStyle::linkButton().colour);
    more->setTitle(QStringLiteral("关注更多 >"));
    more->setTitleColor(AppStyle::Colour::barButtonPressed, kit::Control::Highlighted);
    card->addSubview(more);
    cell->focusBtn = more;
    cell->cellTableView = makeInnerTable(card, QRectF(0, kFollowHead, card->frame().width(), kFollowRow));
}

/*
 * Builds the view trees of the message cells and of the two row cells used inside them, and hands
 * each part to its cell through the outlets. A message builder first calls
 * buildAssistantMessageCell, which makes the time, picture, name and card, and then adds its own
 * parts to that card. Parts made with an empty QRectF have no place yet and need a frame once the
 * message is known. Card width, insets and row heights come from AssistantMessageModel, which also
 * computes the cells' heights.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Cells/AssistantMessageCells.h"
#include "Assistant/Cells/AssistantMessageModel.h"
#include "AppShell/Widgets/MessageHead.h"
#include "Assistant/Cells/CellsStyle.h"

namespace {
// The height a cell is built at, before its real row height is known; it leaves a card 240 - 62 -
// 10 = 168 high.
constexpr double kFirstHeight = 240;

// The picture fills the frame undistorted, so it can overflow; without the clipping it would be
// drawn over the text beside it.
kit::ImageView* filledPicture(kit::View* parent, const QRectF& frame)
{
    auto* picture = new kit::ImageView(frame);
    picture->setContentMode(kit::View::ContentMode::ScaleAspectFill);
    picture->setClipsToBounds(true);
    parent->addSubview(picture);
    return picture;
}

kit::View* rowLine(kit::View* parent, double top, double width)
{
    auto* line = new kit::View(QRectF(0, top, width, 1));
    line->setBackgroundColor(AppStyle::Colour::hairline);
    line->setAutoresizingMask(kit::View::FlexibleWidth);
    parent->addSubview(line);
    return line;
}
}  // namespace

// With scrolling off, rows beyond the frame can't be reached, so the frame must be as high as all
// the rows together. No data source or delegate is set here.
kit::TableView* makeInnerTable(kit::View* parent, const QRectF& frame)
{
    auto* table = new kit::TableView(frame, kit::TableView::Style::Plain);
    table->setScrollEnabled(false);
    table->setSeparatorStyle(kit::TableView::SeparatorStyle::None);
    table->setBackgroundColor(AppStyle::Colour::clear);
    parent->addSubview(table);
    return table;
}

void buildAssistantMessageCell(AssistantMessageCell* cell)
{
    using namespace AssistantMessageModel;
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, kFirstHeight));
    cell->setBackgroundColor(AppStyle::Colour::page);
    cell->layoutIfNeeded();
    kit::View* c = cell->contentView();
    cell->timeLabel = MessageHead::makeTimePill(c, 10);
    cell->headImgV = MessageHead::makeHeadPicture(c, QRectF(10, 40, 40, 40));
    // A dot in the picture's top right corner: both end at x = 50 (42 + 8 and 10 + 40). It takes
    // no touches, so it doesn't block taps on the picture.
    auto* marker = new kit::View(QRectF(42, 40, 8, 8));
    marker->setBackgroundColor(AppStyle::Colour::orange);
    marker->setCornerRadius(4);
    marker->setTag(AssistantMessageCell::kMarkerTag);
    marker->setUserInteractionEnabled(false);
    c->addSubview(marker);
    cell->markerV = marker;
    cell->nameLabel = AppStyle::label(c, QRectF(60, 40, width - 70, 18), CellsStyle::senderName());

    // The flexible masks keep 62 above the card and 10 below it as the row changes height: a row
    // of 300 gets a card of 228.
    auto* card = new kit::View(QRectF(60, kCardTop, cardWidth(width), kFirstHeight - kCardTop - kInset));
    card->setBackgroundColor(AppStyle::Colour::white);
    card->setTag(AssistantMessageCell::kCardTag);
    card->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    c->addSubview(card);
    cell->cardV = card;
    // Added before a specific cell's builder adds its parts, so the button lies under them and
    // takes the taps on the card's bare ground.
    auto* ground = new kit::Button(card->bounds());
    ground->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    card->addSubview(ground);
    cell->bgBtn = ground;
}

void buildBuyAssistantTypeOneCell(BuyAssistantTypeOneCell* cell)
{
    buildAssistantMessageCell(cell);
    kit::View* card = cell->cardV;
    cell->detailLabel = AppStyle::label(
        card, QRectF(), AppStyle::TextStyle{AssistantMessageModel::cardTextFont(), AppStyle::Colour::body});
    // No line limit, since detailTextHeight measures the whole wrapped text.
    cell->detailLabel->setNumberOfLines(0);
    auto* detail = new kit::Button(QRectF());
    AppStyle::buttonTitle(detail, CellsStyle::linkButton().font, CellsStyle::linkButton().colour);
    detail->setTitle(QStringLiteral("查看详情 >"));
    detail->setTitleColor(AppStyle::Colour::barButtonPressed, kit::Control::Highlighted);
    card->addSubview(detail);
    cell->detailBtn = detail;
    cell->cellTableView = makeInnerTable(card, QRectF());
}

void buildBuyAssistantTypeTwoCell(BuyAssistantTypeTwoCell* cell)
{
    buildAssistantMessageCell(cell);
    cell->bubbleV = new HABubbleV();
    cell->cardV->addSubview(cell->bubbleV);
    cell->cellTableView = makeInnerTable(cell->cardV, QRectF());
}

void buildBuyAssistantTypeThreeCell(BuyAssistantTypeThreeCell* cell)
{
    buildAssistantMessageCell(cell);
    cell->bubbleV = new HABubbleV();
    cell->cardV->addSubview(cell->bubbleV);
    cell->detailImgV = filledPicture(cell->cardV, QRectF());
    cell->detailLabel = AppStyle::label(
        cell->cardV, QRectF(), AppStyle::TextStyle{AssistantMessageModel::cardTextFont(), AppStyle::Colour::title});
    cell->detailLabel->setNumberOfLines(0);
}

void buildBASendReceiveCell(BASendReceiveCell* cell)
{
    buildAssistantMessageCell(cell);
    cell->bubbleV = new HABubbleV();
    cell->cardV->addSubview(cell->bubbleV);
}

void buildBARecomHouseCell(BARecomHouseCell* cell)
{
    const double width = AssistantMessageModel::cardWidth(AppStyle::Page::width());
    cell->setFrame(QRectF(0, 0, width, AssistantMessageModel::kProjectRow));
    cell->setBackgroundColor(AppStyle::Colour::clear);
    cell->layoutIfNeeded();
    kit::View* c = cell->contentView();
    // 8 + 61 + 8 makes up the row's 77; the labels start 10 right of the picture and end 10 short
    // of the row's edge.
    cell->imgV = filledPicture(c, QRectF(10, 8, 80, 61));
    cell->nameLabel = AppStyle::label(c, QRectF(100, 8, width - 110, 20), CellsStyle::projectName());
    cell->addressLabel = AppStyle::label(c, QRectF(100, 31, width - 110, 17), CellsStyle::projectAddress());
    cell->priceLabel = AppStyle::label(c, QRectF(100, 51, width - 110, 18), CellsStyle::projectPrice());
    cell->seperateLineV = rowLine(c, 0, width);
}

void buildBANewsCell(BANewsCell* cell)
{
    const double width = AssistantMessageModel::cardWidth(AppStyle::Page::width());
    cell->setFrame(QRectF(0, 0, width, AssistantMessageModel::kNewsRow));
    cell->setBackgroundColor(AppStyle::Colour::clear);
    cell->layoutIfNeeded();
    kit::View* c = cell->contentView();
    cell->seperateLineV = rowLine(c, 0, width);
    cell->imgV = filledPicture(c, QRectF(10, 8, 80, 54));
    cell->newsTitleLabel = AppStyle::label(c, QRectF(100, 8, width - 110, 54), CellsStyle::newsTitle());
    // A longer title stops at two lines, because the row stays at its fixed 70 (8 + 54 + 8).
    cell->newsTitleLabel->setNumberOfLines(2);
}

/*
 * Builds the view tree shared by the three delegation cells and stores each part a cell needs
 * later in its outlets. Everything is laid out for a provisional height; resizing masks then
 * stretch the card and hold the line and bar at its foot when the row gets its real height. The
 * cell's type decides between a plain title header and one with the adviser, bubble and separator,
 * so some outlets stay null for each type. Texts and frames that depend on the message are left to
 * setModel.
 */
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Style/PageWidth.h"
#include "Assistant/Cells/HuntDelegationCells.h"
#include "Assistant/Cells/HuntDelegationModel.h"
#include "AppShell/Widgets/MessageHead.h"
#include "Assistant/Cells/CellsStyle.h"

namespace {
// The card's foot: the line, the 67-point bar and 10 points under it.
constexpr double kProgressHeight = 67;
constexpr double kFoot = kProgressHeight + 10;
// Only a starting height: the masks work from the differences to it, so the parts must be placed
// consistently for this value.
constexpr double kDelegationFirstHeight = 300;
}  // namespace

void buildHuntDelegationCell(HuntDelegationCell* cell)
{
    const double width = AppStyle::Page::width();
    const int type = cell->type();
    cell->setFrame(QRectF(0, 0, width, kDelegationFirstHeight));
    // The content view takes the cell's size now, so that what follows it grows from there.
    cell->layoutIfNeeded();
    cell->setBackgroundColor(AppStyle::Colour::page);
    kit::View* c = cell->contentView();
    cell->timeLabel = MessageHead::makeTimePill(c, 10);

    // The card runs from 40 to 290 in the 300-point cell. Since both its sizes are flexible, it
    // keeps those margins: a row of 400 gives a card 350 high.
    auto* card = new kit::View(QRectF(10, 40, width - 20, kDelegationFirstHeight - 50));
    card->setBackgroundColor(AppStyle::Colour::white);
    card->setBorder(1, AppStyle::Colour::cellBorder);
    card->setCornerRadius(4);
    card->setAutoresizingMask(kit::View::FlexibleWidth | kit::View::FlexibleHeight);
    c->addSubview(card);
    cell->bgView = card;
    const double cardWidth = card->frame().width();

    // The button takes the right 90 points of the card, which is why the title and name labels
    // below are narrowed: the title ends 10 before it, the name 6.
    auto* top = new kit::Button(QRectF(cardWidth - 90, 10, 80, 30));
    AppStyle::buttonTitle(top, CellsStyle::linkButton().font, CellsStyle::linkButton().colour);
    top->setTitle(QStringLiteral("全部委托 >"));
    top->setTitleColor(AppStyle::Colour::barButtonPressed, kit::Control::Highlighted);
    card->addSubview(top);
    cell->topBtn = top;

    // Type 1 gets titleLabel and topLineV but no adviser views, so its setModel must not call
    // showAdviser or showGreeting.
    if (type == HuntDelegSuccessCell::kType) {
        cell->titleLabel = AppStyle::label(card, QRectF(10, 0, cardWidth - 110, 50), CellsStyle::delegationHeading(),
                                           QStringLiteral("委托成功，正在安排顾问"));
        auto* line = new kit::View(QRectF(0, 50, cardWidth, 1));
        line->setBackgroundColor(AppStyle::Colour::hairline);
        card->addSubview(line);
        cell->topLineV = line;
        AppStyle::label(card, QRectF(10, 51, cardWidth - 20, 29), CellsStyle::delegationNeeds(),
                        QStringLiteral("您的找房需求："));
    } else {
        cell->headImgV = MessageHead::makeHeadPicture(card, QRectF(10, 10, 36, 36));
        cell->nameLabel = AppStyle::label(card, QRectF(54, 10, cardWidth - 150, 36), CellsStyle::adviserName());
        // The frames here are provisional but use showGreeting's spacing: the bubble ends at 80,
        // the line follows at 90 and the next part starts at 91.
        auto* bubble = new HABubbleV(QRectF(10, 55, width - 40, 25));
        card->addSubview(bubble);
        cell->bubbleV = bubble;
        auto* line = new kit::View(QRectF(0, 90, width - 20, 1));
        line->setBackgroundColor(AppStyle::Colour::hairline);
        card->addSubview(line);
        cell->separatorLineV = line;
        if (type == HuntReportSendCell::kType) {
            auto* report =
                new HundReportSendView(QRectF(0, 91, width - 20, HuntDelegationModel::heightForRecommendNum(3)));
            card->addSubview(report);
            cell->reportView = report;
        }
    }

    // In the 250-point card the line lies at 250 - 77 - 1 = 172, the bar fills 173 to 240, and 10
    // points stay free. The flexible top margin keeps these distances from the bottom as the card
    // grows.
    auto* bottomLine = new kit::View(QRectF(0, card->frame().height() - kFoot - 1, cardWidth, 1));
    bottomLine->setBackgroundColor(AppStyle::Colour::hairline);
    bottomLine->setAutoresizingMask(kit::View::FlexibleTopMargin | kit::View::FlexibleWidth);
    card->addSubview(bottomLine);
    cell->bottomLineV = bottomLine;

    // The bar is 10 narrower than the card, so starting at 5 centres it.
    auto* progress = new HDProgressV(QRectF(5, bottomLine->frame().bottom(), width - 30, kProgressHeight),
                                     HDProgressV::defaultTitles(), HuntDelegationModel::stepFor(type));
    progress->setBackgroundColor(AppStyle::Colour::clear);
    progress->setAutoresizingMask(kit::View::FlexibleTopMargin);
    card->addSubview(progress);
    cell->progressV = progress;
}

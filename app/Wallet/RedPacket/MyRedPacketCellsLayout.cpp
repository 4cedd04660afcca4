// The layouts of my red packets' rows: a time pill over a framed white card whose foot holds
// what the row's state calls for.
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/MessageHead.h"
#include "Wallet/RedPacket/MyRedPacketCells.h"
#include "Wallet/RedPacket/MyRedPacketModel.h"
#include "AppShell/Style/PageWidth.h"
#include "Wallet/RedPacket/RedPacketStyle.h"

namespace Owned = MyRedPacketModel;
namespace C = AppStyle::Colour;

namespace {

// The foot fills the rest of a standard card exactly: 128 + 42 = 170, which is the row's 220 less
// 40 above the card and 10 below it.
constexpr double kOwnedFootTop = 128;  // the line over a card's foot
constexpr double kOwnedFootHeight = 42;

// Leaves 10 points on either side of the card. It follows the page width, as the cell's own frame
// does in buildRPCardCell.
double ownedCardWidth()
{
    return AppStyle::Page::width() - 20;
}

}  // namespace

// The part common to the three rows. It sets viewBack, which the other builders read straight
// afterwards to add their foot, so they must call this first.
void buildRPCardCell(RPCardCell* cell)
{
    const double width = AppStyle::Page::width();
    cell->setFrame(QRectF(0, 0, width, Owned::kRowHeight));
    cell->setBackgroundColor(C::clear);
    cell->setSelectionStyle(kit::TableViewCell::SelectionStyle::None);
    kit::View* c = cell->contentView();
    cell->labelTime = MessageHead::makeTimePill(c, 10);
    auto* card = new kit::View(QRectF(10, Owned::kCardTop, ownedCardWidth(), Owned::kRowHeight - Owned::kCardTop - 10));
    card->setBackgroundColor(C::white);
    card->setCornerRadius(4);
    card->setBorder(0.5, C::redPacketFrame);
    card->setClipsToBounds(true);
    c->addSubview(card);
    cell->viewBack = card;
    cell->labelName = AppStyle::label(card, QRectF(15, 12, ownedCardWidth() - 30, 22),
                                      AppStyle::TextStyle{AppStyle::Font::title(), C::title});
    // Spans the whole card with centred text; Owned::unitX counts on both when it works out where
    // the figure begins.
    cell->labelMoney = AppStyle::label(card, QRectF(0, Owned::kMoneyTop, ownedCardWidth(), Owned::kMoneyHeight),
                                       AppStyle::TextStyle{Owned::moneyFont(), C::price, Qt::AlignCenter});
    // The left edge of 0 is only a start: RPCardCell::layoutSubviews moves the sign next to the
    // figure once the amount is known.
    cell->labelUnit = AppStyle::label(card, QRectF(0, Owned::kMoneyTop, 20, Owned::kMoneyHeight),
                                      RedPacketStyle::amountUnit(), QStringLiteral("￥"));
    cell->labelValidDate = AppStyle::label(card, QRectF(15, 98, ownedCardWidth() - 30, 18), RedPacketStyle::validity());
    auto* line = new kit::View(QRectF(15, kOwnedFootTop, ownedCardWidth() - 30, AppStyle::Metric::hairline));
    line->setBackgroundColor(C::border);
    card->addSubview(line);
}

void buildRPGeneralCell(RPGeneralCell* cell)
{
    buildRPCardCell(cell);
    kit::View* card = cell->viewBack;
    AppStyle::label(card, QRectF(15, kOwnedFootTop, 120, kOwnedFootHeight), RedPacketStyle::footCaption(),
                    QStringLiteral("红包状态"));
    cell->labelState = AppStyle::label(card, QRectF(ownedCardWidth() - 135, kOwnedFootTop, 120, kOwnedFootHeight),
                                       RedPacketStyle::footState());
}

void buildRPUseCell(RPUseCell* cell)
{
    buildRPCardCell(cell);
    kit::View* card = cell->viewBack;
    cell->labelDescribe = AppStyle::label(card, QRectF(15, kOwnedFootTop, 170, kOwnedFootHeight),
                                          RedPacketStyle::footNote(), QStringLiteral("可兑换为等额话费"));
    // 30 high and 6 below the line, so it sits in the middle of the 42-point foot, with its right
    // edge 15 from the card's, in step with the line above.
    auto* use = new kit::Button(QRectF(ownedCardWidth() - 85, kOwnedFootTop + 6, 70, 30));
    AppStyle::buttonTitle(use, AppStyle::Font::button(), C::white);
    // This title and the colour below are the look of a usable red packet.
    // RPUseCell::initCellWithData sets the background again for each record but never this title.
    use->setTitle(QStringLiteral("使用"));
    use->setBackgroundColor(C::redPacket);
    use->setCornerRadius(4);
    use->setClipsToBounds(true);
    card->addSubview(use);
    cell->btnUse = use;
}

void buildRPNotPassCell(RPNotPassCell* cell)
{
    buildRPCardCell(cell);
    kit::View* card = cell->viewBack;
    cell->labelPrice =
        AppStyle::label(card, QRectF(15, kOwnedFootTop, 170, kOwnedFootHeight), RedPacketStyle::footCaption());
    cell->labelState = AppStyle::label(card, QRectF(ownedCardWidth() - 135, kOwnedFootTop, 120, kOwnedFootHeight),
                                       RedPacketStyle::refusedState(), QStringLiteral("未通过"));
    // Starts at 180, below the 170-high card built above, which clips its content.
    // RPNotPassCell::layoutSubviews makes the card taller and replaces the height of 40 given
    // here.
    auto* box = new kit::View(QRectF(5, Owned::kReasonTop - 10, ownedCardWidth() - 10, 40));
    box->setBackgroundColor(C::redPacketBox);
    box->setCornerRadius(4);
    card->addSubview(box);
    cell->reasonBox = box;
    kit::Label* reason = AppStyle::label(box, QRectF(5, 10, Owned::kReasonWidth, 20),
                                         AppStyle::TextStyle{Owned::reasonFont(), C::orange});
    // The reason can wrap over several lines, so the number is left open; its height comes from
    // Owned::reasonHeight, measured at the same width and font.
    reason->setNumberOfLines(0);
    cell->labelErrorDescribe = reason;
}

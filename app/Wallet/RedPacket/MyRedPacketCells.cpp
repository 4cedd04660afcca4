/*
 * Fills and lays out the rows of the red-packet list. The shared card keeps the record and writes
 * the common labels, and each kind of row then adds its own foot. Filling happens again on every
 * reuse, so what depends on the record is set there, while taps are wired once at loading. In the
 * use row a tap leads through an alert to the server, and an accepted answer goes to the delegate,
 * not into the row itself.
 */
#include "Wallet/RedPacket/MyRedPacketCells.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Widgets/MessageHead.h"
#include "Network/QVHttpClientCore.h"
#include "Network/QVHttpClientHousekeeperEndpoints.h"
#include "Network/QVReplyBlock.h"
#include "Network/QVReplyCheck.h"
#include "Wallet/RedPacket/MyRedPacketModel.h"
#include "Wallet/RedPacket/RedPacketRecords.h"
#include "kit/foundation/Guarded.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Tap.h"
#include "AppShell/Style/PageWidth.h"

using kit::Value;
namespace Owned = MyRedPacketModel;
namespace R = RedPacketRecords;

RPCardCell::RPCardCell(const QString& identifier) : kit::TableViewCell(Style::Default, identifier) {}

void RPCardCell::initCellWithData(const Value& data)
{
    // Kept first, because the layout pass and the exchange read the record back through data().
    data_ = data;
    if (labelName)
        labelName->setText(CellText::changeString(data[R::kActivetitle]));
    if (labelValidDate)
        labelValidDate->setText(Owned::validDateText(data));
    if (labelMoney)
        labelMoney->setText(Owned::moneyText(data));
    if (labelTime)
        MessageHead::showTime(labelTime, data[R::kDatetime], AppStyle::Page::width());
    // The currency sign stands beside the centred amount, so a new amount needs a new layout even
    // when the row's size stays the same.
    setNeedsLayout();
}

void RPCardCell::layoutSubviews()
{
    kit::TableViewCell::layoutSubviews();
    const double width = bounds().width();
    if (labelUnit && labelMoney) {
        QRectF unit = labelUnit->frame();
        // Only the left edge moves; the sign keeps the top and size the layout gave it.
        unit.moveLeft(Owned::unitX(labelMoney->text(), width));
        labelUnit->setFrame(unit);
    }
}

// The plain row.

RPGeneralCell* RPGeneralCell::loadFromNib()
{
    auto* cell = new RPGeneralCell();
    buildRPGeneralCell(cell);
    return cell;
}

RPGeneralCell::RPGeneralCell() : RPCardCell(Owned::identifier(Owned::RowKind::General)) {}

void RPGeneralCell::initCellWithData(const Value& data)
{
    RPCardCell::initCellWithData(data);
    const int state = data[R::kUsestatus].intValue();
    if (labelState) {
        labelState->setText(R::useStateText(state));
        if (const auto colour = R::useStateColour(state))
            labelState->setTextColor(*colour);
    }
}

double RPGeneralCell::getCellHeightWithData(const Value&)
{
    return Owned::kRowHeight;
}

// The row with the exchange.

RPUseCell* RPUseCell::loadFromNib()
{
    auto* cell = new RPUseCell();
    buildRPUseCell(cell);
    // Wired here and not in initCellWithData, which runs again for each red packet the row shows.
    kit::onTap(cell->btnUse, cell, &RPUseCell::useTouch);
    return cell;
}

RPUseCell::RPUseCell() : RPCardCell(Owned::identifier(Owned::RowKind::Use)) {}

void RPUseCell::initCellWithData(const Value& data)
{
    RPCardCell::initCellWithData(data);
    if (!btnUse)
        return;
    // A reused row of state 7 or 8 gets the normal look back for a red packet that can be used.
    const Owned::UseButton look = Owned::useButton(data);
    btnUse->setEnabled(look.enabled);
    btnUse->setBackgroundColor(look.enabled ? AppStyle::Colour::redPacket : AppStyle::Colour::clear);
    if (!look.enabled) {
        // Title and colour are set for the disabled state alone, so the normal title from the
        // layout is untouched and shows again once the button is enabled. A state without a colour
        // of its own gets the detail colour.
        btnUse->setTitle(look.disabledTitle, kit::Control::Disabled);
        btnUse->setTitleColor(R::useStateColour(data[R::kUsestatus].intValue()).value_or(AppStyle::Colour::detail),
                              kit::Control::Disabled);
    }
}

double RPUseCell::getCellHeightWithData(const Value&)
{
    return Owned::kRowHeight;
}

void RPUseCell::useTouch(kit::Button*)
{
    auto* alert =
        new kit::Alert(kAlertTitle, kAlertMessage, nullptr, QStringLiteral("兑换"), {QStringLiteral("不兑换")});
    // Index 0 is taken as 兑换 and any other answer leaves the red packet alone, so the order of the
    // titles above and this test belong together.
    alert->onClickedButton = kit::guarded(this, [this](kit::Alert&, int index) {
        if (index == 0)
            exchange();
    });
    alert->show();
}

void RPUseCell::exchange()
{
    // Held apart from the row, which may have been reused for another red packet by the time the
    // answer arrives.
    const Value packet = data();
    auto client = QVHttpClientWith<QVHttpClientHousekeeperEndpoints>::make();
    const auto delegate = QVReplyBlock::make(
        QVHttpClientDlegate::Callback::getExchangeMyRedPacketResult, this,
        [this, packet](bool status, const Value& result) { getExchangeMyRedPacketResult(packet, status, result); });
    client->setDelegate(delegate);  // held weakly by the client: alive here until the request takes it
    client->postExchangeMyRedPacketWithID(packet[R::kId].intValue());
}

void RPUseCell::getExchangeMyRedPacketResult(const Value& packet, bool status, const Value& result)
{
    // A refused exchange says why (the red packet keeps its state and its button); an accepted
    // one has the list read again, which shows the server's state of the exchange.
    const QVReplyCheck reply = QVReplyCheck::take(status, result, {.overlay = QVReplyOverlay::None});
    if (!reply || packet[R::kType].intValue() != R::Cash)
        return;
    // The delegate is held weakly, so an answer that comes after the screen has gone is dropped
    // here.
    if (const auto delegate = delegate_.lock())
        delegate->applyUseRedPacket(Owned::exchanging(packet));
}

// The row that did not pass.

RPNotPassCell* RPNotPassCell::loadFromNib()
{
    auto* cell = new RPNotPassCell();
    buildRPNotPassCell(cell);
    return cell;
}

RPNotPassCell::RPNotPassCell() : RPCardCell(Owned::identifier(Owned::RowKind::NotPass)) {}

void RPNotPassCell::initCellWithData(const Value& data)
{
    RPCardCell::initCellWithData(data);
    if (labelPrice)
        labelPrice->setText(QStringLiteral("红包金额：") + R::priceText(data[R::kPrice]));
    if (labelErrorDescribe)
        labelErrorDescribe->setText(Owned::reasonText(data));
}

double RPNotPassCell::getCellHeightWithData(const Value& data)
{
    return Owned::rowHeight(data);
}

// Card, box and text all grow with the measured reason. For a reason 36 high the box runs from 180
// to 236 inside a card 246 high; the card starts at 40 and ends at 286, 10 above the foot of a row
// that rowHeight makes 296.
void RPNotPassCell::layoutSubviews()
{
    RPCardCell::layoutSubviews();
    const double reason = Owned::reasonHeight(data());
    const double width = bounds().width();
    if (labelErrorDescribe)
        labelErrorDescribe->setFrame(QRectF(5, 10, Owned::kReasonWidth, reason));
    // The card is 20 narrower than the row, and the box stands 5 inside it on either side, hence
    // 30.
    if (reasonBox)
        reasonBox->setFrame(QRectF(5, Owned::kReasonTop - 10, width - 30, reason + 20));
    if (viewBack)
        viewBack->setFrame(QRectF(10, Owned::kCardTop, width - 20, Owned::kReasonTop + reason + 20));
}

/*
 * Derives a row's kind, height and texts from the red packet's record. The use state picks the
 * kind, and the kind picks both the reuse identifier and the height rule. Measuring uses the same
 * font functions as the labels, so a font changed here changes both together.
 */
#include "Wallet/RedPacket/MyRedPacketModel.h"

#include "AppShell/Helpers/CellText.h"
#include "Wallet/RedPacket/RedPacketRecords.h"
#include "AppShell/Style/AppStyle.h"
#include "kit/ui/TextMeasurer.h"
#include "Wallet/RedPacket/RedPacketStyle.h"

#include <cmath>

using kit::Value;
namespace R = RedPacketRecords;

namespace MyRedPacketModel {

QFont moneyFont()
{
    return RedPacketStyle::amount().font;
}

QFont reasonFont()
{
    return RedPacketStyle::refusalReason().font;
}

RowKind rowKind(const Value& packet)
{
    switch (packet[R::kUsestatus].intValue()) {
    case R::NotPassed: return RowKind::NotPass;
    case R::Usable:
    case R::Exchanging:
    case R::Exchanged: return RowKind::Use;
    default: return RowKind::General;
    }
}

QString identifier(RowKind kind)
{
    switch (kind) {
    case RowKind::Use: return QStringLiteral("RPUseCell");
    case RowKind::NotPass: return QStringLiteral("RPNotPassCell");
    default: return QStringLiteral("RPGeneralCell");
    }
}

QString reasonText(const Value& packet)
{
    return QStringLiteral("未通过原因：") + CellText::changeString(packet[R::kDesc]);
}

double reasonHeight(const Value& packet)
{
    return kit::TextMeasurer::boundingSize(reasonText(packet), reasonFont(), kReasonWidth).height();
}

double rowHeight(const Value& packet)
{
    // The 260 is the card's top at 40, the reason's top at 190, 20 below the reason and 10 below
    // the card.
    return rowKind(packet) == RowKind::NotPass ? reasonHeight(packet) + 260 : kRowHeight;
}

QString moneyText(const Value& packet)
{
    return CellText::changeString(packet[R::kPrice]);
}

QString validDateText(const Value& packet)
{
    return CellText::changeString(packet[R::kDeadline]);
}

double unitX(const QString& moneyText, double screenWidth)
{
    const double w = std::ceil(kit::TextMeasurer::width(moneyText, moneyFont()));
    // With a width of 375 and a figure 55 wide, the figure begins at 150 in the card, so the sign
    // goes to 130.
    return (screenWidth - 20 - w) / 2 - 20;
}

UseButton useButton(const Value& packet)
{
    switch (packet[R::kUsestatus].intValue()) {
    case R::Exchanging: return {false, QStringLiteral("兑换中")};
    case R::Exchanged: return {false, QStringLiteral("已兑换")};
    // Any other state gives the defaults, an enabled button without a disabled title.
    default: return {};
    }
}

Value exchanging(const Value& packet)
{
    // Works on a deep copy, so the record the caller holds keeps its state.
    Value copy = packet.mutableDeepCopy();
    copy.set(R::kUsestatus, R::Exchanging);
    return copy;
}

}  // namespace MyRedPacketModel

/*
 * Turns the codes and raw values of red-packet records into what the cells show: captions, state
 * texts with colours, prices, times and flags. Unknown codes and unreadable values give an empty
 * text, nullopt or a placeholder, so a caller can pass on what the server sent without checking it
 * first. The text and the colour of a use state come from the same table row and so cannot
 * disagree.
 */
#include "Wallet/RedPacket/RedPacketRecords.h"

#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/QuvanExtention.h"
#include "kit/foundation/Money.h"

namespace RedPacketRecords {

QString noticeCaption(int type)
{
    switch (type) {
    case UsageNotice:
    case UsageWithProject: return QStringLiteral("红包使用通知");
    case ApplicationResult: return QStringLiteral("红包申请结果通知");
    case AboutToExpire: return QStringLiteral("红包即将过期");
    case Expired: return QStringLiteral("红包过期通知");
    default: return QString();
    }
}

namespace {

struct UseState {
    const char16_t* text;
    QColor colour;
};

const UseState* useState(int usestatus)
{
    namespace C = AppStyle::Colour;
    // The entries must stand in the order of RedPacketUseStatus, because the code minus one is the
    // index: Usable is 6 and reads states[5], "使用". The table is static, so the returned pointer
    // outlives the call.
    static const UseState states[] = {
        {u"申请成功", C::redPacketGranted}, {u"处理中", C::redPacketProcessing}, {u"未通过", C::redPacketRefused},
        {u"已过期", C::redPacketSpent},     {u"已使用", C::redPacketSpent},      {u"使用", C::redPacketPlain},
        {u"兑换中", C::redPacketSpent},     {u"已兑换", C::redPacketPlain},
    };
    if (usestatus < Succeeded || usestatus > Exchanged)
        return nullptr;
    return &states[usestatus - 1];
}

}  // namespace

QString useStateText(int usestatus)
{
    const UseState* state = useState(usestatus);
    return state ? QString::fromUtf16(state->text) : QString();
}

std::optional<QColor> useStateColour(int usestatus)
{
    const UseState* state = useState(usestatus);
    if (!state)
        return std::nullopt;
    return state->colour;
}

QString priceText(const kit::Value& price)
{
    const std::optional<kit::Money> money = kit::Money::fromValue(price);
    return QStringLiteral("￥") + (money ? money->decimal() : QStringLiteral("--"));
}

QString timeText(const kit::Value& datetime)
{
    const kit::Value text = QuvanExtention::getQVTimeStringFromDateStr(datetime);
    return text.isString() ? text.toString() : QString();
}

bool isTrue(const kit::Value& value)
{
    // Strings are tested apart from other values, so that both the word "true" and a number
    // written as text, such as "1", count.
    if (value.isString())
        return value.toString() == u"true" || value.intValue() != 0;
    return value.boolValue();
}

}  // namespace RedPacketRecords

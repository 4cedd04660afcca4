/*
 * Turns the raw reply values of bills and withdrawal records into the texts their rows show. The
 * functions keep no state and answer unusable input with a fallback, such as "--", an empty text
 * or an empty array, so callers can use the results unchecked.
 */
#include "Wallet/Wallet/BillItem.h"

#include "AppShell/Helpers/CellText.h"

using kit::Value;

namespace BillItem {

std::optional<kit::Money> amount(const Value& value)
{
    return kit::Money::fromValue(value);
}

QString moneyText(kit::Money money)
{
    return QStringLiteral("￥") + money.fixed(2);
}

QString moneyText(const Value& value)
{
    const std::optional<kit::Money> money = amount(value);
    return money ? moneyText(*money) : QStringLiteral("--");
}

QString customerStateText(const Value& ctype)
{
    // A number sent as text is accepted too; any other kind stops here, before intValue.
    if (!ctype.isNumber() && !ctype.isString())
        return QString();
    switch (ctype.intValue()) {
    case 1: return QStringLiteral("新客户");
    case 2: return QStringLiteral("已到访");
    case 3: return QStringLiteral("已排号");
    case 4: return QStringLiteral("已认购");
    case 5: return QStringLiteral("已签约");
    default: return QString();
    }
}

QString incomeTypeText(const Value& incometype)
{
    return (incometype.isNumber() || incometype.isString()) && incometype.intValue() == 1 ? QStringLiteral("佣金")
                                                                                          : QString();
}

QString recordStateText(const Value& state)
{
    if (state.isNumber() || state.isString()) {
        switch (state.intValue()) {
        case 1: return QStringLiteral("待提现");
        case 2: return QStringLiteral("申请中");
        case 3: return QStringLiteral("待付款");
        case 4: return QStringLiteral("已付款");
        default: break;
        }
    }
    // Unlike the customer state, an unknown value is not left blank: null, a missing state and 5
    // all end here.
    return QStringLiteral("已驳回");
}

QString nameLine(const Value& item)
{
    // Both texts go in through one arg call, so a "%2" inside a user name is not taken for a
    // placeholder.
    return QStringLiteral("%1(%2)").arg(CellText::changeString(item[QStringLiteral("username")]),
                                        customerStateText(item[QStringLiteral("ctype")]));
}

QString billDate(const Value& incometime)
{
    const QString text = CellText::changeString(incometime);
    // "2001-02-03 04:05:06" gives "02-03"; a bare "2001-02-03" has only 10 characters and keeps
    // its year.
    return text.size() > 11 ? text.mid(5, 5) : text;
}

QString recordDate(const Value& incometime)
{
    QString text = CellText::changeString(incometime);
    // Returns before the replacements, so a text of up to 16 characters keeps its dashes.
    // "2001-02-03T04:05:06" goes on and becomes "2001.02.03 04:05".
    if (text.size() <= 16)
        return text;
    text.replace(u'-', u'.');
    text.replace(u'T', u' ');
    return text.left(16);
}

Value items(const Value& data)
{
    const Value list = data[QStringLiteral("detial")];
    return list.isArray() ? list : Value::array();
}

}  // namespace BillItem

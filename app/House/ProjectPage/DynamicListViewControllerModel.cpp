/*
 * Holds what the dynamics screen shows and dials, as plain values. An accepted reply replaces the
 * whole list, and the row queries read whatever list is current.
 */
#include "House/ProjectPage/DynamicListViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Format.h"

using kit::Value;

QString DynamicListViewControllerModel::screenTitle() const
{
    return kit::stringWithFormat(QStringLiteral("%@动态列表"), {title1_});
}

void DynamicListViewControllerModel::dynamicsArrived(const Value& data)
{
    const Value list = data[QStringLiteral("list")];
    dynamics_ = list.isArray() ? list : Value::array();
}

QString DynamicListViewControllerModel::dynamicIdAt(int row) const
{
    return CellText::changeString(dynamics_.at(row)[QStringLiteral("id")]);
}

QString DynamicListViewControllerModel::callTitle() const
{
    return CellText::changeString(Value(phone_));
}

QString DynamicListViewControllerModel::dialAddress() const
{
    QString number = callTitle();
    // The comma is a pause in dialling, so the extension is sent after the call connects: "400
    // 800转12" becomes "tel:400800,12".
    number.replace(QStringLiteral("转"), QStringLiteral(","));
    number.remove(u' ');
    return kit::stringWithFormat(QStringLiteral("tel:%@"), {number});
}

/*
 * Holds the state behind the unit-type screen: what the opener handed over, what the detail reply
 * added and which group is shown. Everything about a plan goes through types(), which reads the
 * group at index_, so changing the index switches captions, pictures and tap targets together.
 * start() must run before the reply arrives, because it empties the loaded detail.
 */
#include "Deal/Booking/HouseRoomsubscribeVCModel.h"

#include "AppShell/Helpers/GlobalMethods.h"
#include "kit/foundation/Format.h"

using kit::Value;

void HouseRoomsubscribeVCModel::start()
{
    houseInfoDic_ = Value::dictionary();
    index_ = 0;
}

bool HouseRoomsubscribeVCModel::detailArrived(const Value& data)
{
    // Merged before the groups are checked, so a reply without them still supplies the phone and
    // title for buildingChoice().
    for (const auto& [key, value] : data.entries())
        houseInfoDic_.set(key, value);
    // Groups already held stay as they are when the reply's are not an array.
    if (!data[QStringLiteral("housetype")].isArray())
        return false;
    housetypeData_ = data[QStringLiteral("housetype")];
    return true;
}

QStringList HouseRoomsubscribeVCModel::groupTitles() const
{
    QStringList titles;
    for (const Value& group : housetypeData_.elements())
        titles << group[QStringLiteral("tname")].toString();
    return titles;
}

Value HouseRoomsubscribeVCModel::types() const
{
    return housetypeData_.at(index_)[QStringLiteral("data")];
}

Value HouseRoomsubscribeVCModel::type(int row) const
{
    return types().at(row);
}

QString HouseRoomsubscribeVCModel::unitTypeHid(int row) const
{
    const Value aid = type(row)[QStringLiteral("aid")];
    return aid.isNothing() ? QString() : aid.description();
}

QString HouseRoomsubscribeVCModel::typeCaption(int row) const
{
    const Value t = type(row);
    return kit::stringWithFormat(
        QStringLiteral("%@ %@ %@㎡"),
        {t[QStringLiteral("name")], t[QStringLiteral("apartmenttype")], t[QStringLiteral("area")]});
}

QString HouseRoomsubscribeVCModel::typeImageUrl(int row, const QString& serverRoot) const
{
    QString root = serverRoot;
    // One trailing slash is dropped, so that a picture path starting with "/" does not give a
    // double slash after the root.
    if (root.endsWith(u'/'))
        root.chop(1);
    return root + GlobalMethods::changgeStr(type(row)[QStringLiteral("img")]).description();
}

Value HouseRoomsubscribeVCModel::buildingChoice() const
{
    const auto known = [this](const QString& key) {
        const Value own = houseInfoDic_[key];
        // The choice is made key by key: a detail with a title but no phone gives its own title
        // and the opener's phone.
        return own.isNothing() ? houseDic_[key] : own;
    };
    return Value::dictionary({{QStringLiteral("htype"), QString::number(htype_)},
                              {QStringLiteral("hid"), hid_},
                              {QStringLiteral("phone"), known(QStringLiteral("phone"))},
                              {QStringLiteral("title"), known(QStringLiteral("title"))}});
}

QString HouseRoomsubscribeVCModel::dialledNumber(const Value& phone)
{
    QString number = phone.isNothing() ? QString() : phone.description();
    // "400 转 12" becomes "400,12"; in a dialled number the comma is a pause before the extension.
    number.replace(QStringLiteral("转"), QStringLiteral(",")).remove(u' ');
    // Compared after the blanks are gone, so "暂 无" also counts as no number.
    return number == QStringLiteral("暂无") ? QString() : number;
}

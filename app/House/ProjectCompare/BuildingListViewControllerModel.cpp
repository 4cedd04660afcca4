/*
 * Keeps the stored rows and the ticked projects, and decides what a tap, an added project or a
 * press on start does to them. `toggle` and `addTicked` both look a project up with `tickedIndex`
 * and add it through `tick`, which holds the limit of two.
 */
#include "House/ProjectCompare/BuildingListViewControllerModel.h"

#include "House/ProjectCompare/ContrastRows.h"

using kit::Value;

const QString BuildingListViewControllerModel::kNoTickText = QStringLiteral("请选择楼盘进行对比");
const QString BuildingListViewControllerModel::kOneTickText = QStringLiteral("请选择两个楼盘进行对比");

void BuildingListViewControllerModel::setTicked(const Value& rows)
{
    // Later ticks append to and remove from this array, so it must not be shared with the
    // opener's.
    ticked_ = rows.isArray() ? rows.mutableDeepCopy() : Value::array();
}

void BuildingListViewControllerModel::setRows(const Value& rows)
{
    rows_ = rows.isArray() ? rows : Value::array();
}

qsizetype BuildingListViewControllerModel::tickedIndex(const Value& row) const
{
    // Ids are compared as text, so an id held as a number can match the same id held as a string.
    const QString hid = ContrastRows::text(row["hid"]);
    for (qsizetype i = 0; i < ticked_.count(); ++i) {
        if (ContrastRows::text(ticked_.at(i)["hid"]) == hid)
            return i;
    }
    return -1;
}

void BuildingListViewControllerModel::tick(const Value& row)
{
    // Makes room before appending: [A, B] with C becomes [B, C].
    if (ticked_.count() >= 2)
        ticked_.removeAt(0);
    ticked_.append(row);
}

void BuildingListViewControllerModel::toggle(const Value& row)
{
    const qsizetype at = tickedIndex(row);
    if (at >= 0)
        ticked_.removeAt(at);
    else
        tick(row);
}

void BuildingListViewControllerModel::addTicked(const Value& row)
{
    // A project already ticked keeps its place in the order, so adding it again does not push the
    // other one out.
    if (row.isDictionary() && tickedIndex(row) < 0)
        tick(row);
}

std::optional<QString> BuildingListViewControllerModel::refusal() const
{
    if (ticked_.isEmpty())
        return kNoTickText;
    if (ticked_.count() < 2)
        return kOneTickText;
    return std::nullopt;
}

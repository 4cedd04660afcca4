#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// What the compare list holds and decides, apart from its widgets: the stored rows, newest
// first, and the ticked ones, oldest tick first. At most two ticks: a third drops the one ticked
// first. A project is known by its `hid`, so its stored row and the search's row are one.
class BuildingListViewControllerModel {
public:
    static const QString kNoTickText;  // "请选择楼盘进行对比"
    static const QString kOneTickText;  // "请选择两个楼盘进行对比"

    // The ticks the opener hands over (not an array: none).
    void setTicked(const kit::Value& rows);
    // The stored rows as read (not an array: none).
    void setRows(const kit::Value& rows);

    const kit::Value& rows() const { return rows_; }
    const kit::Value& ticked() const { return ticked_; }
    bool isTicked(const kit::Value& row) const { return tickedIndex(row) >= 0; }

    // A tapped row: ticked, or unticked when its project is ticked.
    void toggle(const kit::Value& row);
    // A project the search added: ticked unless it is already (not a dictionary: nothing).
    void addTicked(const kit::Value& row);
    // Why the comparison cannot start yet (no tick, one tick), or nothing when two are ticked.
    std::optional<QString> refusal() const;

private:
    qsizetype tickedIndex(const kit::Value& row) const;
    void tick(const kit::Value& row);

    kit::Value rows_ = kit::Value::array();
    kit::Value ticked_ = kit::Value::array();
};

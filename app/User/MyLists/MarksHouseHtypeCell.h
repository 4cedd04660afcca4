#pragma once

#include "User/MyLists/FavouriteRowCell.h"

// A favourite unit type: picture, name, price, built and inner areas, layout and the discounts.
class MarksHouseHtypeCell : public FavouriteRowCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "MarksHouseHtypeCell"
    static constexpr double kRowHeight = 120;

    static MarksHouseHtypeCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit MarksHouseHtypeCell(const QString& reuseIdentifier);

    void loadDatas(const kit::Value& data);
};

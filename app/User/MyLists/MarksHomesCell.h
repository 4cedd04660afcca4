#pragma once

#include "User/MyLists/FavouriteRowCell.h"

// A favourite room: picture, the room's name, its total price, built and inner areas, layout and
// the payment discounts.
class MarksHomesCell : public FavouriteRowCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "marksHomesCellIdentifier"
    static constexpr double kRowHeight = 113;

    static MarksHomesCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit MarksHomesCell(const QString& reuseIdentifier);

    void loadDatas(const kit::Value& data);

    // The total price: "￥8500.0" below ten thousand, "￥120.0万" from there, "待定" for 0 and
    // for what is not an amount (missing, "面议").
    static QString priceText(const kit::Value& tprice);
};

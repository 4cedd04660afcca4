#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// What a row of my orders shows of an order of the list, without widgets: the project, the goods,
// the count, the unit price and the total (both "¥1200.00", "--" for no amount) and the state
// button's title, which stays enabled only for an order still to pay; a state the list does not
// know leaves the button without a title.
namespace MyOrderCellModel {

struct Texts {
    QString building;
    QString goods;
    QString count;
    QString unitPrice;
    QString total;
    QString state;
    bool stateEnabled = true;
};

Texts texts(const kit::Value& order);

}  // namespace MyOrderCellModel

/*
 * Holds the choices made on the booking form and turns them into the texts shown and the order to
 * send. The floors and the unit type are chosen by row number, with `OrderFormModel` supplying
 * both the titles and the floor limits, and `form()` later gathers the stored values in one copy.
 */
#include "Deal/Booking/BayNumViewControllerModel.h"

#include "kit/foundation/Device.h"
#include "kit/foundation/Format.h"

using kit::Value;

void BayNumViewControllerModel::start()
{
    // Only the payment kind and the tick are set here; the floors, the unit type and the sending
    // flag rest on their member initialisers until a setter or a choice changes them.
    isonline_ = 2;
    agreed_ = true;
}

QString BayNumViewControllerModel::averagePriceText() const
{
    const Value average = houseInfoDic_[QStringLiteral("averageprive")];
    // An empty text is no average either: "元/㎡" alone would say nothing.
    const bool none = average.isNothing() || (average.isString() && average.toString().trimmed().isEmpty());
    return none ? QStringLiteral("待定") : kit::stringWithFormat(QStringLiteral("%@元/㎡"), {average});
}

QString BayNumViewControllerModel::amountText() const
{
    return OrderFormModel::amountText(houseInfoDic_[QStringLiteral("rownumber")][QStringLiteral("price")]);
}

QString BayNumViewControllerModel::chooseFloor(int row)
{
    const auto [low, high] = OrderFormModel::BayNum::floorRange(row);
    minfloor_ = low;
    maxfloor_ = high;
    return OrderFormModel::BayNum::floorRows().value(row);
}

QString BayNumViewControllerModel::chooseUnitType(int row)
{
    // `value()` on a Qt list answers an empty text for a row outside the list, where indexing
    // would be an error.
    housetype_ = OrderFormModel::BayNum::unitTypeRows().value(row);
    return housetype_;
}

OrderFormModel::BayNum::Form BayNumViewControllerModel::form() const
{
    OrderFormModel::BayNum::Form f;
    f.isonline = isonline_;
    f.minfloor = minfloor_;
    f.maxfloor = maxfloor_;
    f.housetype = housetype_;
    f.htype = htype_;
    f.equipment = kit::Device::model();
    f.houseInfoDic = houseInfoDic_;
    return f;
}

/*
 * Fills the favourite unit-type row: the shared base writes the common fields, and this class adds
 * a price per square metre and its own combined line. As with the other favourite row, loadFromNib
 * must have laid the cell out before loadDatas runs.
 */
#include "User/MyLists/MarksHouseHtypeCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "User/MyLists/ListPrices.h"

const QString MarksHouseHtypeCell::kReuseIdentifier = QStringLiteral("MarksHouseHtypeCell");

MarksHouseHtypeCell* MarksHouseHtypeCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new MarksHouseHtypeCell(reuseIdentifier);
    // From 98 the combined line reaches 116 (98 + 18), inside the row height of 120.
    buildFavouriteRowCell(cell, kRowHeight, 98);
    return cell;
}

MarksHouseHtypeCell::MarksHouseHtypeCell(const QString& reuseIdentifier) : FavouriteRowCell(reuseIdentifier) {}

void MarksHouseHtypeCell::loadDatas(const kit::Value& data)
{
    const kit::Value dic = favourite(data);
    showShared(dic);
    UnitTypeStrip::setText(priceLab, ListPrices::perSquareMetre(dic["tprice"], QStringLiteral("待定")));
    // Unlike the room row, a discount of 0 is in the combined line too: only an empty text leaves
    // it out.
    const auto part = [&](const char* key, const QString& name) {
        // discount already adds the name and "%", so only the spacing is added here: "0" for
        // allfund becomes "全款0%    ".
        const QString shown = discount(dic, key, name);
        return shown.isEmpty() ? shown : shown + QStringLiteral("    ");
    };
    UnitTypeStrip::setText(money_discountLab,
                           part("allfund", QStringLiteral("全款")) + part("mortgage", QStringLiteral("按揭")) +
                               part("staging", QStringLiteral("分期")) + field(dic, "favorable"));
}

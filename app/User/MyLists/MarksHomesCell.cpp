/*
 * Adds the total price and the combined discount line to what the shared favourite row shows.
 * loadFromNib creates the cell and gives it the shared layout; loadDatas then normalises the data,
 * lets showShared fill the common outlets and sets the remaining two.
 */
#include "User/MyLists/MarksHomesCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "kit/foundation/Money.h"

#include <optional>

const QString MarksHomesCell::kReuseIdentifier = QStringLiteral("marksHomesCellIdentifier");

MarksHomesCell* MarksHomesCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new MarksHomesCell(reuseIdentifier);
    // The combined line is 18 points high, so starting at 95 it ends at 113, exactly kRowHeight;
    // moving one means checking the other.
    buildFavouriteRowCell(cell, kRowHeight, 95);
    return cell;
}

MarksHomesCell::MarksHomesCell(const QString& reuseIdentifier) : FavouriteRowCell(reuseIdentifier) {}

QString MarksHomesCell::priceText(const kit::Value& tprice)
{
    const std::optional<kit::Money> price = kit::Money::fromValue(tprice);
    // The optional is tested first because the lines below dereference it.
    if (!price || price->isZero())
        return QStringLiteral("待定");
    // Exactly 10000 is not below the limit and so takes the "万" form.
    if (*price < kit::Money::fromYuan(10000))
        return QStringLiteral("￥") + price->fixed(1);
    return QStringLiteral("￥") + price->tenThousands(1) + QStringLiteral("万");
}

void MarksHomesCell::loadDatas(const kit::Value& data)
{
    const kit::Value dic = favourite(data);
    showShared(dic);
    UnitTypeStrip::setText(priceLab, priceText(dic["tprice"]));
    // The combined line leaves out a discount whose integer value is 0 (its own label shows it).
    const auto part = [&](const char* key, const QString& name) {
        return dic[key].intValue() != 0 ? name + field(dic, key) + QStringLiteral("%    ") : QString();
    };
    UnitTypeStrip::setText(money_discountLab,
                           part("allfund", QStringLiteral("全款")) + part("mortgage", QStringLiteral("按揭")) +
                               part("staging", QStringLiteral("分期")) + field(dic, "favorable"));
}

/*
 * Reads fields of a favourite as text and writes the ones both kinds of row show alike. A subclass
 * passes its data through favourite first, gives the result to showShared, and then sets priceLab
 * and money_discountLab itself, since showShared leaves those two untouched.
 */
#include "User/MyLists/FavouriteRowCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Helpers/CellText.h"

FavouriteRowCell::FavouriteRowCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

QString FavouriteRowCell::changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString FavouriteRowCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                           const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

kit::Value FavouriteRowCell::favourite(const kit::Value& data)
{
    // The empty dictionary spares callers a type check: each lookup then behaves as for an absent
    // field.
    return data.isDictionary() ? data : kit::Value::dictionary();
}

QString FavouriteRowCell::field(const kit::Value& dic, const char* key)
{
    return changeString(dic[key], QString(), QString());
}

QString FavouriteRowCell::discount(const kit::Value& dic, const char* key, const QString& name)
{
    // The test is on the text, not the number: "98" gives "按揭98%" and "0" still gives "按揭0%".
    const QString value = field(dic, key);
    return value.isEmpty() ? QString() : name + value + QStringLiteral("%");
}

// Expects the outlets to be in place, so the cell must have been through buildFavouriteRowCell.
// Each label is written even when its field is empty, because a reused row would otherwise keep
// the text of its former item.
void FavouriteRowCell::showShared(const kit::Value& dic)
{
    const QString noFigure = QStringLiteral("暂无统计");
    UnitTypeStrip::setText(nameLab, field(dic, "title"));
    UnitTypeStrip::setText(built_areaLab,
                           changeString_AddPrdfix_AddSuffix(dic["buildarea"], QStringLiteral("m²"), noFigure));
    UnitTypeStrip::setText(get_areaLab, changeString_AddPrdfix_AddSuffix(dic["area"], QStringLiteral("m²"), noFigure));
    UnitTypeStrip::setText(spreadLab, field(dic, "roomtype"));
    UnitTypeStrip::setText(mortgage_discountLab, discount(dic, "mortgage", QStringLiteral("按揭")));
    UnitTypeStrip::setText(full_payment_discountLab, discount(dic, "allfund", QStringLiteral("全款")));
    UnitTypeStrip::showPicture(picImage, dic["imgurl"], QStringLiteral("default_img_220x180"),
                               CellText::EmptyRule::Standard);
}

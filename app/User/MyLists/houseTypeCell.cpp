/*
 * Lays out a unit-type row and fills it from a dictionary. loadFromNib creates the cell and builds
 * its widgets, after which loadDatas can be called for each new unit type; it sets every outlet,
 * so a reused row takes all its contents from the new data. Values become text through
 * changeString, and the figures then get a unit, a percent sign or a placeholder.
 */
#include "User/MyLists/houseTypeCell.h"

#include "AppShell/Widgets/UnitTypeStrip.h"
#include "AppShell/Style/AppStyle.h"
#include "AppShell/Helpers/CellText.h"
#include "User/MyLists/ListPrices.h"
#include "User/MyLists/MyListsStyle.h"

const QString houseTypeCell::kReuseIdentifier = QStringLiteral("houseTypeCell");

using CellText::EmptyRule;
using UnitTypeStrip::picture;
using UnitTypeStrip::setText;
using UnitTypeStrip::showPicture;

void buildhouseTypeCell(houseTypeCell* cell)
{
    // The frame and the offsets below are meant for a row 320 wide: apartmenttype and mortgage
    // both end at 310, which leaves a margin of 10.
    cell->setFrame(QRectF(0, 0, 320, houseTypeCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* c = cell->contentView();
    cell->iamge = picture(c, QRectF(10, 10, 100, 80));
    cell->name = AppStyle::label(c, QRectF(120, 8, 110, 20), MyListsStyle::rowName());
    cell->apartmenttype = AppStyle::label(c, QRectF(230, 8, 80, 20), MyListsStyle::rowKind());
    cell->apartmenttype->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The captions are fixed text, so no outlet keeps them.
    AppStyle::label(c, QRectF(120, 32, 34, 18), MyListsStyle::factCaption(), QStringLiteral("套内"));
    cell->area = AppStyle::label(c, QRectF(152, 32, 66, 18), MyListsStyle::fact());
    AppStyle::label(c, QRectF(220, 32, 34, 18), MyListsStyle::factCaption(), QStringLiteral("建面"));
    cell->buildingarea = AppStyle::label(c, QRectF(252, 32, 66, 18), MyListsStyle::fact());
    AppStyle::label(c, QRectF(120, 52, 34, 18), MyListsStyle::factCaption(), QStringLiteral("均价"));
    cell->avgprice = AppStyle::label(c, QRectF(152, 52, 160, 18), MyListsStyle::factPrice());
    cell->allfund = AppStyle::label(c, QRectF(120, 72, 90, 18), MyListsStyle::discount());
    cell->mortgage = AppStyle::label(c, QRectF(210, 72, 100, 18), MyListsStyle::discount());
}

houseTypeCell* houseTypeCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new houseTypeCell(reuseIdentifier);
    buildhouseTypeCell(cell);
    return cell;
}

houseTypeCell::houseTypeCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

QString houseTypeCell::changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2, EmptyRule::AlsoNullWord);
}

QString houseTypeCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                        const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix, EmptyRule::AlsoNullWord);
}

void houseTypeCell::loadDatas(const kit::Value& data)
{
    const kit::Value dic = data.isDictionary() ? data : kit::Value::dictionary();
    const auto text = [&](const char* key) { return changeString(dic[key], QString(), QString()); };
    // A figure counts when it has a text whose leading integer is not 0.
    const auto present = [&](const char* key) {
        // Going through text first puts a number and a string such as "89" under the same test.
        const QString value = text(key);
        return !value.isEmpty() && kit::Value(value).intValue() != 0;
    };
    const auto figure = [&](const char* key, const QString& unit) {
        // An area of 89 shows as "89m²"; 0 or a missing one shows the placeholder without a unit.
        return present(key) ? text(key) + unit : QStringLiteral(" 待定");
    };
    const auto discount = [&](const char* key, const QString& name) {
        // A value of 98 named "全款" gives "全款98%". Unlike in figure, a value that doesn't count
        // appears as its bare text: "0" stays "0", and a missing one leaves the label empty.
        return present(key) ? name + text(key) + QStringLiteral("%") : text(key);
    };

    showPicture(iamge, dic["iamge"], QStringLiteral("default_img_640x320"), EmptyRule::AlsoNullWord);
    setText(name, text("name"));
    setText(apartmenttype, text("apartmenttype"));
    setText(area, figure("area", QStringLiteral("m²")));
    setText(buildingarea, figure("buildingarea", QStringLiteral("m²")));
    // The price doesn't go through figure: ListPrices formats it and is handed the same
    // placeholder.
    setText(avgprice, ListPrices::perSquareMetre(dic["avgprice"], QStringLiteral(" 待定")));
    setText(allfund, discount("allfund", QStringLiteral("全款")));
    setText(mortgage, discount("mortgage", QStringLiteral("按揭")));
}

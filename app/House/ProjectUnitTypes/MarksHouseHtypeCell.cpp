/*
 * Lays out a favourite unit type's row and fills it from a dictionary. buildMarksHouseHtypeCell
 * places the views and stores those that change in the cell's outlets; loadDatas then writes each
 * outlet on every call, using an empty text or a placeholder where a value is missing. That full
 * overwrite is what lets a row be reused without showing the previous unit type. The text rules
 * themselves lie in CellText, to which both changeString methods forward.
 */
#include "House/ProjectUnitTypes/MarksHouseHtypeCell.h"

#include "House/ProjectUnitTypes/UnitTypeStrip.h"
#include "AppShell/AppStyle.h"
#include "AppShell/CellText.h"

const QString MarksHouseHtypeCell::kReuseIdentifier = QStringLiteral("MarksHouseHtypeCell");

using CellText::EmptyRule;
using UnitTypeStrip::picture;
using UnitTypeStrip::setText;
using UnitTypeStrip::showPicture;

void buildMarksHouseHtypeCell(MarksHouseHtypeCell* cell)
{
    cell->setFrame(QRectF(0, 0, 320, MarksHouseHtypeCell::kRowHeight));
    cell->setBackgroundColor(AppStyle::Colour::white);
    kit::View* c = cell->contentView();
    cell->picImage = picture(c, QRectF(10, 10, 100, 85));
    cell->nameLab = AppStyle::label(c, QRectF(120, 8, 120, 20), AppStyle::text(15, AppStyle::Colour::title));
    cell->priceLab = AppStyle::label(c, QRectF(220, 8, 90, 20), AppStyle::text(13, AppStyle::Colour::price));
    cell->priceLab->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // This caption and the one for the inner area are fixed, so they are not kept in outlets.
    AppStyle::label(c, QRectF(120, 32, 34, 18), AppStyle::text(12, AppStyle::Colour::muted), QStringLiteral("建面"));
    cell->built_areaLab = AppStyle::label(c, QRectF(152, 32, 66, 18), AppStyle::text(12, AppStyle::Colour::body));
    AppStyle::label(c, QRectF(220, 32, 34, 18), AppStyle::text(12, AppStyle::Colour::muted), QStringLiteral("套内"));
    cell->get_areaLab = AppStyle::label(c, QRectF(252, 32, 66, 18), AppStyle::text(12, AppStyle::Colour::body));
    cell->spreadLab = AppStyle::label(c, QRectF(120, 52, 190, 18), AppStyle::text(12, AppStyle::Colour::body));
    cell->full_payment_discountLab =
        AppStyle::label(c, QRectF(120, 72, 90, 18), AppStyle::text(12, AppStyle::Colour::orange));
    cell->mortgage_discountLab =
        AppStyle::label(c, QRectF(210, 72, 100, 18), AppStyle::text(12, AppStyle::Colour::orange));
    // Runs below the picture across the row, since it joins several discounts; it ends at 98 + 18
    // = 116, within the row's 120 points.
    cell->money_discountLab = AppStyle::label(c, QRectF(10, 98, 300, 18), AppStyle::text(12, AppStyle::Colour::orange));
}

MarksHouseHtypeCell* MarksHouseHtypeCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new MarksHouseHtypeCell(reuseIdentifier);
    // The outlets are null until this call, so it has to come before any loadDatas.
    buildMarksHouseHtypeCell(cell);
    return cell;
}

MarksHouseHtypeCell::MarksHouseHtypeCell(const QString& reuseIdentifier)
    : kit::TableViewCell(Style::Default, reuseIdentifier)
{
}

QString MarksHouseHtypeCell::changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString MarksHouseHtypeCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                              const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

void MarksHouseHtypeCell::loadDatas(const kit::Value& data)
{
    // Anything but a dictionary is treated as an empty one: the row then falls back to its
    // placeholders instead of keeping old figures.
    const kit::Value dic = data.isDictionary() ? data : kit::Value::dictionary();
    // Prefix and fallback are both empty, so an unusable value yields an empty text, which the
    // tests below rely on.
    const auto text = [&](const char* key) { return changeString(dic[key], QString(), QString()); };
    // Unlike the commented row, a discount of 0 is shown: only an empty text leaves it out.
    const auto discount = [&](const char* key, const QString& name, const QString& tail) {
        // A value of 95 under the name "全款" gives "全款95%" and the tail. A missing one drops name,
        // percent sign and tail together, leaving no gap in the joined line.
        return text(key).isEmpty() ? QString() : name + text(key) + QStringLiteral("%") + tail;
    };
    const QString price = text("tprice");
    const QString blanks = QStringLiteral("    ");

    setText(nameLab, text("title"));
    // A missing price and a price of 0 both read "待定"; 12000 reads "12000元/m²".
    setText(priceLab,
            !price.isEmpty() && kit::Value(price).intValue() != 0 ? price + QStringLiteral("元/m²")
                                                                  : QStringLiteral("待定"));
    // The second argument follows the value, whatever its parameter is called, and the third
    // replaces an unusable value, so the placeholder carries no unit.
    setText(built_areaLab,
            changeString_AddPrdfix_AddSuffix(dic["buildarea"], QStringLiteral("m²"), QStringLiteral("暂无统计")));
    setText(get_areaLab,
            changeString_AddPrdfix_AddSuffix(dic["area"], QStringLiteral("m²"), QStringLiteral("暂无统计")));
    setText(spreadLab, text("roomtype"));
    // The two short labels show one discount each and need no tail; the joined line below repeats
    // them with blanks between.
    setText(mortgage_discountLab, discount("mortgage", QStringLiteral("按揭"), QString()));
    setText(full_payment_discountLab, discount("allfund", QStringLiteral("全款"), QString()));
    // With allfund 95, mortgage 97, no staging and an offer, the line reads "全款95%", four blanks,
    // "按揭97%", four blanks and the offer's text.
    setText(money_discountLab,
            discount("allfund", QStringLiteral("全款"), blanks) + discount("mortgage", QStringLiteral("按揭"), blanks) +
                discount("staging", QStringLiteral("分期"), blanks) + text("favorable"));
    showPicture(picImage, dic["imgurl"], QStringLiteral("default_img_220x180"), EmptyRule::Standard);
}

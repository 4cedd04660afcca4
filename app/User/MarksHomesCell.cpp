/*
 * Creates a table row and fills it from one dictionary of room data. loadFromNib pairs
 * construction with the layout builder; the constructor alone leaves the outlets null, so
 * loadDatas belongs after loadFromNib. loadDatas turns fields into text through the CellText
 * wrappers, sends the price through priceText, and hands the results to the labels and the
 * picture.
 */
#include "User/MarksHomesCell.h"

#include "House/ProjectUnitTypes/UnitTypeStrip.h"
#include "AppShell/CellText.h"

const QString MarksHomesCell::kReuseIdentifier = QStringLiteral("marksHomesCellIdentifier");

MarksHomesCell* MarksHomesCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new MarksHomesCell(reuseIdentifier);
    buildMarksHomesCell(cell);
    return cell;
}

MarksHomesCell::MarksHomesCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

QString MarksHomesCell::changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString MarksHomesCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                         const QString& AddSuffix)
{
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, AddSuffix);
}

// The branch is chosen on the unrounded price, and one decimal is kept afterwards: 12345 is not
// below 10000, so it is divided to 1.2345 and shown as "￥1.2万".
QString MarksHomesCell::priceText(const kit::Value& tprice)
{
    const float price = tprice.floatValue();
    if (price == 0)
        return QStringLiteral("待定");
    if (price < 10000)
        return QStringLiteral("￥%1").arg(static_cast<double>(price), 0, 'f', 1);
    return QStringLiteral("￥%1万").arg(static_cast<double>(price / 10000), 0, 'f', 1);
}

void MarksHomesCell::loadDatas(const kit::Value& data)
{
    // Anything but a dictionary becomes an empty one, so the lookups below need no type check and
    // every label is still set, also on a reused row.
    const kit::Value dic = data.isDictionary() ? data : kit::Value::dictionary();
    const auto text = [&](const char* key) { return changeString(dic[key], QString(), QString()); };
    // The discount labels show a 0 with its prefix (only an empty text leaves them blank); the
    // combined line leaves out a discount whose integer value is 0.
    const auto discount = [&](const char* key, const QString& name) {
        return text(key).isEmpty() ? QString() : name + text(key) + QStringLiteral("%");
    };
    // The number decides whether the part appears, while the field's text is what gets printed.
    // The four trailing spaces separate it from the next part.
    const auto part = [&](const char* key, const QString& name) {
        return dic[key].intValue() != 0 ? name + text(key) + QStringLiteral("%    ") : QString();
    };

    UnitTypeStrip::setText(nameLab, text("title"));
    UnitTypeStrip::setText(priceLab, priceText(dic["tprice"]));
    // The unit goes in as AddPrdfix and the wording for a missing area as AddSuffix, so go by the
    // position of the arguments here.
    UnitTypeStrip::setText(
        built_areaLab,
        changeString_AddPrdfix_AddSuffix(dic["buildarea"], QStringLiteral("m²"), QStringLiteral("暂无统计")));
    UnitTypeStrip::setText(
        get_areaLab, changeString_AddPrdfix_AddSuffix(dic["area"], QStringLiteral("m²"), QStringLiteral("暂无统计")));
    UnitTypeStrip::setText(spreadLab, text("roomtype"));
    UnitTypeStrip::setText(mortgage_discountLab, discount("mortgage", QStringLiteral("按揭")));
    UnitTypeStrip::setText(full_payment_discountLab, discount("allfund", QStringLiteral("全款")));
    // Joined in a fixed order with the free text last: allfund 97 and mortgage 0 with no staging
    // give "全款97%    " followed by the favorable text.
    UnitTypeStrip::setText(money_discountLab,
                           part("allfund", QStringLiteral("全款")) + part("mortgage", QStringLiteral("按揭")) +
                               part("staging", QStringLiteral("分期")) + text("favorable"));
    UnitTypeStrip::showPicture(picImage, dic["imgurl"], QStringLiteral("default_img_220x180"),
                               CellText::EmptyRule::Standard);
}

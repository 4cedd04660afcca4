/*
 * Fills the figures row of a unit type and passes the calculator tap to the page. loadFromNib
 * constructs the cell and has buildModeCell set it up; loadDatas then writes each outlet that is
 * present. totalOf decides both the figure and its unit, so the two cannot disagree. The unit
 * label is placed last, as its position depends on the figure already set.
 */
#include "House/ProjectUnitTypes/ModeCell.h"

#include "AppShell/Helpers/CellText.h"
#include "kit/ui/TextMeasurer.h"

#include <optional>

const QString ModeCell::kReuseIdentifier = QStringLiteral("modeCellIdentifier");

namespace {

// The value's text, or the empty text for nothing (a missing key or JSON null).
QString plainText(const kit::Value& value)
{
    // Without this test a JSON null would show as "<null>" in the row.
    return value.isNothing() ? QString() : CellText::textOf(value);
}

// One discount of the feature line: "全款95%    ", or nothing when there is no figure.
QString discount(const QString& name, const kit::Value& value)
{
    if (CellText::isEmpty(value))
        return QString();
    return name + CellText::textOf(value) + QStringLiteral("%    ");
}

}  // namespace

ModeCell* ModeCell::loadFromNib(const QString& reuseIdentifier)
{
    auto* cell = new ModeCell(reuseIdentifier);
    buildModeCell(cell);
    return cell;
}

ModeCell::ModeCell(const QString& reuseIdentifier) : kit::TableViewCell(Style::Default, reuseIdentifier) {}

QString ModeCell::changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2)
{
    return CellText::changeString(value, AddString1, AddString2);
}

QString ModeCell::changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix, const QString&)
{
    // This row never shows the fallback: an unusable value leaves its caption alone.
    return CellText::changeString_AddPrdfix_AddSuffix(value, AddPrdfix, QString());
}

ModeCell::Total ModeCell::totalOf(const kit::Value& total)
{
    // The empty text in the default Total is what loadDatas reads as a pending price.
    if (CellText::isEmpty(total))
        return {};
    // What is not an amount is shown as the reply wrote it.
    const std::optional<kit::Money> amount = kit::Money::fromValue(total);
    // The comparison is strict: 10000 stays as written in yuan, while 1234600 becomes "123.46" in
    // ten thousands.
    if (amount && *amount > kTenThousand)
        return {amount->tenThousands(2), true};
    return {CellText::textOf(total), false};
}

void ModeCell::loadDatas(const kit::Value& dic)
{
    // Returning before any label is touched leaves the texts of an earlier call standing.
    if (!dic.isDictionary() || dic.isEmpty())
        return;

    const Total total = totalOf(dic["totalprice"]);
    const bool pending = total.text.isEmpty();
    if (label_total_price)
        label_total_price->setText(pending ? QStringLiteral("待定") : total.text);
    if (label_unit) {
        // layoutUnitText is the caption kept for ten thousands. The label is written on each call,
        // so a later, smaller total gets "元" again.
        label_unit->setText(total.inTenThousands ? layoutUnitText : QStringLiteral("元"));
        // The word "待定" takes no unit, and a later total brings the label back.
        label_unit->setHidden(pending);
        if (label_total_price) {
            // The unit follows the figure, whatever its width.
            QRectF frame = label_unit->frame();
            // Measures the text set above, so the figure must be written first. A figure at x = 10
            // and 60 wide puts the unit at 10 + 60 + 2 = 72.
            frame.moveLeft(label_total_price->frame().x() +
                           kit::TextMeasurer::width(label_total_price->text(), label_total_price->font()) + 2);
            label_unit->setFrame(frame);
        }
    }

    // With salenum 12 the line reads "可售房源12套"; without a usable number only the caption remains.
    if (label_sale_count)
        label_sale_count->setText(QStringLiteral("可售房源") +
                                  changeString_AddPrdfix_AddSuffix(dic["salenum"], QStringLiteral("套"), QString()));
    if (label_feature) {
        // Each discount present brings its own four trailing blanks, so a missing one leaves no
        // gap and the offer's text can follow directly.
        label_feature->setText(discount(QStringLiteral("全款"), dic["allfund"]) +
                               discount(QStringLiteral("按揭"), dic["mortgage"]) +
                               discount(QStringLiteral("分期"), dic["staging"]) + plainText(dic["favorable"]));
    }
    if (label_house_type)
        label_house_type->setText(QStringLiteral("居室分布 ") + plainText(dic["apartmenttype"]));
    if (label_area)
        label_area->setText(QStringLiteral("面积") +
                            changeString_AddPrdfix_AddSuffix(dic["buildarea"], QStringLiteral("m²"), QString()));
}

void ModeCell::calculatorAction(kit::Button*)
{
    // lock() yields nothing once the page is gone, so the tap is then ignored; otherwise it keeps
    // the page alive during the call.
    if (auto delegate = delegate_.lock())
        delegate->calculatorHandle();
}

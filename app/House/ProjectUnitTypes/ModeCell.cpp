#include "House/ProjectUnitTypes/ModeCell.h"

#include "AppShell/Helpers/CellText.h"
#include "kit/ui/TextMeasurer.h"

const QString ModeCell::kReuseIdentifier = QStringLiteral("modeCellIdentifier");

namespace {

QString textOf(const kit::Value& value)
{
    return value.isString() ? value.toString() : value.description();
}

// The value's text, or the empty text for nothing (a missing key or JSON null).
QString plainText(const kit::Value& value)
{
    return value.isNothing() ? QString() : textOf(value);
}

// One discount of the feature line: "全款95%    ", or nothing when there is no figure.
QString discount(const QString& name, const kit::Value& value)
{
    if (CellText::isEmpty(value))
        return QString();
    return name + textOf(value) + QStringLiteral("%    ");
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

void ModeCell::loadDatas(const kit::Value& dic)
{
    if (!dic.isDictionary() || dic.isEmpty())
        return;

    const kit::Value total = dic["totalprice"];
    QString totalText = CellText::isEmpty(total) ? QString() : textOf(total);
    bool inTenThousands = false;
    if (!totalText.isEmpty()) {
        const float yuan = kit::Value(totalText).floatValue();
        if (yuan > kTenThousand) {
            totalText = QString::asprintf("%.2f", static_cast<double>(yuan / kTenThousand));
            inTenThousands = true;
        }
    }
    const bool pending = totalText.isEmpty();
    if (label_total_price)
        label_total_price->setText(pending ? QStringLiteral("待定") : totalText);
    if (label_unit) {
        label_unit->setText(inTenThousands ? layoutUnitText : QStringLiteral("元"));
        label_unit->setHidden(pending);
        if (label_total_price) {
            // The unit follows the figure, whatever its width.
            QRectF frame = label_unit->frame();
            frame.moveLeft(label_total_price->frame().x() +
                           kit::TextMeasurer::width(label_total_price->text(), label_total_price->font()) + 2);
            label_unit->setFrame(frame);
        }
    }

    if (label_sale_count)
        label_sale_count->setText(QStringLiteral("可售房源") +
                                  changeString_AddPrdfix_AddSuffix(dic["salenum"], QStringLiteral("套"), QString()));
    if (label_feature) {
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
    if (auto delegate = delegate_.lock())
        delegate->calculatorHandle();
}

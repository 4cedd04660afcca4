#pragma once

#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

#include <memory>

// What a ModeCell tells the page it sits on.
class ModeCellDelegate {
public:
    virtual ~ModeCellDelegate() = default;
    virtual void calculatorHandle() = 0;
};

// The figures of one unit type: total price with its unit, units for sale, the payment discounts
// with the offer, the room layout and the area, and a button to the mortgage calculator.
class ModeCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "modeCellIdentifier"
    static constexpr double kRowHeight = 110;
    // A total above this is shown in ten thousands (the layout's `label_unit` text).
    static constexpr kit::Money kTenThousand = kit::Money::fromYuan(10000);

    static ModeCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit ModeCell(const QString& reuseIdentifier);

    // Fills the labels from the unit-type detail dictionary; a null or empty one changes nothing.
    void loadDatas(const kit::Value& dic);
    // The total as the row shows it: in ten thousands ("123.46") above ten thousand yuan, else as
    // the reply has it; empty when the reply has none (the row then shows "待定").
    struct Total {
        QString text;
        bool inTenThousands = false;
    };
    static Total totalOf(const kit::Value& total);
    void calculatorAction(kit::Button* sender);

    // Not retained: a page that has gone hears nothing.
    void setDelegate(const std::weak_ptr<ModeCellDelegate>& delegate) { delegate_ = delegate; }
    std::shared_ptr<ModeCellDelegate> delegate() const { return delegate_.lock(); }

    // The prefix and the value, or the prefix and the fallback when the value is unusable.
    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    // The value and the suffix, or the empty text when the value is unusable.
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);

    // Outlets of the layout.
    QPointer<kit::Label> label_total_price;
    QPointer<kit::Label> label_sale_count;
    QPointer<kit::Label> label_feature;
    QPointer<kit::Label> label_house_type;
    QPointer<kit::Label> label_area;
    QPointer<kit::Label> label_unit;
    QPointer<kit::Button> calculatorButton;
    // The caption of the layout's unit label, shown for totals in ten thousands.
    QString layoutUnitText;

private:
    std::weak_ptr<ModeCellDelegate> delegate_;
};

// The layout "ModeCell": a row 110 points high with the outlets in place.
void buildModeCell(ModeCell* cell);

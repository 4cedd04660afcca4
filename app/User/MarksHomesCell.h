#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A favourite room: picture, the room's name, its total price, built and inner areas, layout and
// the payment discounts.
class MarksHomesCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "marksHomesCellIdentifier"
    static constexpr double kRowHeight = 113;

    static MarksHomesCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit MarksHomesCell(const QString& reuseIdentifier);

    void loadDatas(const kit::Value& data);

    // The total price: "￥8500.0" below ten thousand, "￥120.0万" from there, "待定" for 0 (a
    // missing or non-numeric price reads as 0).
    static QString priceText(const kit::Value& tprice);

    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);

    // Outlets of the layout.
    QPointer<kit::Label> nameLab;
    QPointer<kit::Label> priceLab;
    QPointer<kit::Label> built_areaLab;
    QPointer<kit::Label> get_areaLab;
    QPointer<kit::Label> spreadLab;
    QPointer<kit::Label> mortgage_discountLab;
    QPointer<kit::Label> full_payment_discountLab;
    QPointer<kit::Label> money_discountLab;
    QPointer<kit::ImageView> picImage;
};

// The layout "MarksHomesCell".
void buildMarksHomesCell(MarksHomesCell* cell);

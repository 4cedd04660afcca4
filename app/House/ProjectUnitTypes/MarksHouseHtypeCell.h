/*
 * Declares a table row whose views are public outlets, filled by the layout function and rewritten
 * by loadDatas.
 */
#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A favourite unit type: picture, name, price, built and inner areas, layout and the discounts.
class MarksHouseHtypeCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "MarksHouseHtypeCell"
    // The layout function sizes the cell with this value, and its lowest label ends 4 points above
    // it, so a smaller height would cut into the discounts.
    static constexpr double kRowHeight = 120;

    static MarksHouseHtypeCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    // Sets only the style and the identifier; a cell made this way has null outlets until
    // buildMarksHouseHtypeCell runs.
    explicit MarksHouseHtypeCell(const QString& reuseIdentifier);

    void loadDatas(const kit::Value& data);

    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);

    // QPointers do not own the views: each turns null by itself when its view is deleted.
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

// The layout "MarksHouseHtypeCell".
void buildMarksHouseHtypeCell(MarksHouseHtypeCell* cell);

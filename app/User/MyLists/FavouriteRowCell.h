#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// What the favourite room and unit-type rows share: a picture with the name, the price, the
// built and inner areas, the layout, the full-payment and mortgage discounts and a combined line
// of discounts, in the same places. Each row fills the price and the combined line its own way.
class FavouriteRowCell : public kit::TableViewCell {
    Q_OBJECT

public:
    explicit FavouriteRowCell(const QString& reuseIdentifier);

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

protected:
    // The favourite as a dictionary (anything else as an empty one).
    static kit::Value favourite(const kit::Value& data);
    // A field as text, empty for null or absent.
    static QString field(const kit::Value& dic, const char* key);
    // A discount as "<name><value>%": a 0 shows with its name, only an empty text leaves it out.
    static QString discount(const kit::Value& dic, const char* key, const QString& name);
    // Fills all but the price and the combined line: the name, both areas ("暂无统计" without one),
    // the layout, the two discount labels and the picture.
    void showShared(const kit::Value& dic);
};

// The layout both rows take: 320 by `rowHeight` points, the combined line at `discountLineY`.
void buildFavouriteRowCell(FavouriteRowCell* cell, double rowHeight, double discountLineY);

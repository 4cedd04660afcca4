#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A unit type a user commented on: picture, name, layout, areas, average price and the two
// payment discounts. A figure that is missing or 0 shows " 待定".
class houseTypeCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "houseTypeCell"
    static constexpr double kRowHeight = 100;

    static houseTypeCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);
    explicit houseTypeCell(const QString& reuseIdentifier);

    // A dictionary; a JSON null or an empty one fills the row as from an empty dictionary.
    void loadDatas(const kit::Value& data);

    // The null-safe pair; this row also counts the text "(null)" as empty.
    static QString changeString(const kit::Value& value, const QString& AddString1, const QString& AddString2);
    static QString changeString_AddPrdfix_AddSuffix(const kit::Value& value, const QString& AddPrdfix,
                                                    const QString& AddSuffix);

    QPointer<kit::ImageView> iamge;
    QPointer<kit::Label> name;
    QPointer<kit::Label> apartmenttype;
    QPointer<kit::Label> area;
    QPointer<kit::Label> buildingarea;
    QPointer<kit::Label> avgprice;
    QPointer<kit::Label> allfund;
    QPointer<kit::Label> mortgage;
};

// The layout "houseTypeCell".
void buildhouseTypeCell(houseTypeCell* cell);

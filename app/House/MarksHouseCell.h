#pragma once

#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A marked-project row: eight outlets from its layout and no filling of its own (lists that ask
// for it under its identifier fill a HouseCell instead).
class MarksHouseCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "MarksHouseCellIdentifier"

    static MarksHouseCell* loadFromNib();
    explicit MarksHouseCell(const QString& reuseIdentifier = kReuseIdentifier);

    void awakeFromNib() {}

    QPointer<kit::ImageView> picImage;
    QPointer<kit::Label> nameLab;
    QPointer<kit::Label> priceLab;
    QPointer<kit::Label> timeLab;
    QPointer<kit::Label> addressLab;
    QPointer<kit::Label> youhuiLab;
    QPointer<kit::Label> xuqiuLab;
    QPointer<kit::Label> saleNumLab;
};

// The layout "MarksHouseCell".
void buildMarksHouseCell(MarksHouseCell* cell);

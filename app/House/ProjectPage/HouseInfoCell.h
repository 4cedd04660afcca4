#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A project's headline facts in one row: name, average price (or "待定"), opening and delivery
// dates, address, traffic and the payment plans with the offer.
class HouseInfoCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static HouseInfoCell* loadFromNib(const QString& reuseIdentifier = QString());
    explicit HouseInfoCell(const QString& reuseIdentifier);

    // Fills the row from a project dictionary (nothing happens for none) and keeps the
    // dictionary under the setting `title`.
    void loadDatas(const kit::Value& dictionary);

    QPointer<kit::Label> title;
    QPointer<kit::Label> yuanLab;
    QPointer<kit::Label> averagepriveLab;
    QPointer<kit::Label> openingtimeLab;
    QPointer<kit::Label> submittimeLab;
    QPointer<kit::Label> addressLab;
    QPointer<kit::Label> trafficLab;
    QPointer<kit::Label> allfundLab;
    QPointer<kit::Label> mortgageLab;
    QPointer<kit::Label> favorableLab;
    QPointer<kit::Label> label_staging;
};

void buildHouseInfoCell(HouseInfoCell* cell);

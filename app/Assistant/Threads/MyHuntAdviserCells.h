#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/ImageView.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// The adviser page's head row: the analyst's picture, name, signature and explanation.
class MyHAHeadCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static inline const QString kReuseIdentifier = QStringLiteral("MyHAHeadCell");
    MyHAHeadCell();

    // The adviser record (MyHuntAdviserModel's dataDic).
    void setModel(const kit::Value& dataDic);
    // The row's height for an explanation.
    static double cellHeightWithMutableLabelStr(const QString& explain);

    QPointer<kit::ImageView> headImgV;
    QPointer<kit::Label> nameLabel;
    QPointer<kit::Label> sigLabel;
    QPointer<kit::Label> explainLabel;
};

// A titled row of the adviser page with a disclosure indicator.
class HADetailCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static inline const QString kReuseIdentifier = QStringLiteral("HADetailCell");
    HADetailCell();

    QPointer<kit::Label> titleLabel;
};

// The layouts "MyHAHeadCell" and "HADetailCell".
void buildMyHAHeadCell(MyHAHeadCell* cell);
void buildHADetailCell(HADetailCell* cell);

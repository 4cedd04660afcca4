#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Label.h"
#include "kit/ui/TableView.h"

#include <QPointer>

// A row of the bill, 70 points high, in one of two modes: a commission item (the customer and
// their state, the project, the date, "佣金" and the amount) or a withdrawal record (the amount,
// its state, the date and "支付宝账户").
class MyBillCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static constexpr double kRowHeight = 70;

    static MyBillCell* loadFromNib(const QString& reuseIdentifier);
    explicit MyBillCell(const QString& reuseIdentifier);

    void loadDatas(const kit::Value& item);
    void loadBillRecordDatas(const kit::Value& record);

    // Outlets of the layout.
    QPointer<kit::Label> billDate;
    QPointer<kit::Label> path;
    QPointer<kit::Label> money;
    QPointer<kit::Label> userNane;
    QPointer<kit::Label> billYype;
    QPointer<kit::Label> RUserLab;
};

// The layout "MyBillCell", and where its kind and date sit in either mode.
void buildMyBillCell(MyBillCell* cell);
void layoutMyBillCell(MyBillCell* cell, bool record);

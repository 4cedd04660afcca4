#pragma once

#include "kit/foundation/Value.h"

#include <QFont>
#include <QString>

// What the adviser page shows of the server's adviser record (`name`, `avatar`, `signature`,
// `explain`, `phone`, `currentcount`, `maxcount`), apart from its widgets.
class MyHuntAdviserModel {
public:
    void setDataDic(const kit::Value& data) { dataDic_ = data.isDictionary() ? data : kit::Value::dictionary(); }
    const kit::Value& dataDic() const { return dataDic_; }

    // The name with "(楼盘分析师)" unless it says so already; nothing for a missing or empty name
    // (the label keeps what it shows).
    QString nameText() const;
    // "管理我关注的楼盘（3/10）"; missing counts read 0.
    QString followedRowTitle() const;
    // The address the call button opens: "tel:" and the phone, or nothing without a phone (a
    // call to nobody is no call).
    QString callAddress() const;
    // The head row's height: the explanation laid out in its font with 10 points between lines in
    // `width`, plus 129.
    static double headHeight(const QString& explain, double width);
    // The explanation's text: drawn by the head row and measured by `headHeight` in this one font.
    static QFont explainFont();

private:
    kit::Value dataDic_ = kit::Value::dictionary();
};

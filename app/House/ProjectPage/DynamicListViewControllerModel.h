#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The dynamics list apart from its widgets: the request it sends, what the reply means, what a
// row opens and the number the call button dials.
class DynamicListViewControllerModel {
public:
    static constexpr int kPageSize = 5;

    void setHid(const QString& value) { hid_ = value; }
    const QString& hid() const { return hid_; }
    void setTitle1(const QString& value) { title1_ = value; }
    const QString& title1() const { return title1_; }
    void setPhone(const QString& value) { phone_ = value; }
    const QString& phone() const { return phone_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }

    // The bar's title: the project's name and "动态列表".
    QString screenTitle() const;

    // The `data` of an accepted reply: its `list`, or no rows when it has none.
    void dynamicsArrived(const kit::Value& data);
    const kit::Value& dynamics() const { return dynamics_; }
    int rowCount() const { return static_cast<int>(dynamics_.count()); }
    bool isLastRow(int row) const { return row == rowCount() - 1; }
    // The id of the dynamic a row opens.
    QString dynamicIdAt(int row) const;

    // The consultant's phone as the call's alert shows it; empty when there is none to call.
    QString callTitle() const;
    // What the call dials once confirmed: "tel:" and the phone, "转" made "," and blanks removed.
    QString dialAddress() const;

private:
    QString hid_;
    QString title1_;
    QString phone_;
    int htype_ = 0;
    kit::Value dynamics_ = kit::Value::array();
};

#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

// A project's basic facts apart from their widgets: the 14 rows' captions and the reply keys they
// show, the values of an accepted reply, the pre-sale licence's picture and each row's place.
//
// Until a reply has arrived every row shows its caption alone, and the licence row shows nothing;
// the licence's caption is wider once the facts are there.
class HouseBasicInfoViewControllerModel {
public:
    static constexpr int kRows = 14;
    static constexpr int kLicenceRow = 13;
    static const QStringList& captions();
    static const QStringList& keys();

    void setHid(const QString& value) { hid_ = value; }
    const QString& hid() const { return hid_; }
    void setHtype(int value) { htype_ = value; }
    int htype() const { return htype_; }
    void setTitle1(const QString& value) { title1_ = value; }
    const QString& title1() const { return title1_; }
    // The bar's title: the project's name and "基本信息".
    QString screenTitle() const;

    // The `data` of an accepted reply.
    void factsArrived(const kit::Value& data);
    const QStringList& values() const { return values_; }
    bool complete() const { return values_.size() >= kRows; }
    // The row's value; empty before the facts have arrived.
    QString valueAt(int row) const;
    // The licence picture's address on the server; empty when the reply has none.
    QString licencePictureAddress() const;

    // Where a row's texts sit and how tall it is: the rows that open a group of facts start 10
    // points down, and a hairline closes the rows that end one.
    static double rowHeight(int row);
    static double textTop(int row);
    static bool closesGroup(int row) { return row == 1 || row == 9; }
    double captionWidth(int row) const { return row == kLicenceRow && complete() ? 80 : 70; }

private:
    QString hid_;
    int htype_ = 0;
    QString title1_;
    QStringList values_;
};

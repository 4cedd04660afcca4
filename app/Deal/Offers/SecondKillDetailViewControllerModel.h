#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// The flash-sale order form without widgets: the room's texts from the detail, the buyer's
// choices and the order they send.
//
// - Prices show as the server sent them; the price a square metre is the old price over the
//   building area, "--" without an area (never "inf" or "nan").
// - The sex is coded 0 female, 1 male, as this order codes it; the form starts at female, and
//   each change a finger makes flips it.
// - The certificate type is the chosen button's position plus 1 (an ID card, 1, at first).
// - The pay mode sent is 2 offline, 1 online (online at first); an accepted offline order goes
//   to its offline result page.
class SecondKillDetailViewControllerModel {
public:
    void setRow(const kit::Value& row) { row_ = row; }
    const kit::Value& row() const { return row_; }
    kit::Value saleId() const { return row_[QStringLiteral("id")]; }

    // An accepted detail (a dictionary).
    void setDetail(const kit::Value& detail) { detail_ = detail; }
    const kit::Value& detail() const { return detail_; }

    // A field of the detail as text ("hname", "building", "danyuan", "floor", "roomnumber",
    // "area", "tarea"), empty when absent.
    QString text(const QString& key) const;
    QString salePriceText() const;
    QString oldPriceText() const;
    QString totalText() const { return salePriceText(); }
    QString unitPriceText() const;

    int sex() const { return sex_; }
    // Whether the sex switch shows on: female.
    bool sexSwitchOn() const { return sex_ != 1; }
    void flipSex() { sex_ = sex_ == 1 ? 0 : 1; }

    int certificateType() const { return certificateType_; }
    void chooseCertificate(int index) { certificateType_ = index + 1; }

    bool isOffline() const { return offline_; }
    void setOffline(bool offline) { offline_ = offline; }
    int payMode() const { return offline_ ? 2 : 1; }

    // What the order sends: the sale, the buyer's region, the typed fields and the choices.
    struct Order {
        kit::Value saleId;
        QString region;
        QString name;
        QString mobile;
        int certificateType = 1;
        QString certificateNumber;
        int sex = 0;
        QString address;
        int payMode = 1;
    };
    Order order(const QString& region, const QString& name, const QString& mobile, const QString& certificateNumber,
                const QString& address) const;

private:
    kit::Value row_{};
    kit::Value detail_ = kit::Value::dictionary();
    int sex_ = 0;
    int certificateType_ = 1;
    bool offline_ = false;
};

#pragma once

#include "kit/foundation/Value.h"

#include <QString>
#include <QUrl>

// What the coupon and group-purchase detail pages read alike, without widgets: the offer row they
// open with, the accepted detail, its picture's address, title and description, and whether the
// user already signed up for (or holds) the offer. Each page's model adds its own figures.
class OfferDetailScreenModel {
public:
    // `pictureKey` names the detail's picture path ("image", "imgurl").
    explicit OfferDetailScreenModel(QString pictureKey);

    void setRow(const kit::Value& row) { row_ = row; }
    const kit::Value& row() const { return row_; }

    // An accepted detail (a dictionary); the page shows nothing of a refused one.
    void setDetail(const kit::Value& detail) { detail_ = detail; }
    const kit::Value& detail() const { return detail_; }

    // The picture's address: the server's path ("/upload/...") under its root.
    QUrl pictureUrl() const;
    QString title() const;
    // The description, a page of HTML.
    QString content() const;
    // Whether the detail says the user signed up already (`isenroll`).
    bool isSignedUp() const;

    // The main button once signed up.
    static const QString kSignedUpTitle;  // "已报名"

protected:
    kit::Value row_{};
    kit::Value detail_ = kit::Value::dictionary();

private:
    QString pictureKey_;
};

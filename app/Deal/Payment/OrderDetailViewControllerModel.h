#pragma once

#include "Deal/Payment/PayOrderKind.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <optional>

// The order detail apart from its widgets: what each row of "user/order/show" shows, whether the
// order can still be paid here, and what the pay button hands the payment screen.
//
// - An order still to pay (state 1) shows the pay button; any other state, or no detail yet, hides
//   it. An order of my orders paid at the sales office (its row's `paytype` 2) has no pay block.
// - Money rows go through kit::Money to the cent; "--" stands for what is no amount.
// - A name or payment time the server sends as null leaves the row as it was.
class OrderDetailViewControllerModel {
public:
    // The order's row of my orders (`orderid`, `paytype`).
    void setOrderInfo(const kit::Value& row) { orderInfo_ = row; }
    const kit::Value& orderInfo() const { return orderInfo_; }
    // The `data` of the detail's reply.
    void setDetail(const kit::Value& data) { detail_ = data; }
    const kit::Value& detail() const { return detail_; }

    QString buildingName() const;
    std::optional<QString> goodsName() const;
    QString countText() const;
    QString unitPrice() const { return unitPriceText(detail_[QStringLiteral("price")]); }
    QString totalPrice() const { return totalPriceText(detail_[QStringLiteral("totalprice")]); }
    // The payment time with the date and time apart ("2025-12-06 10:00:00").
    std::optional<QString> payTime() const;
    // "在线支付", "线下支付", or nothing for another way.
    QString payWay() const;
    QString stateText() const;
    bool showsPayButton() const;
    bool showsPayBlock() const;

    // The kind the payment screen is opened with (None before the detail arrived).
    PayOrderKind payKind() const;
    // What the payment screen is handed: {data: the order id}.
    kit::Value payOrder() const;

    // The captions of the two money rows: what one costs and what the order comes to ("合计", as
    // my orders says). A room subscription is paid by its deposit, which is all the order holds:
    // its row says "定金", never a word a buyer could take for the room's price.
    struct MoneyCaptions {
        QString unit;
        QString total;
    };
    MoneyCaptions moneyCaptions() const;

    // "¥1200.00", a unit price and a total alike.
    static QString unitPriceText(const kit::Value& price);
    static QString totalPriceText(const kit::Value& total);

private:
    kit::Value orderInfo_;
    kit::Value detail_;
};

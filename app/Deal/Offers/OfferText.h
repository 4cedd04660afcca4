#pragma once

#include "kit/foundation/Value.h"

#include <QString>

// What the offer screens write from a reply, and what their order forms check, without widgets.
namespace OfferText {

// A flash-sale price (kit::Money from the reply): "￥9999.9" below 10000, "￥1.0万" from 10000 up,
// each to one place by the money rounding rule; "￥--" for what is no amount.
QString rowPrice(const kit::Value& yuan);
// A price as the reply gives it, exactly ("1999.9", "100000"); the empty text for no amount.
QString exactPrice(const kit::Value& yuan);
// The date part of a server time: its first 10 characters (the whole text when shorter).
QString datePart(const kit::Value& serverTime);
// The date of a server time: the text before its first "T", or before its blank for a server
// that writes one there instead.
QString beforeT(const kit::Value& serverTime);
// A coupon's value: {caption, amount} — "抵房款:" and "5.0%" for `valuetype` 1, else "抵现金:"
// and "500.0元" (kit::Money to one place); "--" in place of a value that is no number.
struct CouponValue {
    QString caption;
    QString amount;
};
CouponValue couponValue(const kit::Value& valuetype, const kit::Value& value);
// The price of one square metre to the cent, price over area (kit::Money); "--" when the area is
// 0, missing or no number, or the price no amount (never "inf" or "nan").
QString unitPrice(const kit::Value& price, const kit::Value& area);

// The certificate types of the order forms, in their order; the type sent is the position plus 1.
QStringList certificateTypes();
// Whether `number` is fit for the certificate type: an ID card's 15 or 18 characters (digits, the
// last also "x" or "X"); a passport's or a business licence's 1 to 30 letters, digits or "-".
bool validCertificate(int ctype, const QString& number);
// A mainland mobile number as the coupon form accepts it.
bool validMobile(const QString& number);

}  // namespace OfferText

#pragma once

#include "kit/foundation/Money.h"
#include "kit/foundation/Value.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// The rules of the room-number booking and the room subscription forms, without widgets: what the
// choice lists hold, what a form must have before it is sent, what it sends, and the figures the
// subscription form shows.
namespace OrderFormModel {

// What a form's submit comes to: the first missing input's message, or the order's parameters.
struct Built {
    QString error;
    kit::Value params;
};

// The certificate types, by their titles: 1 身份证, 2 护照, 3 营业执照.
QStringList certificateRows();
QString certificateTitle(int type);

// An amount to pay as the server gives it, exactly (kit::Money): "￥50000", "￥1999.9"; "--" when the
// reply has none.
QString amountText(const kit::Value& yuan);

// The four entered fields the forms check first, with all blanks removed, in this order.
QString missingBuyerField(const QString& name, const QString& idnumber, const QString& tel, const QString& address);
// The longest texts the server keeps of the buyer, in UTF-16 units as it counts them.
inline constexpr qsizetype kLongestName = 20;
inline constexpr qsizetype kLongestCertificateNumber = 30;
inline constexpr qsizetype kLongestAddress = 100;
// What is wrong with the buyer's part of a form, told before it is sent, field by field in the
// form's order and words: a missing field (as above); then what the server would refuse: a
// character nobody types (kit::TypedText) in the name, number or address, a name or an address
// too long, a name that is no person's name (kit::TypedText::isPersonName), an identity card number (certificate type
// 1) whose check character does not hold or another certificate's number too long, a phone that is not a mainland
// mobile number. Empty when nothing is.
QString buyerFieldError(const QString& name, int cardtype, const QString& idnumber, const QString& tel,
                        const QString& address);
// The certificate number as it is checked and sent: an identity card's without the blanks typed
// to read it in groups; another certificate's as typed.
QString certificateNumber(int cardtype, const QString& idnumber);

// The sex a form sends from its switch (on: a woman): 2 on, 1 off.
inline int sexOfSwitch(bool on)
{
    return on ? 2 : 1;
}
// Whether the switch starts on: unless the stored login data says a man (1).
bool switchStartsOn(const kit::Value& storedSex);

// The room-number booking.
namespace BayNum {
QStringList floorRows();
std::pair<int, int> floorRange(int row);  // {0, 0} outside the rows
QStringList unitTypeRows();

struct Form {
    QString name, idnumber, tel, address;
    int cardtype = 1;
    int sex = 1;
    int isonline = 2;
    int minfloor = 0, maxfloor = 0;
    QString housetype;
    QString priceLow, priceHeight;
    QString htype;
    QString equipment;
    kit::Value houseInfoDic;
};
// The order's parameters ("user/mycoupon/number"), or the message of the first missing input.
// The smaller amount (by its leading digits) goes as `minprice`, each as typed.
Built build(const Form& form);
}  // namespace BayNum

// The room subscription.
namespace Room {
inline const QStringList mortgageRows = {QStringLiteral("一成"), QStringLiteral("二成"), QStringLiteral("三成"),
                                         QStringLiteral("四成"), QStringLiteral("五成"), QStringLiteral("六成"),
                                         QStringLiteral("七成"), QStringLiteral("八成"), QStringLiteral("九成")};

// The figures of the form, each through kit::Money, exact to the cent, rounded half away from zero
// where a rate or an area divides; "--" in place of a figure the room's data does not give, so no
// "(null)", "inf" or "nan" reaches the screen.
// The unit price, to the cent: the total over the construction area.
QString unitPriceText(const kit::Value& total, const kit::Value& buildarea);
// The room's total, "￥593400.00".
QString totalPriceText(const kit::Value& total);
// The discount of a purchase mode (1 full payment, 2 mortgage, 3 instalment), per cent off: the
// room page's `allfund` and `mortgage`, the room's own `staging`.
kit::Value planRate(int buytype, const kit::Value& purchaseData, const kit::Value& roomDetailData);
// The contract total, what the order records: the total less the chosen mode's discount (per
// cent off; none when the project gives none), then less the chosen coupon (valuetype 1: that
// percentage of it; otherwise that many yuan), each to the cent, never below nothing. Nothing
// when the total, or the chosen coupon's value, is not given.
std::optional<kit::Money> contractTotal(const kit::Value& total, const kit::Value& planRate,
                                        const kit::Value& coupon = kit::Value());
// The contract total as the form shows it: without a coupon above 10000 "54.59 万", else
// "9000.00"; with a coupon "￥" and the amount to the cent; "--" for nothing.
QString contractTotalText(const kit::Value& total, const kit::Value& planRate, const kit::Value& coupon = kit::Value());
// An area in square metres as the server gives it, "89.5㎡".
QString areaText(const kit::Value& area);

struct Form {
    QString name, idnumber, tel, address;
    int cardtype = 1;
    int sex = 1;
    int buytype = 1;  // 1 full payment, 2 mortgage, 3 instalment
    int isonline = 1;  // 1 online, 2 offline
    QString mortgageRatio;  // the chosen ratio's title, for a mortgage
    QString fid;  // the chosen coupon, or empty
    QString aid;  // the project's current activity, or empty
    QString equipment;
    kit::Value purchaseData;
};
// The order's parameters ("/user/mycoupon/house"), or the message of the first missing input. It
// carries the certificate type (`ctype`) with the number, the mortgage ratio (`ratio`) for a
// mortgage and the activity (`aid`).
Built build(const Form& form);
}  // namespace Room

}  // namespace OrderFormModel

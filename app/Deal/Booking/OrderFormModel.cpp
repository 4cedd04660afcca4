/*
 * Checks what the buyer typed, turns a filled form into order parameters and formats the figures
 * on the subscription form. Both build functions run buyerFieldError first, which itself starts
 * with missingBuyerField, and return at the first complaint with an empty params value, so a
 * caller has to look at error before using params. Checking and sending both take the certificate
 * number from certificateNumber, which keeps the checked number and the sent one identical. The
 * price functions form a separate path: planRate picks a discount, contractTotal applies it with
 * the coupon, and contractTotalText formats the result. Nothing here keeps state between calls.
 */
#include "Deal/Booking/OrderFormModel.h"

#include "kit/foundation/Format.h"
#include "kit/foundation/IdentityCard.h"
#include "kit/foundation/Money.h"
#include "kit/foundation/TypedText.h"

#include <QRegularExpression>

#include <algorithm>
#include <optional>

using kit::Value;

namespace OrderFormModel {

namespace {

QString withoutBlanks(QString text)
{
    return text.remove(u' ');
}

// Leading digits as a number, as the amount fields are compared; 0 when the text starts otherwise.
qint64 leadingNumber(const QString& text)
{
    // Reading stops at the first character that is not a digit, so "12.5" gives 12 and "80万" gives
    // 80. The bound is tested before each step, so the value stays below about ten trillion and
    // cannot overflow qint64 however long the text is.
    qint64 value = 0;
    const QString t = text.trimmed();
    for (const QChar c : t) {
        if (!c.isDigit() || value > 1'000'000'000'000LL)
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

}  // namespace

QStringList certificateRows()
{
    return {QStringLiteral("身份证"), QStringLiteral("护照"), QStringLiteral("营业执照")};
}

QString certificateTitle(int type)
{
    // Types count from 1 and rows from 0, so type 2 reads rows.at(1), 护照. A type outside 1 to 3
    // falls back to the first title instead of indexing out of range. The order of certificateRows
    // is therefore part of the meaning of cardtype and must not change alone.
    const QStringList rows = certificateRows();
    return type >= 1 && type <= rows.size() ? rows.at(type - 1) : rows.first();
}

QString amountText(const Value& yuan)
{
    const auto amount = kit::Money::fromValue(yuan);
    return amount ? QStringLiteral("￥") + amount->decimal() : QStringLiteral("--");
}

QString missingBuyerField(const QString& name, const QString& idnumber, const QString& tel, const QString& address)
{
    // The blanks are removed only for the test, so a field holding nothing but spaces counts as
    // missing while the caller's text stays as typed.
    if (withoutBlanks(name).isEmpty())
        return QStringLiteral("请输入认购人姓名");
    if (withoutBlanks(idnumber).isEmpty())
        return QStringLiteral("请输入认购人证件号");
    if (withoutBlanks(tel).isEmpty())
        return QStringLiteral("请输入认购人电话号码");
    if (withoutBlanks(address).isEmpty())
        return QStringLiteral("请输入认购人地址");
    return QString();
}

QString buyerFieldError(const QString& name, int cardtype, const QString& idnumber, const QString& tel,
                        const QString& address)
{
    if (QString missing = missingBuyerField(name, idnumber, tel, address); !missing.isEmpty())
        return missing;
    // From here every field is known to be filled. The first failing check decides the message, so
    // the order of the checks is also the order in which the user hears of problems.
    if (kit::TypedText::hasControlCharacter(name))
        return QStringLiteral("姓名含有无效字符");
    // The length counts the name as typed, outer blanks included, while the person-name check
    // below looks at the trimmed text.
    if (name.size() > kLongestName)
        return QStringLiteral("姓名不能超过%1个字").arg(kLongestName);
    if (!kit::TypedText::isPersonName(name.trimmed()))
        return kit::TypedText::notAPersonName();
    const QString number = certificateNumber(cardtype, idnumber);
    if (kit::TypedText::hasControlCharacter(number))
        return QStringLiteral("证件号码含有无效字符");
    // Only type 1 goes through the identity card check, on the number already freed of blanks, so
    // digits typed in groups still pass.
    if (cardtype == 1 && !kit::IdentityCard::isValid(number))
        return QStringLiteral("请输入正确的身份证号码");
    if (number.size() > kLongestCertificateNumber)
        return QStringLiteral("证件号码不能超过%1个字").arg(kLongestCertificateNumber);
    // Eleven digits in all: a 1, then 3 to 9, then nine more. The anchors reject anything extra,
    // and being static, the pattern is compiled once.
    static const QRegularExpression mobile(QStringLiteral("^1[3-9][0-9]{9}$"));
    if (!mobile.match(tel.trimmed()).hasMatch())
        return QStringLiteral("请输入正确的手机号码");
    if (kit::TypedText::hasControlCharacter(address))
        return QStringLiteral("联系地址含有无效字符");
    if (address.size() > kLongestAddress)
        return QStringLiteral("联系地址不能超过%1个字").arg(kLongestAddress);
    return QString();
}

QString certificateNumber(int cardtype, const QString& idnumber)
{
    return cardtype == 1 ? withoutBlanks(idnumber) : idnumber;
}

bool switchStartsOn(const Value& storedSex)
{
    // Tested against 1 rather than 2, so a stored 0 also starts the switch on.
    return storedSex.intValue() != 1;
}

namespace BayNum {

QStringList floorRows()
{
    return {QStringLiteral("1层 到 10层"), QStringLiteral("11层 到 20层"), QStringLiteral("21层 到 30层"),
            QStringLiteral("30层以上")};
}

std::pair<int, int> floorRange(int row)
{
    // The cases follow the order of floorRows and must change with it. The last row starts at 31
    // because row 2 already includes floor 30, and 999 serves as its upper bound.
    switch (row) {
    case 0: return {1, 10};
    case 1: return {11, 20};
    case 2: return {21, 30};
    case 3: return {31, 999};
    default: return {0, 0};
    }
}

QStringList unitTypeRows()
{
    return {QStringLiteral("不限"), QStringLiteral("一居室"), QStringLiteral("二居室"), QStringLiteral("三居室"),
            QStringLiteral("四居室及以上")};
}

Built build(const Form& f)
{
    if (const QString wrong = buyerFieldError(f.name, f.cardtype, f.idnumber, f.tel, f.address); !wrong.isEmpty())
        return {wrong, Value()};
    // Reached only with valid buyer fields. Both amounts must be present, since the comparison
    // below needs two.
    if (f.priceHeight.isEmpty() || f.priceLow.isEmpty())
        return {QStringLiteral("请输入意向金额"), Value()};
    // Only the order of the two texts is decided here. With "800000" typed as low and "500000" as
    // high, swapped is true and minprice becomes "500000"; equal amounts stay where they were
    // typed.
    const bool swapped = leadingNumber(f.priceHeight) < leadingNumber(f.priceLow);
    Value p = Value::dictionary();
    p.set(QStringLiteral("id"), f.houseInfoDic[QStringLiteral("rownumber")][QStringLiteral("id")]);
    p.set(QStringLiteral("name"), f.name);
    p.set(QStringLiteral("tel"), f.tel);
    p.set(QStringLiteral("ctype"), f.cardtype);
    p.set(QStringLiteral("idnumber"), certificateNumber(f.cardtype, f.idnumber));
    p.set(QStringLiteral("sex"), f.sex);
    p.set(QStringLiteral("address"), f.address);
    p.set(QStringLiteral("equipment"), f.equipment);
    p.set(QStringLiteral("housetype"), f.housetype);
    p.set(QStringLiteral("paytype"), QString::number(f.isonline));
    p.set(QStringLiteral("minfloor"), f.minfloor);
    p.set(QStringLiteral("maxfloor"), f.maxfloor);
    p.set(QStringLiteral("htype"), f.htype);
    p.set(QStringLiteral("hid"), f.houseInfoDic[QStringLiteral("hid")]);
    p.set(QStringLiteral("minprice"), swapped ? f.priceHeight : f.priceLow);
    p.set(QStringLiteral("maxprice"), swapped ? f.priceLow : f.priceHeight);
    return {QString(), p};
}

}  // namespace BayNum

namespace Room {

QString unitPriceText(const Value& total, const Value& buildarea)
{
    const auto t = kit::Money::fromValue(total);
    const auto area = kit::Money::Rate::decimal(buildarea);
    // per gives an optional as well, so a missing total, a missing area and a division it declines
    // all end as "--". A total of 600000 over 80 gives "7500.00".
    const auto each = t && area ? t->per(*area) : std::nullopt;
    return each ? each->fixed(2) : QStringLiteral("--");
}

QString totalPriceText(const Value& total)
{
    const auto t = kit::Money::fromValue(total);
    return t ? QStringLiteral("￥") + t->fixed(2) : QStringLiteral("--");
}

Value planRate(int buytype, const Value& purchaseData, const Value& roomDetailData)
{
    // Instalment is the one mode whose discount comes from the room's own data. Full payment
    // shares the default, so an unknown mode is priced like mode 1.
    switch (buytype) {
    case 2: return purchaseData[QStringLiteral("mortgage")];
    case 3: return roomDetailData[QStringLiteral("staging")];
    default: return purchaseData[QStringLiteral("allfund")];
    }
}

std::optional<kit::Money> contractTotal(const Value& total, const Value& planRate, const Value& coupon)
{
    const auto t = kit::Money::fromValue(total);
    if (!t)
        return std::nullopt;
    // An unreadable plan rate means no discount, whereas an unreadable coupon value further down
    // voids the whole total.
    const auto plan = kit::Money::Rate::percent(planRate);
    kit::Money contract = plan ? t->times(plan->complement()) : *t;
    // The plan discount has to come before the coupon. For 600000 at 1 per cent off the plan
    // leaves 594000, and a 5000 yuan coupon then gives 589000; the other way round it would be
    // 589050. A 10 per cent coupon takes its share of the 594000 and leaves 534600.
    if (coupon.isDictionary()) {
        const Value value = coupon[QStringLiteral("value")];
        if (coupon[QStringLiteral("valuetype")].intValue() == 1) {
            const auto off = kit::Money::Rate::percent(value);
            if (!off)
                return std::nullopt;
            contract = contract.times(off->complement());
        } else {
            const auto off = kit::Money::fromValue(value);
            if (!off)
                return std::nullopt;
            contract -= *off;
        }
    }
    // A yuan coupon can exceed what is left: 3000 less 5000 is shown and recorded as zero, not as
    // a negative amount.
    return std::max(contract, kit::Money());
}

QString contractTotalText(const Value& total, const Value& planRate, const Value& coupon)
{
    const auto contract = contractTotal(total, planRate, coupon);
    if (!contract)
        return QStringLiteral("--");
    if (coupon.isDictionary())
        return QStringLiteral("￥") + contract->fixed(2);
    // The comparison is strict, so exactly 10000 still reads "10000.00" while 545900 reads "54.59
    // 万".
    if (*contract > kit::Money::fromYuan(10000))
        return contract->tenThousands(2) + QStringLiteral(" 万");
    return contract->fixed(2);
}

QString areaText(const Value& area)
{
    // Numbers and non-empty strings count as given; any other kind of value shows "--" instead of
    // a bare unit.
    const bool given = area.isInteger() || area.isDouble() || (area.isString() && !area.toString().isEmpty());
    return given ? area.description() + QStringLiteral("㎡") : QStringLiteral("--");
}

Built build(const Form& f)
{
    if (const QString wrong = buyerFieldError(f.name, f.cardtype, f.idnumber, f.tel, f.address); !wrong.isEmpty())
        return {wrong, Value()};
    Value p = Value::dictionary();
    p.set(QStringLiteral("id"), f.purchaseData[QStringLiteral("rid")]);
    p.set(QStringLiteral("name"), f.name);
    p.set(QStringLiteral("tel"), f.tel);
    p.set(QStringLiteral("address"), f.address);
    p.set(QStringLiteral("idnumber"), certificateNumber(f.cardtype, f.idnumber));
    p.set(QStringLiteral("ctype"), QString::number(f.cardtype));
    p.set(QStringLiteral("sex"), QString::number(f.sex));
    p.set(QStringLiteral("equipment"), f.equipment);
    p.set(QStringLiteral("paytype"), QString::number(f.isonline));
    p.set(QStringLiteral("otype"), f.buytype);
    // The rate comes from the same purchaseData entries planRate reads for modes 1 and 2, so the
    // order carries the discount the total was worked out with. Mode 3 sets no rate key.
    if (f.buytype == 1)
        p.set(QStringLiteral("rate"), f.purchaseData[QStringLiteral("allfund")]);
    else if (f.buytype == 2)
        p.set(QStringLiteral("rate"), f.purchaseData[QStringLiteral("mortgage")]);
    if (f.buytype == 2 && !f.mortgageRatio.isEmpty())
        p.set(QStringLiteral("ratio"), f.mortgageRatio);
    p.set(QStringLiteral("fid"), f.fid);
    p.set(QStringLiteral("aid"), f.aid);
    return {QString(), p};
}

}  // namespace Room

}  // namespace OrderFormModel

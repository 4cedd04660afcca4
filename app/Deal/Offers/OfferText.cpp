/*
 * Turns reply values into the texts of the offer screens and checks what is typed into the order
 * forms. The functions keep no state of their own, and the amounts go through kit::Money, whose
 * empty result becomes a placeholder or an empty text.
 */
#include "Deal/Offers/OfferText.h"

#include "AppShell/Helpers/CellText.h"
#include "kit/foundation/Money.h"

#include <QRegularExpression>

namespace OfferText {

QString rowPrice(const kit::Value& yuan)
{
    const auto price = kit::Money::fromValue(yuan);
    if (!price)
        return QStringLiteral("￥--");
    // Exactly 10000 already takes the second form; 25000 reads "￥2.5万".
    if (*price < kit::Money::fromYuan(10000))
        return QStringLiteral("￥") + price->fixed(1);
    return QStringLiteral("￥") + price->tenThousands(1) + u'万';
}

QString exactPrice(const kit::Value& yuan)
{
    const auto price = kit::Money::fromValue(yuan);
    return price ? price->decimal() : QString();
}

QString datePart(const kit::Value& serverTime)
{
    return CellText::changeString(serverTime).left(10);
}

QString beforeT(const kit::Value& serverTime)
{
    // The second cut works on the result of the first, so either separator will do, and a text
    // with neither comes back whole.
    return CellText::changeString(serverTime).section(u'T', 0, 0).section(u' ', 0, 0);
}

CouponValue couponValue(const kit::Value& valuetype, const kit::Value& value)
{
    if (valuetype.intValue() == 1) {
        // A share of the house price: a percentage, shown to one place.
        const auto share = kit::Money::fromValue(value);
        return {QStringLiteral("抵房款:"), share ? share->fixed(1) + u'%' : QStringLiteral("--")};
    }
    const auto cash = kit::Money::fromValue(value);
    return {QStringLiteral("抵现金:"), cash ? cash->fixed(1) + QStringLiteral("元") : QStringLiteral("--")};
}

QString unitPrice(const kit::Value& price, const kit::Value& area)
{
    const auto total = kit::Money::fromValue(price);
    const auto metres = kit::Money::Rate::decimal(area);
    // An empty result from any of the three steps ends as "--"; 300000 over 100 gives "3000.00".
    const auto each = total && metres ? total->per(*metres) : std::nullopt;
    return each ? each->fixed(2) : QStringLiteral("--");
}

QStringList certificateTypes()
{
    return {QStringLiteral("身份证"), QStringLiteral("护照"), QStringLiteral("营业执照")};
}

bool validCertificate(int ctype, const QString& number)
{
    // A type below 1 is checked as an ID card too.
    if (ctype <= 1) {
        // 14 or 17 digits and one closing character make the 15 or 18; 16 or 17 characters in all
        // fail.
        static const QRegularExpression idCard(QStringLiteral("^(\\d{14}|\\d{17})(\\d|[xX])$"));
        return idCard.match(number).hasMatch();
    }
    static const QRegularExpression other(QStringLiteral("^[A-Za-z0-9-]{1,30}$"));
    return other.match(number).hasMatch();
}

bool validMobile(const QString& number)
{
    // A prefix of three digits and eight more make 11. "[^4,\\D]" stands for a digit other than 4,
    // so 154 is refused.
    static const QRegularExpression mobile(QStringLiteral("^((13[0-9])|(147)|(15[^4,\\D])|(18[0,5-9]))\\d{8}$"));
    return mobile.match(number).hasMatch();
}

}  // namespace OfferText

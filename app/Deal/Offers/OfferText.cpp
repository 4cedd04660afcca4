#include "Deal/Offers/OfferText.h"

#include "AppShell/Helpers/CellText.h"

#include <QRegularExpression>

#include <cmath>

namespace OfferText {

QString rowPrice(double yuan)
{
    if (!std::isfinite(yuan))
        return QStringLiteral("￥--");
    if (yuan < 10000)
        return QStringLiteral("￥%1").arg(yuan, 0, 'f', 1);
    return QStringLiteral("￥%1万").arg(yuan / 10000, 0, 'f', 1);
}

QString datePart(const kit::Value& serverTime)
{
    return CellText::changeString(serverTime).left(10);
}

QString beforeT(const kit::Value& serverTime)
{
    return CellText::changeString(serverTime).section(u'T', 0, 0).section(u' ', 0, 0);
}

CouponValue couponValue(const kit::Value& valuetype, const kit::Value& value)
{
    const double amount = value.doubleValue();
    if (valuetype.intValue() == 1)
        return {QStringLiteral("抵房款:"), QStringLiteral("%1%").arg(amount, 0, 'f', 1)};
    return {QStringLiteral("抵现金:"), QStringLiteral("%1元").arg(amount, 0, 'f', 1)};
}

QString unitPrice(const kit::Value& price, const kit::Value& area)
{
    const float a = area.floatValue();
    const float p = price.floatValue();
    if (!(a > 0) || !std::isfinite(a) || !std::isfinite(p))
        return QStringLiteral("--");
    return QString::number(double(p / a), 'f', 2);
}

QStringList certificateTypes()
{
    return {QStringLiteral("身份证"), QStringLiteral("护照"), QStringLiteral("营业执照")};
}

bool validCertificate(int ctype, const QString& number)
{
    if (ctype <= 1) {
        static const QRegularExpression idCard(QStringLiteral("^(\\d{14}|\\d{17})(\\d|[xX])$"));
        return idCard.match(number).hasMatch();
    }
    static const QRegularExpression other(QStringLiteral("^[A-Za-z0-9-]{1,30}$"));
    return other.match(number).hasMatch();
}

bool validMobile(const QString& number)
{
    static const QRegularExpression mobile(QStringLiteral("^((13[0-9])|(147)|(15[^4,\\D])|(18[0,5-9]))\\d{8}$"));
    return mobile.match(number).hasMatch();
}

}  // namespace OfferText

#include "User/QrCode/QrScanningModel.h"

#include <QRegularExpression>

QRectF QrScanningModel::scanMaskRect(const QSizeF& screen, double viewCentreY)
{
    return QRectF(screen.width() / 2 - kSquareSide / 2, viewCentreY - kSquareSide / 2, kSquareSide, kSquareSide);
}

bool QrScanningModel::isLink(const QString& text)
{
    static const QRegularExpression link(QStringLiteral("\\Ahttps?:\\S*\\z"),
                                         QRegularExpression::CaseInsensitiveOption);
    return link.match(text).hasMatch();
}

void QrScanningModel::animation1()
{
    num_ += upOrdown_ ? -1 : 1;
    if (!upOrdown_ && 2 * num_ >= static_cast<int>(kSquareSide))
        upOrdown_ = true;
    else if (upOrdown_ && num_ <= 0)
        upOrdown_ = false;
}

QrScanningModel::Shown QrScanningModel::recognised(const QStringList& texts)
{
    if (texts.isEmpty())
        return {};
    scanResult_ = texts.first();
    if (isAlertShow_)
        return {};
    isAlertShow_ = true;
    return {isLink(scanResult_) ? Alert::OpenLink : Alert::PlainText, scanResult_};
}

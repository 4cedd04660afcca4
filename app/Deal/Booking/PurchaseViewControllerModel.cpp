/*
 * Returns the message untouched, or the default reason when it holds only whitespace.
 */
#include "Deal/Booking/PurchaseViewControllerModel.h"

const QString PurchaseViewControllerModel::kDefaultReason = QStringLiteral("该房源暂时无法认购，请选择其他房源");

QString PurchaseViewControllerModel::reasonText() const
{
    return message_.trimmed().isEmpty() ? kDefaultReason : message_;
}

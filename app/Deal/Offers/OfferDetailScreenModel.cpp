/*
 * Reads the stored detail afresh at each call and turns its fields into texts, an address or a
 * flag, so a new setDetail shows in the next answer without any refresh.
 */
#include "Deal/Offers/OfferDetailScreenModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ApiConfig.h"

const QString OfferDetailScreenModel::kSignedUpTitle = QStringLiteral("已报名");

OfferDetailScreenModel::OfferDetailScreenModel(QString pictureKey) : pictureKey_(std::move(pictureKey)) {}

QUrl OfferDetailScreenModel::pictureUrl() const
{
    QString root = ApiServerRoot();
    // The server's path brings its own leading slash, so one at the root's end would double it.
    if (root.endsWith(u'/'))
        root.chop(1);
    return QUrl(root + CellText::changeString(detail_[pictureKey_]));
}

QString OfferDetailScreenModel::title() const
{
    return CellText::changeString(detail_[QStringLiteral("title")]);
}

QString OfferDetailScreenModel::content() const
{
    return CellText::changeString(detail_[QStringLiteral("content")]);
}

bool OfferDetailScreenModel::isSignedUp() const
{
    return detail_[QStringLiteral("isenroll")].boolValue();
}

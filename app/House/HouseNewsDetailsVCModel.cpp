/*
 * Turns the opener's row into the page address and the share texts, and picture links into lists
 * of addresses. setRow has to run first, since the share methods read the row, root and address it
 * stores. The picture methods are static and use none of that state.
 */
#include "House/HouseNewsDetailsVCModel.h"

#include "kit/foundation/Format.h"

#include <QUrl>

using kit::Value;

QString HouseNewsDetailsVCModel::plain(const Value& value)
{
    if (value.isString())
        return value.toString();
    return value.isNumber() ? value.description() : QString();
}

void HouseNewsDetailsVCModel::setRow(const Value& row, int fromTag, const QString& root)
{
    row_ = row;
    root_ = root;
    if (fromTag == 11) {
        // Clears the id of an earlier row, as a page given by its address has none.
        sid_.clear();
        pageUrl_ = plain(row[QStringLiteral("url")]);
        return;
    }
    sid_ = plain(row[fromTag == 10 ? QStringLiteral("nid") : QStringLiteral("id")]);
    // An absent id asks for the page of no article, which says so itself.
    pageUrl_ = kit::stringWithFormat(QStringLiteral("%@/app/html/news.html?id=%@&ios=1"),
                                     {root, QString::fromUtf8(QUrl::toPercentEncoding(sid_))});
}

std::optional<HouseNewsDetailsVCModel::Pictures> HouseNewsDetailsVCModel::picturesOf(const QString& url)
{
    // Decoding comes before the split, so separators that arrive as "%23" or "%7C" are found as
    // well.
    const QString decoded = QUrl::fromPercentEncoding(url.toUtf8());
    const QStringList parts = decoded.split(u'#');
    if (parts.size() < 2 || !parts.front().contains(QStringLiteral("iosapp")))
        return std::nullopt;
    return picturesFrom(parts);
}

std::optional<HouseNewsDetailsVCModel::Pictures> HouseNewsDetailsVCModel::picturesFrom(const QStringList& parts)
{
    if (parts.size() < 2)
        return std::nullopt;
    Pictures pictures;
    const QStringList addresses = parts[1].split(u'|');
    for (QString address : addresses) {
        // Only the copy is changed. The original list must stay as it came, because the tapped
        // address is looked up in it below.
        address.replace(QStringLiteral("thumbnail"), QStringLiteral("bmiddle"));
        pictures.addresses << address;
    }
    // For "#a|b|c#b" the last part is "b", which gives index 1. With no second "#" the last part
    // is the whole list, so several pictures open on the first.
    const qsizetype index = addresses.indexOf(parts.back());
    pictures.index = index < 0 ? 0 : static_cast<int>(index);
    return pictures;
}

QString HouseNewsDetailsVCModel::shareText() const
{
    QString content = plain(row_[QStringLiteral("content")]);
    // A text of 235 characters stays whole; one of 236 loses its last.
    if (content.size() >= 236)
        content = content.left(235);
    return kit::stringWithFormat(QStringLiteral("%@ %@"), {content, pageUrl_});
}

QString HouseNewsDetailsVCModel::sharePicture() const
{
    return root_ + plain(row_[QStringLiteral("imgurl")]);
}

QString HouseNewsDetailsVCModel::shareTitle() const
{
    return plain(row_[QStringLiteral("title")]);
}

/*
 * Derives from an activity the addresses to load and the text to share. Fields are read through
 * CellText::changeString(), and an empty result is taken to mean that the activity has no such
 * thing.
 */
#include "Wallet/Shares/PrizeShareModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ApiConfig.h"

#include <QUrl>

using kit::Value;

namespace PrizeShareModel {

QString pageAddress(const Value& activity)
{
    // Percent-encoded, so that an id such as "a&b" stays one value, "a%26b", in the query.
    return ApiServerRoot() + QStringLiteral("app/html/shares.html?id=") +
        QString::fromUtf8(QUrl::toPercentEncoding(CellText::changeString(activity["id"])));
}

QString rulesAddressFormat()
{
    return ApiServerRoot() + QStringLiteral("app/html/share-rule.html?id=%@");
}

QString pictureAddress(const Value& activity)
{
    const QString path = CellText::changeString(activity["imgrul"]);
    if (path.isEmpty())
        return QString();
    QString root = ApiServerRoot();
    // Drops the root's last character, its "/", because the path is expected to bring its own.
    root.chop(1);
    return root + path;
}

QString shareLink(const Value& activity)
{
    return CellText::changeString(activity["shareurl"]);
}

QString shareText(const Value& activity)
{
    // The limit counts UTF-16 units and covers the content alone: 300 units with a link of 40 give
    // 235 + 1 + 40 = 276. If the 235th unit opens a surrogate pair, the cut falls at 234.
    QString content = CellText::changeString(activity["content"]);
    if (content.size() > kShareTextLimit) {
        // Never half of a character that takes two code units.
        const bool splitsPair = content.at(kShareTextLimit - 1).isHighSurrogate();
        content.truncate(splitsPair ? kShareTextLimit - 1 : kShareTextLimit);
    }
    const QString link = shareLink(activity);
    return link.isEmpty() ? content : content + u' ' + link;
}

bool hasProject(const Value& activity)
{
    return !CellText::changeString(activity["hid"]).isEmpty();
}

}  // namespace PrizeShareModel

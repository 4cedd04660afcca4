#include "QVImageUtil.h"

#include <cstdlib>

QString QVImageUtil::getActImageUrl(const QString& url, qint32 size, qint32 ratio)
{
    // In 64 bits: a very negative size must not overflow on its way to "_tiny".
    const qint64 target = (size == 0 || size > 12) ? 800 : static_cast<qint64>(size) * 800 / 12;
    int index = 0;
    if (const auto widths = getActSizes(ratio)) {
        // The widths grow, so the distance shrinks until the nearest and grows after it; the
        // first width not strictly nearer ends the scan, which keeps the smaller of a tie.
        qint64 best = 800;
        for (int i = 0; i < static_cast<int>(widths->size()); ++i) {
            const qint64 distance = std::llabs((*widths)[static_cast<size_t>(i)] - target);
            if (distance >= best)
                break;
            best = distance;
            index = i;
        }
    }
    return convertUrl(url, index);
}

QString QVImageUtil::convertUrl(const QString& url, int sizeStyle)
{
    const QStringList suffixes = getStringSuffix();
    if (sizeStyle < 0 || sizeStyle >= suffixes.size())
        return url;
    // Only the file name's own extension takes the suffix: not a dot of the host, of a folder,
    // or of the query.
    qsizetype pathStart = 0;
    const qsizetype scheme = url.indexOf(QStringLiteral("://"));
    if (scheme >= 0) {
        pathStart = url.indexOf(u'/', scheme + 3);
        if (pathStart < 0)
            return url;
    }
    qsizetype pathEnd = url.size();
    for (const QChar mark : {QChar(u'?'), QChar(u'#')}) {
        const qsizetype at = url.indexOf(mark, pathStart);
        if (at >= 0)
            pathEnd = std::min(pathEnd, at);
    }
    if (pathEnd == 0)
        return url;
    const qsizetype nameStart = url.lastIndexOf(u'/', pathEnd - 1) + 1;
    const qsizetype dot = url.lastIndexOf(u'.', pathEnd - 1);
    if (dot < nameStart)
        return url;
    return url.left(dot) + suffixes[sizeStyle] + url.mid(dot);
}

std::optional<std::array<int, 4>> QVImageUtil::getActSizes(qint32 ratio)
{
    switch (ratio) {
    case 1:
    case 2:
    case 3: return std::array<int, 4>{160, 320, 480, 800};
    case 4: return std::array<int, 4>{120, 240, 360, 600};
    default: return std::nullopt;
    }
}

QStringList QVImageUtil::getStringSuffix()
{
    return {QStringLiteral("_tiny"), QStringLiteral("_small"), QStringLiteral("_medium"), QStringLiteral("_large")};
}

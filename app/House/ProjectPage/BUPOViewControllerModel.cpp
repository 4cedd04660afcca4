/*
 * Reads the album's groups so that missing or misshapen data shows as nothing: groups that are not
 * an array count as zero, and a chosen type past the end gives an empty picture list. Picture
 * counts, addresses and the counter text all go through shownPictures, so they follow the chosen
 * type at once.
 */
#include "House/ProjectPage/BUPOViewControllerModel.h"

#include "AppShell/Helpers/CellText.h"
#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"

#include <cmath>

int BUPOViewControllerModel::typeCount() const
{
    return photosArr_.isArray() ? static_cast<int>(photosArr_.count()) : 0;
}

QString BUPOViewControllerModel::typeTitle(int index) const
{
    return index >= 0 && index < typeCount() ? CellText::changeString(photosArr_.at(index)["tname"]) : QString();
}

kit::Value BUPOViewControllerModel::shownPictures() const
{
    if (!photosArr_.isArray() || currentTypeIndex_ >= photosArr_.count())
        return kit::Value::array();
    const kit::Value list = photosArr_.at(currentTypeIndex_)["imgurl"];
    return list.isArray() ? list : kit::Value::array();
}

QString BUPOViewControllerModel::pictureAddressAt(int index) const
{
    return pictureAddress(CellText::changeString(shownPictures().at(index)));
}

QString BUPOViewControllerModel::pictureAddress(const QString& path)
{
    QString root = ApiServerRoot();
    // One trailing slash is dropped so that a path beginning with a slash does not double it.
    if (root.endsWith(u'/'))
        root.chop(1);
    return root + path;
}

QString BUPOViewControllerModel::counterText(int page) const
{
    return kit::stringWithFormat(QStringLiteral("%i/%i"), {page, pictureCount()});
}

int BUPOViewControllerModel::pageAt(double offset, double width)
{
    // Rounds down, not towards zero: at width 320, offset 0 gives floor(-0.5) + 2 = 1, where a
    // plain cast would give 2. Offset 160 gives 0 + 2 = 2, so the page turns at the halfway point.
    return width > 0 ? static_cast<int>(std::floor((offset - width / 2) / width)) + 2 : 1;
}

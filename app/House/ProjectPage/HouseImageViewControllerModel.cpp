/*
 * Keeps one scale per picture path and does the pager's page arithmetic, with indexes counted from
 * 0 and shown pages from 1.
 */
#include "House/ProjectPage/HouseImageViewControllerModel.h"

#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Format.h"

#include <algorithm>

void HouseImageViewControllerModel::setImageUrls(const QStringList& value)
{
    imageUrls_ = value;
    // Sized with the paths, so an index valid for one list is valid for the other.
    scales_.assign(static_cast<size_t>(imageUrls_.size()), 1.0);
}

QString HouseImageViewControllerModel::pictureAddress(int index) const
{
    QString root = ApiServerRoot();
    if (root.endsWith(u'/'))
        root.chop(1);
    return index >= 0 && index < pageCount() ? root + imageUrls_[index] : QString();
}

int HouseImageViewControllerModel::firstPage() const
{
    // Without pages the upper bound would be -1, which std::clamp does not allow.
    return pageCount() > 0 ? std::clamp(selectedIndex_, 0, pageCount() - 1) : 0;
}

QString HouseImageViewControllerModel::counterText(int page) const
{
    return kit::stringWithFormat(QStringLiteral("%d/%d"), {page, pageCount()});
}

int HouseImageViewControllerModel::pageAt(double offset, double width)
{
    return width > 0 ? static_cast<int>(offset / width) + 1 : 1;
}

bool HouseImageViewControllerModel::pinched(int index, double scale)
{
    if (index < 0 || static_cast<size_t>(index) >= scales_.size())
        return false;
    // The step is the change since the last reading: from 1.2 to 1.5 the page's scale is
    // multiplied by 1.3.
    scales_[static_cast<size_t>(index)] *= 1 - (lastScale_ - scale);
    lastScale_ = scale;
    return true;
}

double HouseImageViewControllerModel::verticalScale(int index) const
{
    return index >= 0 && static_cast<size_t>(index) < scales_.size() ? scales_[static_cast<size_t>(index)] : 1.0;
}

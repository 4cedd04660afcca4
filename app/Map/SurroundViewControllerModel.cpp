/*
 * Keeps the marked category, the last answer's places and the search state, and words them for the
 * screen. Each answer replaces the places, and emptyText() explains an empty list.
 */
#include "Map/SurroundViewControllerModel.h"

#include <cmath>

const QString SurroundViewControllerModel::kNothingFoundText = QStringLiteral("未找到周边信息");
const QString SurroundViewControllerModel::kSearchingText = QStringLiteral("正在查找周边...");

const QStringList& SurroundViewControllerModel::categories()
{
    static const QStringList list = {QStringLiteral("交通"), QStringLiteral("医院"), QStringLiteral("学校"),
                                     QStringLiteral("银行"), QStringLiteral("餐饮"), QStringLiteral("超市"),
                                     QStringLiteral("公园"), QStringLiteral("娱乐")};
    return list;
}

bool SurroundViewControllerModel::selectTag(int tag)
{
    // A tag outside the list leaves the selection as it was.
    const int index = tag - kFirstTag;
    if (index < 0 || index >= categories().size())
        return false;
    selected_ = index;
    return true;
}

QString SurroundViewControllerModel::answered(const kit::NearbySearchResult& result, int errorCode)
{
    searching_ = false;
    lastError_ = errorCode;
    // The old places go on errors too, so they never appear under another category.
    places_.clear();
    for (const kit::MapPoi& poi : result.pois)
        places_.push_back(Place{poi.name, poi.address, poi.distanceMeters, poi.location});
    return errorCode == kit::mapsearch::kResultNotFound ? kNothingFoundText : QString();
}

QString SurroundViewControllerModel::emptyText() const
{
    // Checked first, because lastError_ still belongs to the previous answer while a search runs.
    if (searching_)
        return kSearchingText;
    if (lastError_ == kit::mapsearch::kResultNotFound)
        return kNothingFoundText;
    return QString();
}

QString SurroundViewControllerModel::distanceText(double meters)
{
    // 849.6 gives "850米", 1000 gives "1.0公里" and 1260 gives "1.3公里".
    if (meters < 1000)
        return QStringLiteral("%1米").arg(std::llround(meters));
    return QStringLiteral("%1公里").arg(QString::number(meters / 1000.0, 'f', 1));
}

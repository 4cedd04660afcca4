/*
 * Holds what the surroundings search needs apart from widgets: the project's data, the chosen
 * category and whether a search is under way. choose turns a tapped index into a search option,
 * and answered takes the service's reply, ends the search and returns the coordinates to pin. The
 * texts for the log are picked here too.
 */
#include "Map/MapNearViewControllerModel.h"

#include <limits>

const QStringList& MapNearViewControllerModel::itemArr()
{
    // The order sets both the buttons' places and the index given to choose. Each title is also
    // the keyword searched for, so rewording one changes what is found.
    static const QStringList items = {QStringLiteral("交通"), QStringLiteral("医院"), QStringLiteral("学校"),
                                      QStringLiteral("银行"), QStringLiteral("餐饮"), QStringLiteral("超市"),
                                      QStringLiteral("娱乐")};
    return items;
}

QString MapNearViewControllerModel::title() const
{
    return houseInfoDic_[QStringLiteral("title")].toString();
}

kit::Coordinate MapNearViewControllerModel::projectCoordinate() const
{
    // Longitude comes first: "116.5,39.25" gives latitude 39.25 and longitude 116.5. A text
    // without a comma gives NaN for both, which cannot be mistaken for the real point 0, 0.
    const QStringList parts = houseInfoDic_[QStringLiteral("coordinate")].toString().split(u',');
    if (parts.size() < 2)
        return kit::Coordinate{std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    return kit::Coordinate{parts.last().toDouble(), parts.first().toDouble()};
}

std::optional<kit::NearbySearchOption> MapNearViewControllerModel::choose(int index)
{
    // Tested before chosen_ is written, so a bad index leaves the earlier choice standing.
    if (index < 0 || index >= itemArr().size())
        return std::nullopt;
    chosen_ = index;
    const kit::Coordinate project = projectCoordinate();
    kit::NearbySearchOption option;
    option.center = kit::Location{project.latitude, project.longitude, 0, 0};
    option.keyword = itemArr()[index];
    // One page is asked for, so kPageCapacity also limits how many places a tap can bring.
    option.pageIndex = 1;
    option.pageCapacity = kPageCapacity;
    return option;
}

std::vector<kit::Coordinate> MapNearViewControllerModel::answered(const kit::NearbySearchResult& result, int error)
{
    // Cleared before the error test, so a failed search counts as ended too.
    searching_ = false;
    std::vector<kit::Coordinate> places;
    if (error != kit::mapsearch::kNoError)
        return places;
    places.reserve(result.pois.size());
    for (const kit::MapPoi& poi : result.pois)
        places.push_back(kit::Coordinate{poi.location.latitude, poi.location.longitude});
    return places;
}

QString MapNearViewControllerModel::sentText(bool accepted)
{
    return accepted ? QStringLiteral("周边检索发送成功") : QStringLiteral("周边检索发送失败");
}

QString MapNearViewControllerModel::failureText(int error)
{
    // An ambiguous keyword has its own text; all other codes share the one for nothing found, so
    // the caller must rule out kNoError first.
    return error == kit::mapsearch::kAmbiguousKeyword ? QStringLiteral("起始点有歧义")
                                                      : QStringLiteral("抱歉，未找到结果");
}

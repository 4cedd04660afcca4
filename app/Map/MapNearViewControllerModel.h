#pragma once

#include "kit/foundation/Value.h"
#include "kit/services/MapGeometry.h"
#include "kit/services/MapSearch.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The simpler surroundings map apart from its widgets: the project (`houseInfoDic`: `title`,
// `coordinate` "lng,lat") it centres on, the seven categories of its bar, the search a category's
// tap sends, and what an answer puts on the map. Each tap chooses its category and starts a search
// of its own in place of the last one.
class MapNearViewControllerModel {
public:
    static constexpr double kZoomLevel = 12;
    static constexpr int kPageCapacity = 10;

    // "交通", "医院", "学校", "银行", "餐饮", "超市", "娱乐".
    static const QStringList& itemArr();

    void setHouseInfoDic(const kit::Value& value) { houseInfoDic_ = value; }
    const kit::Value& houseInfoDic() const { return houseInfoDic_; }
    // The bar title: the project's name.
    QString title() const;
    // The project's point from its record: latitude after the comma, longitude before it; not a
    // number when the record has no pair.
    kit::Coordinate projectCoordinate() const;

    // The category whose places are shown or sought (-1 before the first tap).
    int chosen() const { return chosen_; }
    // A tap on the category at `index`: it becomes the chosen one, and the search to send is its
    // first page of places near the project. Nothing for an index outside the bar.
    std::optional<kit::NearbySearchOption> choose(int index);
    // Whether the search was sent; it is under way until its answer.
    void sent(bool accepted) { searching_ = accepted; }
    bool searching() const { return searching_; }
    // The answer to the search under way: the points of the places to pin, none when it failed.
    std::vector<kit::Coordinate> answered(const kit::NearbySearchResult& result, int error);

    // The log lines of a search: sent or not, and why an answer has no places.
    static QString sentText(bool accepted);
    static QString failureText(int error);

private:
    kit::Value houseInfoDic_;
    int chosen_ = -1;
    bool searching_ = false;
};

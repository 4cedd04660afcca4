#pragma once

#include "kit/services/MapSearch.h"

#include <QString>
#include <QStringList>

#include <vector>

// What the surroundings screen shows, without widgets: the categories of its bar, the one marked
// (whose places are asked for, on every appearance as after a tap), and the places of the last
// answer with what the screen says about them.
class SurroundViewControllerModel {
public:
    static constexpr int kFirstTag = 100;
    static constexpr int kPageIndex = 1;
    static constexpr int kPageCapacity = 10;
    static const QString kNothingFoundText;  // "未找到周边信息"
    static const QString kSearchingText;  // "正在查找周边..."

    // "交通", "医院", "学校", "银行", "餐饮", "超市", "公园", "娱乐": each also its search keyword.
    static const QStringList& categories();

    int selectedIndex() const { return selected_; }
    // Marks the category of a bar button's tag; a tag of no category changes nothing.
    bool selectTag(int tag);
    // The keyword of the marked category.
    QString keyword() const { return categories()[selected_]; }

    struct Place {
        QString name;
        QString address;
        double distanceMeters = 0;
        kit::Location location;
    };
    // A search sent: the old places stay until its answer comes.
    void searchStarted() { searching_ = true; }
    // An answer: its places replace the old ones (none on a failure); the overlay text to show,
    // or the empty text.
    QString answered(const kit::NearbySearchResult& result, int errorCode);
    const std::vector<Place>& places() const { return places_; }
    bool isSearching() const { return searching_; }
    // The list's line when it has no rows: the search under way, nothing found, or nothing.
    QString emptyText() const;
    // "350米", "1.2公里".
    static QString distanceText(double meters);

private:
    int selected_ = 0;
    std::vector<Place> places_;
    bool searching_ = false;
    int lastError_ = kit::mapsearch::kNoError;
};

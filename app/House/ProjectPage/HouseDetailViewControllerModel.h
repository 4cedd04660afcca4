#pragma once

#include "House/ProjectPage/HouseDetailSectionModel.h"
#include "kit/foundation/Value.h"
#include "kit/services/MapGeometry.h"

#include <QString>
#include <QStringList>

#include <optional>

// The project page apart from its widgets: what the detail and basic-facts replies mean, the
// favourite mark, the summary it hands on, and what each tap sends or opens. Which sections show
// is its `sections()` (HouseDetailSectionModel).
//
// - A detail reply replaces what the page shows, keeping whether the facts are expanded; the
//   ratings need a dictionary and the comments a list, anything else shows as none.
// - The project's point is read from "longitude,latitude" once, with the first detail; a text
//   that is no point on the map (out of range, not finite, 0,0) leaves the project without one.
// - The favourite mark follows each detail, then each accepted change.
class HouseDetailViewControllerModel {
public:
    static const QString kSitePlanScheme;  // the site plan's building links: "testapp:...:<bid>"
    static constexpr int kShareLimit = 235;
    // The tag of the unit-type header's button, which opens the room choice instead of a tile.
    static constexpr int kRoomChoiceTag = -101;

    void setHid(const QString& value) { hid_ = value; }
    const QString& hid() const { return hid_; }
    void setHtype(int value);
    int htype() const { return htype_; }
    void setBuildingDic(const kit::Value& value) { buildingDic_ = value; }
    // The caller's summary, or one made from the detail once it has arrived (none before).
    kit::Value buildingDic();

    // The replies: the project's detail and its basic facts (the `data` of each).
    void detailArrived(const kit::Value& data);
    void baseArrived(const kit::Value& data) { base_ = data; }
    void favouriteChanged(bool kept) { isCollect_ = kept; }
    // The facts' second row, opened (header button tag 0) and closed (tag 1).
    void setExpanded(bool expanded) { sections_.isShowExpandle = expanded; }

    const kit::Value& detail() const { return detail_; }
    const kit::Value& base() const { return base_; }
    const HouseDetailSectionModel& sections() const { return sections_; }
    const kit::Value& grade() const { return grade_; }
    const kit::Value& comments() const { return comments_; }
    bool isCollect() const { return isCollect_; }
    const std::optional<kit::Coordinate>& coordinate() const { return coordinate_; }

    // What the page shows.
    QString title() const;
    QString address() const;
    QString phone() const;
    // The section's header title ("" for the summary).
    static QString headerTitle(HouseDetailSection section);
    // The photo header's picture paths, every group's in order.
    QStringList pictures() const;
    // The site plan's page for the project.
    QString sitePlanAddress() const;

    // What the taps send.
    // The unit-type tile `index` of the strip (absent past its end).
    kit::Value unitTypeAt(int index) const;
    // The same-area project's id and the consultant's user name at a tile (empty past the end).
    QString sameAreaHidAt(int index) const;
    QString consultantAt(int index) const;
    // The number the bar's two calls dial once confirmed: the free car the service line's
    // extension 1, the sales office the project's phone ("转" as ",", blanks removed).
    enum class Call { FreeCar, Sale };
    QString callMessage(Call call) const;
    QString callAddress(Call call) const;
    // Whether there is a number to dial: a project without a phone (none, null or blanks) has none.
    bool canCall(Call call) const;
    // The driving route to the project in the map app (nothing without a point).
    QString routeQuery() const;
    // What the share hands on: the summary's picture and the project's link (the website when
    // the detail has none).
    QString sharePicture();
    QString shareLink() const;
    // The newest dynamic's id, which its row opens.
    QString newestDynamicId() const;
    // Whether the queue has not begun: its row says so instead of opening.
    bool queueNotStarted() const;
    // Which screen the offer's row opens, and the offer it is given (its `fid` as `id`).
    enum class OfferScreen { Untyped, Coupon, Group, Discount };
    OfferScreen offerScreen() const;
    kit::Value offerDetails() const;
    // What the floor choice receives for a building of the site plan.
    kit::Value floorChoiceFor(const QString& bid) const;
    // The entry the compare list keeps for the project: the summary under the list's names, the
    // price as "<price>元/平" when it came as "<x>/<price>"; absent until the project has loaded.
    kit::Value compareEntry();
    // The photo browser's first picture for a tapped tile, within the pictures.
    static int pictureIndex(int tag, int count);

    // The texts and scripts made from a detail.
    // The offers line of the base row.
    static QString favorableLine(const kit::Value& detail);
    // The share text: name, district, price and the link when there is one; at most 235 characters.
    static QString shareText(const kit::Value& detail);
    // The two texts the chart page's `show` receives, JSON-encoded: times and prices.
    static QString chartScript(const kit::Value& points);
    // Whether a site-plan navigation is one of the page's building links, and its building id.
    static std::optional<QString> sitePlanBuilding(const QString& url);
    // The unit types of every group, in order: the strip's tiles.
    static kit::Value joinedUnitTypes(const kit::Value& detail);
    // The point of a "longitude,latitude" text, when it is one on the map.
    static std::optional<kit::Coordinate> pointOf(const QString& text);

private:
    QString hid_;
    int htype_ = 0;
    kit::Value buildingDic_;
    kit::Value detail_;
    kit::Value base_;
    HouseDetailSectionModel sections_;
    kit::Value grade_;
    kit::Value comments_;
    bool isCollect_ = false;
    std::optional<kit::Coordinate> coordinate_;
    bool pointRead_ = false;
};

#pragma once

#include "kit/foundation/Value.h"
#include "kit/ui/Button.h"
#include "kit/ui/MapView.h"
#include "kit/ui/TableView.h"

#include <QImage>
#include <QPointer>

#include <memory>

// What a map cell tells whoever holds it.
class HouseMapCellDelegate {
public:
    virtual ~HouseMapCellDelegate() = default;
    // The map was tapped.
    virtual void cellClickEvent() {}
};

// A project's place on a small map, with a snapshot of that map kept in Documents so that it is
// drawn once per place: the snapshot carries the place it shows, and a map centred elsewhere (the
// next project) is drawn anew and replaces it.
class HouseMapCell : public kit::TableViewCell {
    Q_OBJECT

public:
    static const QString kReuseIdentifier;  // "HouseMapCell"
    static constexpr double kRowHeight = 170;
    static constexpr double kZoomLevel = 16;

    // A cell from the layout "HouseMapCell" under `reuseIdentifier`.
    static HouseMapCell* loadFromNib(const QString& reuseIdentifier = kReuseIdentifier);

    explicit HouseMapCell(const QString& reuseIdentifier);

    // Puts a map with `mapDelegate` into mapBgView, centred on `coord` ("longitude,latitude"),
    // with a pin there when neither number is 0, under a clear button that tells the delegate.
    // Made once: later calls only move the map and its pin.
    void initCustomMap(kit::MapViewDelegate* mapDelegate, const QString& coord);

    // Documents/mapPicShow.png.
    static QString picPath();
    // The kept snapshot when it shows this cell's place, else a new one of mapBgView cropped to
    // the map (then kept and written to picPath); nothing before the map is made.
    QImage screenShot();
    // Forgets the kept snapshot in memory (the file stays), as a new run of the app would.
    static void forgetSnapshot();

    kit::MapView* mapView() const { return mapView_; }

    // Outlets and properties.
    QPointer<kit::View> mapBgView;
    kit::Value dataDic;

    // Held weakly: a holder that went hears nothing.
    void setDelegate(const std::weak_ptr<HouseMapCellDelegate>& delegate) { delegate_ = delegate; }

private:
    std::weak_ptr<HouseMapCellDelegate> delegate_;
    QPointer<kit::MapView> mapView_;
    QPointer<kit::Button> clickButton_;
    std::shared_ptr<kit::PointAnnotation> pin_;
    QString place_;  // "longitude,latitude" of the map's centre, the snapshot's key
};

// The layout "HouseMapCell": a row kRowHeight high with the map's background in it.
void buildHouseMapCell(HouseMapCell* cell);

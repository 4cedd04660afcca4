#pragma once

#include "kit/foundation/Value.h"
#include "kit/services/MapGeometry.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

// What the map search of projects shows, without widgets: the zoom band and its marker kind, the
// markers of a band for the part of the map in view, their texts, the duplicate rule and the
// nearby buildings.
class MapFindHouseModel {
public:
    // Marker kinds (CustomPointAnnotation::pinType).
    enum PinType : int {
        District = 0,
        Price = 1,
        NameAndPrice = 2,
        City = 4,
        Nearby = 5,
    };
    static constexpr double kNearbyRadiusMeters = 500;

    struct Marker {
        kit::Coordinate coordinate;
        QString title;
        QString subtitle;
        kit::Value record;
        int pinType = District;
    };

    // The marker kind of a zoom level, compared as the single-precision value the map reports:
    // 3 <= z <= 11 the city, up to 14 the districts, up to 16 the prices, above that names and
    // prices; nothing below 3.
    static std::optional<int> bandForZoom(float zoom);

    explicit MapFindHouseModel(int isNew = 0) : isNew_(isNew) {}
    void setIsNew(int isNew) { isNew_ = isNew; }
    // "尾盘" for remaining units (1), "新盘" otherwise.
    QString kindWord() const;

    // The reply's `data`. Anything that is not a dictionary leaves no city; one without a list of
    // districts leaves the city alone.
    void setCityData(const kit::Value& data);
    bool hasCity() const { return cityData_.isDictionary(); }
    const kit::Value& cityData() const { return cityData_; }
    const kit::Value& areaArray() const { return areaArray_; }

    // The position of a building record: its `point` text "longitude,latitude"; invalid when it is
    // not two numbers in range.
    static kit::Coordinate buildingCoordinate(const kit::Value& building);

    using OnScreen = std::function<bool(const kit::Coordinate&)>;
    // The city marker, at the centre the screen keeps.
    Marker cityMarker(const kit::Coordinate& centre) const;
    // The markers of a band, in reply order, for the buildings that are on screen, or for the
    // districts with a building on screen (each at its first building on screen).
    std::vector<Marker> markersForBand(int pinType, const OnScreen& onScreen) const;
    // Every building within kNearbyRadiusMeters of the fix, whichever district it is in.
    std::vector<Marker> nearbyMarkers(const kit::Coordinate& fix) const;

    // Whether `a` and `b` stand for the same thing: kinds 1 and 2 by `hid`, 0 by `areaid`, 4 by
    // `cityid` (as texts); a nearby marker matches nothing.
    static bool sameMarker(int pinTypeA, const kit::Value& recordA, int pinTypeB, const kit::Value& recordB);
    // The identity text the duplicate check compares, empty for a kind without one.
    static QString identity(int pinType, const kit::Value& record);

    // The price line of a tag: "%@元/平" when the value's integer is not 0, else "待定".
    static QString priceText(const kit::Value& price);

private:
    Marker buildingMarker(const kit::Value& building, int pinType) const;

    int isNew_ = 0;
    kit::Value cityData_;
    kit::Value areaArray_ = kit::Value::array();
};

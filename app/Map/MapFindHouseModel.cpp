/*
 * Turns one city's data into the markers a map should show. setCityData must come first: it keeps
 * the city record and picks out the district list that the marker methods walk through. The zoom
 * selects a band, and the band decides whether the map gets one city bubble, one bubble for each
 * district in view or one for each building in view. Nearby markers are chosen by distance
 * instead. The identity methods let a caller recognise a marker it already has, across two sets of
 * results.
 */
#include "Map/MapFindHouseModel.h"

#include "kit/foundation/Format.h"
#include "kit/foundation/Money.h"

#include <cmath>
#include <optional>

std::optional<int> MapFindHouseModel::bandForZoom(float zoom)
{
    // Written as a negated comparison so that NaN is refused along with zooms below 3. The upper
    // limits belong to the lower band: 11.0 is City, 11.5 and 14.0 are District, 16.0 is Price and
    // 16.5 is NameAndPrice.
    if (!(zoom >= 3.0F))
        return std::nullopt;
    if (zoom <= 11.0F)
        return City;
    if (zoom <= 14.0F)
        return District;
    if (zoom <= 16.0F)
        return Price;
    return NameAndPrice;
}

QString MapFindHouseModel::kindWord() const
{
    return isNew_ == 1 ? QStringLiteral("尾盘") : QStringLiteral("新盘");
}

void MapFindHouseModel::setCityData(const kit::Value& data)
{
    cityData_ = data;
    // Emptied before the new data is looked at, so data without a district list leaves no
    // districts rather than those of the city before.
    areaArray_ = kit::Value::array();
    if (data.isDictionary() && data.contains(QStringLiteral("arealist"))) {
        const kit::Value list = data[QStringLiteral("arealist")];
        // Only district records count; anything else in the list is skipped.
        for (qsizetype i = 0; i < list.count(); ++i) {
            if (list.at(i).isDictionary())
                areaArray_.append(list.at(i));
        }
    }
}

kit::Coordinate MapFindHouseModel::buildingCoordinate(const kit::Value& building)
{
    // The text holds the longitude first: "104.08,30.65" means latitude 30.65, longitude 104.08.
    // Anything that doesn't split into exactly two parts is refused.
    const QStringList parts = building[QStringLiteral("point")].description().split(u',');
    // Failure is returned as a NaN coordinate, so callers must test isValid before using the
    // result.
    const kit::Coordinate invalid{std::nan(""), std::nan("")};
    if (parts.size() != 2)
        return invalid;
    bool lngOk = false;
    bool latOk = false;
    // Read in single precision, as the positions are kept.
    const float longitude = parts[0].trimmed().toFloat(&lngOk);
    const float latitude = parts[1].trimmed().toFloat(&latOk);
    const kit::Coordinate at{latitude, longitude};
    // Both numbers must parse and the pair must be a valid coordinate; half a position is never
    // returned.
    return lngOk && latOk && at.isValid() ? at : invalid;
}

MapFindHouseModel::Marker MapFindHouseModel::cityMarker(const kit::Coordinate& centre) const
{
    Marker marker;
    marker.coordinate = centre;
    marker.title = cityData_[QStringLiteral("cityname")].toString();
    // A count of 12 gives "12个" followed by the kind word.
    marker.subtitle = kit::stringWithFormat(QStringLiteral("%@个%@"), {cityData_[QStringLiteral("count")], kindWord()});
    marker.record = cityData_;
    marker.pinType = City;
    return marker;
}

MapFindHouseModel::Marker MapFindHouseModel::buildingMarker(const kit::Value& building, int pinType) const
{
    Marker marker;
    marker.coordinate = buildingCoordinate(building);
    marker.record = building;
    marker.pinType = pinType;
    // A price bubble has room for one text, so the price becomes the title and the subtitle stays
    // empty. The other kinds show the name with the price below it.
    if (pinType == Price) {
        marker.title = building[QStringLiteral("price")].description();
    } else {
        marker.title = building[QStringLiteral("buildingname")].toString();
        marker.subtitle = building[QStringLiteral("price")].description();
    }
    return marker;
}

std::vector<MapFindHouseModel::Marker> MapFindHouseModel::markersForBand(int pinType, const OnScreen& onScreen) const
{
    std::vector<Marker> markers;
    for (qsizetype a = 0; a < areaArray_.count(); ++a) {
        const kit::Value area = areaArray_.at(a);
        const kit::Value buildings = area[QStringLiteral("buildings")];
        if (pinType == District) {
            // A district is in view when any of its buildings is, and its bubble stands on the
            // first of them in view (its first building may lie outside the map).
            std::optional<kit::Coordinate> shown;
            // Stops at the first building in view, so later ones aren't parsed once the position
            // is known.
            for (qsizetype b = 0; b < buildings.count() && !shown; ++b) {
                const kit::Coordinate at = buildingCoordinate(buildings.at(b));
                if (at.isValid() && onScreen(at))
                    shown = at;
            }
            if (!shown)
                continue;
            Marker marker;
            marker.coordinate = *shown;
            marker.title = area[QStringLiteral("areaname")].toString();
            // The number covers all of the district's buildings, not just those in view: with five
            // buildings and two on the map the bubble still says five.
            marker.subtitle =
                kit::stringWithFormat(QStringLiteral("%d个%@"), {static_cast<int>(buildings.count()), kindWord()});
            marker.record = area;
            marker.pinType = District;
            markers.push_back(marker);
            continue;
        }
        // City and Nearby give no markers here; cityMarker and nearbyMarkers make those.
        if (pinType != Price && pinType != NameAndPrice)
            continue;
        for (qsizetype b = 0; b < buildings.count(); ++b) {
            const kit::Value building = buildings.at(b);
            const kit::Coordinate at = buildingCoordinate(building);
            // Entries that aren't records or have no readable position are left out, and the
            // validity test comes first so that onScreen isn't asked about a NaN coordinate.
            if (building.isDictionary() && at.isValid() && onScreen(at))
                markers.push_back(buildingMarker(building, pinType));
        }
    }
    return markers;
}

std::vector<MapFindHouseModel::Marker> MapFindHouseModel::nearbyMarkers(const kit::Coordinate& fix) const
{
    std::vector<Marker> markers;
    // Without a valid fix there is no distance to measure, so the result is empty.
    if (!fix.isValid())
        return markers;
    for (qsizetype a = 0; a < areaArray_.count(); ++a) {
        const kit::Value buildings = areaArray_.at(a)[QStringLiteral("buildings")];
        for (qsizetype b = 0; b < buildings.count(); ++b) {
            const kit::Value building = buildings.at(b);
            const kit::Coordinate at = buildingCoordinate(building);
            // A building exactly at the radius is included. What the map shows at the moment plays
            // no part in this choice.
            if (building.isDictionary() && at.isValid() &&
                kit::metersBetweenCoordinates(fix, at) <= kNearbyRadiusMeters)
                markers.push_back(buildingMarker(building, Nearby));
        }
    }
    return markers;
}

QString MapFindHouseModel::identity(int pinType, const kit::Value& record)
{
    switch (pinType) {
    case Price:
    case NameAndPrice: return record[QStringLiteral("hid")].description();
    case District: return record[QStringLiteral("areaid")].description();
    case City: return record[QStringLiteral("cityid")].description();
    // Nearby and unknown kinds have no identity and give an empty text.
    default: return {};
    }
}

bool MapFindHouseModel::sameMarker(int pinTypeA, const kit::Value& recordA, int pinTypeB, const kit::Value& recordB)
{
    // Nearby markers have to be ruled out before identities are compared: theirs are all empty, so
    // any two of them would look the same.
    if (pinTypeA == Nearby || pinTypeB == Nearby)
        return false;
    // Kinds 1 and 2 both stand for a building; the others only for their own kind.
    auto family = [](int kind) { return kind == NameAndPrice ? Price : kind; };
    // Ids are compared within one family, because a building and a district may carry the same
    // number: hid 7 and areaid 7 are different markers.
    if (family(pinTypeA) != family(pinTypeB))
        return false;
    return identity(pinTypeA, recordA) == identity(pinTypeB, recordB);
}

QString MapFindHouseModel::priceText(const kit::Value& price)
{
    // Under one yuan a square metre is no price set yet.
    const std::optional<kit::Money> amount = kit::Money::fromValue(price);
    // Whole-number division drops the cents: 99 cents gives 0 and counts as undecided, while 100
    // cents gives 1 and is shown as a price. A value that can't be read as money is undecided too.
    if (!amount || amount->cents() / 100 == 0)
        return QStringLiteral("待定");
    return amount->decimal() + QStringLiteral("元/平");
}

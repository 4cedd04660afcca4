#pragma once

#include "kit/services/Geocoder.h"
#include "kit/services/PositionSource.h"

#include <QString>

#include <memory>
#include <optional>

class LocationManager;

// What the shared location manager tells the one screen that listens to it. Every operation is
// optional: the defaults do nothing.
class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    // A coordinate: a fix of the location service or the answer of a forward geocoding (the
    // callee cannot tell which), in single precision.
    virtual void locationManager_updateWithLatitude_andLongitude(LocationManager& manager, float latitude,
                                                                 float longitude);
    // The street address of the latest fix: the street name followed directly by the number.
    virtual void locationManager_Address(LocationManager& manager, const QString& address);
    // Locating failed (with the location service's error) or the reverse geocoding of a fix failed
    // (with none).
    virtual void locationError(const std::optional<QString>& error);
};

// The one location manager the map screens share: it runs a location service and a geocoder and
// hands what they find to one delegate at a time. The last screen to set itself as delegate
// receives everything, answers to queries an earlier delegate started included. Callers start and
// stop the location service's updates themselves; every fix is reverse-geocoded into an address.
//
// A fix at latitude 0 is the location service saying it has no position yet: it is ignored.
class LocationManager : public kit::PositionSourceDelegate, public std::enable_shared_from_this<LocationManager> {
public:
    // The one instance, made on first use for the rest of the run.
    static std::shared_ptr<LocationManager> shareLocationManger();

    std::shared_ptr<kit::PositionSource> locationService() const { return locationService_; }
    std::shared_ptr<kit::Geocoder> codeSearch() const { return codeSearch_; }
    // Held weakly: a screen that goes stops receiving without clearing the slot.
    void setDelegate(const std::weak_ptr<::LocationManagerDelegate>& delegate) { delegate_ = delegate; }
    void setDelegate(std::nullptr_t) { delegate_.reset(); }
    std::shared_ptr<::LocationManagerDelegate> delegate() const { return delegate_.lock(); }

    // One forward geocoding of a place text; its coordinate arrives as an update, a failure
    // reports nothing.
    void geoCode(const QString& text);

    void locationManagerDidUpdateToLocation(kit::PositionSource& manager, const kit::Location& newLocation,
                                            const kit::Location& oldLocation) override;
    void locationManagerDidFailWithError(kit::PositionSource& manager, const QString& error) override;

    // The address text of a reverse-geocoded place.
    static QString addressText(const kit::Placemark& placemark);

    LocationManager();

private:
    void reverseGeocode(const kit::Location& fix);

    std::shared_ptr<kit::PositionSource> locationService_;
    std::shared_ptr<kit::Geocoder> codeSearch_;
    std::weak_ptr<::LocationManagerDelegate> delegate_;
};

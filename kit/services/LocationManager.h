#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <memory>

namespace kit {

// A location fix: latitude and longitude in degrees, accuracy in metres, a time.
struct Location {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = 0;
    double timestamp = 0;
    Value toValue() const;
    static Location fromValue(const Value& value);
};

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;
    virtual void locationManagerDidUpdateToLocation(LocationManager&, const Location& /*newLocation*/,
                                                    const Location& /*oldLocation*/) {}
    virtual void locationManagerDidFailWithError(LocationManager&, const QString&) {}
};

// The device's location source. Fixes come from the system (where it offers one) or from
// $QUVAN_LOCATION ("lat,lng"); tests deliver fixes with deliver().
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static std::shared_ptr<LocationManager> make();
    void setDelegate(const std::weak_ptr<LocationManagerDelegate>& delegate) { delegate_ = delegate; }
    void setDelegate(std::nullptr_t) { delegate_.reset(); }
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }
    // Hands a fix to the delegate as the system would, while updating.
    void deliver(const Location& location);

private:
    std::weak_ptr<LocationManagerDelegate> delegate_;
    bool updating_ = false;
    Location last_;
};

}  // namespace kit

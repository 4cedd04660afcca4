#pragma once

#include "kit/foundation/Value.h"

#include <QString>

#include <atomic>
#include <memory>

class QGeoPositionInfoSource;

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

// The device's location source, chosen by $QUVAN_LOCATION when updates start:
//   "lat,lng"       one fix at that place;
//   a file's path   an NMEA log, replayed at the pace of its own timestamps;
//   "none"          no source;
//   unset or empty  the system's position source (geoclue2 on a desktop), when there is one.
// With no source nothing arrives, and the log says so (once per manager). Fixes and errors reach the delegate
// on the main thread, each fix with the one before it (zero before the first); none arrives
// after stopUpdatingLocation(). Tests hand fixes over themselves with deliver().
class LocationManager : public std::enable_shared_from_this<LocationManager> {
public:
    static std::shared_ptr<LocationManager> make();
    ~LocationManager();

    void setDelegate(const std::weak_ptr<LocationManagerDelegate>& delegate) { delegate_ = delegate; }
    void setDelegate(std::nullptr_t) { delegate_.reset(); }
    std::shared_ptr<LocationManagerDelegate> delegate() const { return delegate_.lock(); }
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }
    // The newest fix delivered (zero before the first), kept across stop and start.
    Location location() const { return last_; }
    // Hands a fix to the delegate as the system would, while updating.
    void deliver(const Location& location);

private:
    void startSource(const QString& setting);
    void sayNoSource(const QString& why);
    void fail(const QString& error);

    std::weak_ptr<LocationManagerDelegate> delegate_;
    std::atomic<bool> updating_{false};  // dropped at once by a stop from any thread
    quint64 session_ = 0;  // counts starts, so a fix meant for an earlier one is dropped
    Location last_;
    QGeoPositionInfoSource* source_ = nullptr;
    bool saidNoSource_ = false;
};

}  // namespace kit

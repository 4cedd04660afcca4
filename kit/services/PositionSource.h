#pragma once

#include "kit/foundation/Log.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

class QGeoPositionInfoSource;

namespace kit {

class Timer;

// A location fix: latitude and longitude in degrees, accuracy in metres, a time.
struct Location {
    double latitude = 0;
    double longitude = 0;
    double horizontalAccuracy = 0;
    double timestamp = 0;
    Value toValue() const;
    static Location fromValue(const Value& value);
};

class PositionSource;

class PositionSourceDelegate {
public:
    virtual ~PositionSourceDelegate() = default;
    virtual void locationManagerDidUpdateToLocation(PositionSource&, const Location& /*newLocation*/,
                                                    const Location& /*oldLocation*/)
    {
    }
    virtual void locationManagerDidFailWithError(PositionSource&, const QString&) {}
};

// The device's location source, chosen by $QUVAN_LOCATION when updates start:
//   "lat,lng"       one fix at that place;
//   a file's path   an NMEA log, replayed at the pace of its own timestamps;
//   "default"       the default location (setDefaultLocation), as one fix;
//   "off"           location switched off: each start fails as a refusal (kCLErrorDomain error 1);
//   "none"          no source: nothing arrives and nothing fails (tests hand fixes over with deliver());
//   unset or empty  the system's position source (geoclue2 on a desktop). When the machine has none (no such
//                   service on its system bus, or no system bus at all: the default stands in at once), or it
//                   fails or stays silent for kSystemSourcePatience seconds before its first fix, the default
//                   location stands in for it; without a default that is a failure (error 0).
// A setting that is none of these gives nothing. The log says why nothing arrives (once per source).
// Fixes and errors reach the delegate on the main thread, after the start that caused them, each fix with
// the one before it (zero before the first); none arrives after stopUpdatingLocation().
class PositionSource : public std::enable_shared_from_this<PositionSource> {
public:
    static std::shared_ptr<PositionSource> make();
    ~PositionSource();

    // Where a machine without a position source is taken to be, for every source of the process
    // (nothing by default). Set before updates start.
    static void setDefaultLocation(const std::optional<Location>& location);
    static std::optional<Location> defaultLocation();
    static constexpr double kSystemSourcePatience = 10;
    // Whether the device's location services are on: everything but "off" in $QUVAN_LOCATION.
    static bool locationServicesEnabled();

    void setDelegate(const std::weak_ptr<PositionSourceDelegate>& delegate) { delegate_ = delegate; }
    void setDelegate(std::nullptr_t) { delegate_.reset(); }
    std::shared_ptr<PositionSourceDelegate> delegate() const { return delegate_.lock(); }
    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return updating_; }
    // The newest fix delivered (zero before the first), kept across stop and start.
    Location location() const { return last_; }
    // Hands a fix to the delegate as the system would, while updating.
    void deliver(const Location& location);

private:
    void startSource(const QString& setting);
    void startSystemSource();
    void openSystemSource();
    // The system source failed or has nothing: the default location when there is one, else `error`.
    void standIn(const QString& why, const QString& error);
    void sayNoSource(const QString& why, LogLevel level = LogLevel::Warning);
    void fail(const QString& error);
    void failLater(const QString& error);

    std::weak_ptr<PositionSourceDelegate> delegate_;
    std::atomic<bool> updating_{false};  // dropped at once by a stop from any thread
    quint64 session_ = 0;  // counts starts, so a fix meant for an earlier one is dropped
    Location last_;
    QGeoPositionInfoSource* source_ = nullptr;
    bool saidNoSource_ = false;
    bool gotFix_ = false;  // in this session
    std::shared_ptr<Timer> patience_;
};

}  // namespace kit

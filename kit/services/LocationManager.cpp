/*
 * Reads one fixed position from the environment when updates start and passes fixes on to a weakly
 * held delegate. Fixes go through deliver(), which drops them unless updating, stamps those
 * without a time and remembers the newest.
 */
#include "LocationManager.h"

#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"

namespace kit {

Value Location::toValue() const
{
    return Value::dictionary({{"latitude", latitude},
                              {"longitude", longitude},
                              {"horizontalAccuracy", horizontalAccuracy},
                              {"timestamp", timestamp}});
}

Location Location::fromValue(const Value& value)
{
    Location l;
    l.latitude = value["latitude"].doubleValue();
    l.longitude = value["longitude"].doubleValue();
    l.horizontalAccuracy = value["horizontalAccuracy"].doubleValue();
    l.timestamp = value["timestamp"].doubleValue();
    return l;
}

std::shared_ptr<LocationManager> LocationManager::make()
{
    return std::make_shared<LocationManager>();
}

void LocationManager::startUpdatingLocation()
{
    // A repeated start while already updating must not send the configured fix again.
    if (updating_)
        return;
    updating_ = true;
    const QString setting = qEnvironmentVariable("QUVAN_LOCATION");
    const QStringList parts = setting.split(u',');
    // Exactly two numbers are needed: "31.2, 121.5" works, spaces included, while an unset
    // variable splits into one empty part and yields no fix.
    if (parts.size() == 2) {
        bool okLat = false, okLng = false;
        Location fix;
        fix.latitude = parts[0].trimmed().toDouble(&okLat);
        fix.longitude = parts[1].trimmed().toDouble(&okLng);
        fix.horizontalAccuracy = 65;
        if (okLat && okLng) {
            // Held weakly so that a waiting fix does not keep the manager alive.
            std::weak_ptr<LocationManager> weak = weak_from_this();
            dispatch::main([weak, fix] {
                if (auto self = weak.lock())
                    self->deliver(fix);
            });
        }
    }
}

void LocationManager::stopUpdatingLocation()
{
    updating_ = false;
}

void LocationManager::deliver(const Location& location)
{
    if (!updating_)
        return;
    Location fix = location;
    // Zero stands for "no time given"; a caller's own timestamp is kept.
    if (fix.timestamp == 0)
        fix.timestamp = Clock::now();
    // Saved before last_ is overwritten, because the delegate gets both the new fix and the one
    // before it.
    const Location previous = last_;
    last_ = fix;
    if (auto d = delegate_.lock())
        d->locationManagerDidUpdateToLocation(*this, fix, previous);
}

}  // namespace kit

/*
 * Passes positions and addresses from the location service and the geocoder to the current
 * delegate. A fix is reported as a coordinate at once and then sent to the geocoder, whose answer
 * arrives later as an address or an error. A place text goes the other way and comes back as a
 * coordinate. The delegate is looked up when an answer arrives, not when the query starts, and
 * with no delegate the result is dropped.
 */
#include "Map/LocationManager.h"

#include "AppShell/Shell/ApiConfig.h"
#include "kit/foundation/Guarded.h"
#include "kit/foundation/Log.h"

void LocationManagerDelegate::locationManager_updateWithLatitude_andLongitude(LocationManager&, float, float) {}
void LocationManagerDelegate::locationManager_Address(LocationManager&, const QString&) {}
void LocationManagerDelegate::locationError(const std::optional<QString>&) {}

std::shared_ptr<LocationManager> LocationManager::shareLocationManger()
{
    // Made on the main thread's first use; C++ makes a function's static once, whatever the threads.
    static const std::shared_ptr<LocationManager> shared = [] {
        auto manager = std::make_shared<LocationManager>();
        // The service takes a weak pointer to its delegate, which can be made only once a shared
        // pointer owns the manager. That is why this is done here and not in the constructor; a
        // manager made directly has no link to its service.
        manager->locationService_->setDelegate(std::weak_ptr<kit::PositionSourceDelegate>(manager));
        return manager;
    }();
    return shared;
}

LocationManager::LocationManager()
    : locationService_(kit::PositionSource::make()), codeSearch_(kit::Geocoder::make(ApiServerRoot()))
{
}

void LocationManager::geoCode(const QString& text)
{
    codeSearch_->geocodeAddressString(
        text,
        kit::guarded(this,
                     [this](const std::vector<kit::Placemark>& placemarks, const std::optional<kit::Error>& error) {
                         // A failed or empty search ends silently, unlike the reverse search
                         // below, which reports an error.
                         if (error || placemarks.empty())
                             return;
                         const kit::Location& found = placemarks.front().location;
                         // Locking the weak pointer into a local keeps the delegate alive until
                         // the call returns.
                         if (auto delegate = this->delegate())
                             delegate->locationManager_updateWithLatitude_andLongitude(
                                 *this, static_cast<float>(found.latitude), static_cast<float>(found.longitude));
                     }));
}

void LocationManager::locationManagerDidUpdateToLocation(kit::PositionSource&, const kit::Location& newLocation,
                                                         const kit::Location&)
{
    // The test is for exactly 0 and looks at the latitude alone; a dropped fix isn't
    // reverse-geocoded either.
    if (newLocation.latitude == 0)
        return;
    // Narrowing to float costs little here: near longitude 104 neighbouring floats are about
    // 0.0000076 degrees apart, which is less than a metre on the ground.
    if (auto delegate = this->delegate())
        delegate->locationManager_updateWithLatitude_andLongitude(*this, static_cast<float>(newLocation.latitude),
                                                                  static_cast<float>(newLocation.longitude));
    // The lookup gets the fix in its original precision. It starts after the coordinate has been
    // reported, so the delegate hears the position before the address, and it starts even when
    // there is no delegate at the moment.
    reverseGeocode(newLocation);
}

void LocationManager::reverseGeocode(const kit::Location& fix)
{
    codeSearch_->reverseGeocodeLocation(
        fix,
        kit::guarded(this,
                     [this](const std::vector<kit::Placemark>& placemarks, const std::optional<kit::Error>& error) {
                         // The delegate now in the slot hears the answer, whoever asked.
                         auto delegate = this->delegate();
                         if (!delegate)
                             return;
                         // An empty answer counts as a failure. Passing no text lets the delegate
                         // tell this case from a failure of the location service, which comes with
                         // its message.
                         if (error || placemarks.empty())
                             delegate->locationError(std::nullopt);
                         else
                             delegate->locationManager_Address(*this, addressText(placemarks.front()));
                     }));
}

void LocationManager::locationManagerDidFailWithError(kit::PositionSource&, const QString& error)
{
    kit::log(QStringLiteral("error > %1").arg(error));
    if (auto delegate = this->delegate())
        delegate->locationError(error);
}

QString LocationManager::addressText(const kit::Placemark& placemark)
{
    const kit::Value& address = placemark.addressDictionary;
    const QString street = address[QStringLiteral("Thoroughfare")].toString();
    const QString number = address[QStringLiteral("SubThoroughfare")].toString();
    // A place the service names no street for is given by its name (a district, a city).
    if (street.isEmpty() && number.isEmpty())
        return placemark.name();
    // Either part may be empty: a street without a number gives just the street. With both, "人民路"
    // and "12号" become "人民路12号".
    return street + number;
}

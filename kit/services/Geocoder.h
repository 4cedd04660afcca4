#pragma once

#include "PositionSource.h"
#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/net/HttpTransport.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

// A place a geocoder found: where it is and its address in the platform's dictionary form
// ("Name", "Thoroughfare", "SubLocality", "City", "State", "Country", "CountryCode",
// "FormattedAddressLines"); a key the map service had nothing for is left out.
struct Placemark {
    Location location;
    Value addressDictionary = Value::dictionary();

    QString name() const { return addressDictionary["Name"].toString(); }
    QString locality() const { return addressDictionary["City"].toString(); }
    QString administrativeArea() const { return addressDictionary["State"].toString(); }
    QString subLocality() const { return addressDictionary["SubLocality"].toString(); }
};

// Turns a location into placemarks and an address text into placemarks, over HTTP to the map
// service of the server at the root it is made with (the app passes ApiServerRoot()).
//
// Each request completes exactly once, on the main thread: with the placemarks, or with an error
// in kErrorDomain and no placemarks (kNetwork when the server cannot be reached, does not answer
// within the time-out or answers something that is not the map service's, or more than
// kMaximumAnswerBytes; kNoResult when it
// found nothing). Requests cancelled with cancelGeocode(), or in flight when the geocoder goes,
// never complete.
class Geocoder : public std::enable_shared_from_this<Geocoder> {
public:
    using Completion = std::function<void(const std::vector<Placemark>& placemarks, const std::optional<Error>& error)>;

    static inline const QString kErrorDomain = QStringLiteral("kCLErrorDomain");
    enum ErrorCode {
        kNetwork = 2,
        kNoResult = 8,
    };
    static constexpr double kDefaultTimeoutSeconds = 15.0;
    // An answer names a few places: anything near this size is not the map service's.
    static constexpr qint64 kMaximumAnswerBytes = 1024 * 1024;

    static std::shared_ptr<Geocoder> make(const QString& serverRoot);
    explicit Geocoder(QString serverRoot);
    ~Geocoder();
    Geocoder(const Geocoder&) = delete;
    Geocoder& operator=(const Geocoder&) = delete;

    void reverseGeocodeLocation(const Location& location, Completion completion);
    void geocodeAddressString(const QString& address, Completion completion);
    void cancelGeocode();
    bool isGeocoding() const { return !inFlight_.empty(); }

    double timeoutInterval() const { return timeoutSeconds_; }
    void setTimeoutInterval(double seconds) { timeoutSeconds_ = seconds; }

    // A map-service place (see server/routes/MapRoutes.h) in the platform's form.
    static Placemark placemarkFrom(const Value& place);

private:
    void start(const QString& service, const Value& parameters, Completion completion);
    void finish(const QString& path, const HttpTransport::Reply& reply);

    QString root_;
    double timeoutSeconds_ = kDefaultTimeoutSeconds;
    std::map<HttpTransport::Id, Completion> inFlight_;
};

}  // namespace kit

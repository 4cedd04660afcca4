/*
 * Sends address and coordinate lookups to the map service and turns its JSON answers into
 * placemarks or errors. Both kinds of lookup go through start(), which moves to the main thread,
 * hands the request to the shared transport and files the completion in inFlight_ under the
 * request's id. finish() takes the completion out again and calls it with the outcome. An id no
 * longer in the map means the request was cancelled, and its reply is dropped. The map has no
 * lock, so replies are expected on the main thread, where start() fills it.
 */
#include "Geocoder.h"

#include "MapServiceRequest.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"

namespace kit {

namespace {

Error networkError(const QString& description)
{
    return Error{Geocoder::kErrorDomain, Geocoder::kNetwork, description, Value()};
}

// Leaves the key out when the text is missing, empty or not a string, so readers can take a
// present key as real text.
void setText(Value& dictionary, const char* key, const Value& text)
{
    if (text.isString() && !text.toString().isEmpty())
        dictionary.set(QString::fromLatin1(key), text);
}

}  // namespace

std::shared_ptr<Geocoder> Geocoder::make(const QString& serverRoot)
{
    // start() and finish() rely on weak_from_this() and shared_from_this(), which need a
    // shared_ptr owner. On a geocoder built any other way, the weak pointer is empty and replies
    // are dropped.
    return std::make_shared<Geocoder>(serverRoot);
}

Geocoder::Geocoder(QString serverRoot) : root_(std::move(serverRoot)) {}

Geocoder::~Geocoder()
{
    cancelGeocode();
}

void Geocoder::reverseGeocodeLocation(const Location& location, Completion completion)
{
    // Fixed notation with 7 decimals keeps steps of about a centimetre; QString::number's default
    // of 6 significant digits would cut 121.4737012 to 121.474.
    start(QStringLiteral("map/reversegeocode"),
          Value::dictionary({{QStringLiteral("lat"), QString::number(location.latitude, 'f', 7)},
                             {QStringLiteral("lng"), QString::number(location.longitude, 'f', 7)}}),
          std::move(completion));
}

void Geocoder::geocodeAddressString(const QString& address, Completion completion)
{
    start(QStringLiteral("map/geocode"), Value::dictionary({{QStringLiteral("address"), address}}),
          std::move(completion));
}

void Geocoder::cancelGeocode()
{
    std::vector<HttpTransport::Id> requests;
    for (const auto& [id, completion] : inFlight_)
        requests.push_back(id);
    // Emptied before anything is aborted, so a reply that still comes in finds no entry and calls
    // nobody.
    inFlight_.clear();
    if (requests.empty())
        return;
    // The transport is the main thread's: a geocoder that goes elsewhere aborts there.
    auto abort = [requests] {
        for (const HttpTransport::Id id : requests)
            HttpTransport::shared().abort(id);
    };
    if (dispatch::isMainThread())
        abort();
    else
        dispatch::main(std::move(abort));
}

void Geocoder::start(const QString& service, const Value& parameters, Completion completion)
{
    if (!dispatch::isMainThread()) {
        // The weak pointer keeps a waiting request from prolonging the geocoder's life; if it goes
        // first, the request is never sent.
        dispatch::main([weak = weak_from_this(), service, parameters, completion = std::move(completion)]() mutable {
            if (auto self = weak.lock())
                self->start(service, parameters, std::move(completion));
        });
        return;
    }
    // A malformed root gives a request that fails by itself, and so completes like any other.
    HttpTransport::Request request =
        mapServiceRequest(root_, service, parameters, timeoutSeconds_, kMaximumAnswerBytes);
    // Copied out before the request is moved away; finish() uses it only in log lines.
    const QString path = request.url.path();
    const HttpTransport::Id id = HttpTransport::shared().start(
        std::move(request), nullptr, [weak = weak_from_this(), path](const HttpTransport::Reply& reply) {
            if (auto self = weak.lock())
                self->finish(path, reply);
        });
    // Filed only once the transport has returned the id, so this relies on the reply arriving
    // after start() returns: finish() would ignore an earlier one.
    inFlight_.emplace(id, std::move(completion));
}

void Geocoder::finish(const QString& path, const HttpTransport::Reply& reply)
{
    const int status = reply.status;
    const auto it = inFlight_.find(reply.id);
    if (it == inFlight_.end())
        return;
    // Taken out of the map before it is called, so the completion may start or cancel requests
    // without disturbing this one, and isGeocoding() no longer counts it.
    const Completion completion = std::move(it->second);
    inFlight_.erase(it);
    // The completion may let go of this geocoder.
    const std::shared_ptr<Geocoder> keepAlive = shared_from_this();

    // Logs a warning as well as completing. The "nothing found" outcomes below skip it, since they
    // are ordinary answers.
    auto fail = [&](const Error& error) {
        logWarning(QStringLiteral("Geocoder: %1 failed: %2").arg(path, error.localizedDescription));
        if (completion)
            completion({}, error);
    };
    const int code = reply.error ? reply.error->code : 0;
    if (code == urlerror::TimedOut) {
        fail(networkError(QStringLiteral("The map service did not answer in time.")));
        return;
    }
    if (code == urlerror::ResponseTooLarge) {
        fail(networkError(QStringLiteral("The map service's answer is too large.")));
        return;
    }
    // Parsed before the general error check because a 400 with a JSON dictionary counts as
    // "nothing found"; tested later, it could be reported as a network failure.
    const Value answer = Value::fromJson(reply.body);
    if (status == 400 && answer.isDictionary()) {
        // The service could make nothing of the question (a blank address, say): nothing found.
        if (completion)
            completion({}, Error{kErrorDomain, kNoResult, answer[QStringLiteral("message")].toString(), Value()});
        return;
    }
    if (reply.error) {
        // A status outside 200 to 299 explains the failure best, so 503 gives "answered with
        // status 503". With status 0 or a 2xx, the transport's own description is used.
        const bool statusSaysWhy = status != 0 && (status < 200 || status > 299);
        fail(networkError(statusSaysWhy ? QStringLiteral("The map service answered with status %1.").arg(status)
                                        : reply.error->localizedDescription));
        return;
    }
    const Value results = answer[QStringLiteral("results")];
    // The service reports success as a numeric status of 0 beside an array of results. The
    // isNumber() test keeps a status of another type from passing as that zero.
    if (!answer.isDictionary() || answer[QStringLiteral("status")].integerValue() != 0 || !results.isArray() ||
        !answer[QStringLiteral("status")].isNumber()) {
        fail(networkError(QStringLiteral("The map service's answer could not be read.")));
        return;
    }
    std::vector<Placemark> placemarks;
    // Entries that are not dictionaries are skipped, so a list holding nothing else ends as
    // kNoResult, just like an empty one.
    for (const Value& place : results.elements()) {
        if (place.isDictionary())
            placemarks.push_back(placemarkFrom(place));
    }
    if (placemarks.empty()) {
        if (completion)
            completion({}, Error{kErrorDomain, kNoResult, QStringLiteral("No result was found."), Value()});
        return;
    }
    if (completion)
        completion(placemarks, std::nullopt);
}

Placemark Geocoder::placemarkFrom(const Value& place)
{
    Placemark placemark;
    const Value location = place[QStringLiteral("location")];
    placemark.location.latitude = location[QStringLiteral("lat")].doubleValue();
    placemark.location.longitude = location[QStringLiteral("lng")].doubleValue();
    Value& d = placemark.addressDictionary;
    setText(d, "Name", place[QStringLiteral("name")]);
    setText(d, "Thoroughfare", place[QStringLiteral("street")]);
    setText(d, "SubLocality", place[QStringLiteral("district")]);
    setText(d, "City", place[QStringLiteral("city")]);
    setText(d, "State", place[QStringLiteral("province")]);
    setText(d, "Country", place[QStringLiteral("country")]);
    setText(d, "CountryCode", place[QStringLiteral("country_code")]);
    const QString address = place[QStringLiteral("formatted_address")].toString();
    // Country and address are joined without a separator into a single line: "中国" and "上海市" give
    // "中国上海市".
    if (!address.isEmpty())
        d.set(QStringLiteral("FormattedAddressLines"),
              Value::array({place[QStringLiteral("country")].toString() + address}));
    return placemark;
}

}  // namespace kit

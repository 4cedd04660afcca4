/*
 * Turns a question into form parameters, sends it as the searcher's one HTTP request and reads the
 * JSON answer into plain structs. Each search method checks its input, builds the parameters and
 * hands start() a reader made by readerInto. When the reply comes, start() drops it unless its id
 * is still the one in inFlight_, sorts failures into the mapsearch codes and calls that reader,
 * which runs readNearby, readGeocode or readDriving and then the completion. Those three keep no
 * state and check the answer's status themselves, so they also work on an answer that did not pass
 * through start().
 */
#include "MapSearch.h"

#include "MapServiceRequest.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/Log.h"

#include <QStringList>

#include <cmath>

namespace kit {

namespace {

// The bounds are inclusive, so a pole or longitude -180 passes; NaN and the infinities do not.
bool usablePoint(const Location& location)
{
    return std::isfinite(location.latitude) && std::isfinite(location.longitude) &&
        std::fabs(location.latitude) <= 90.0 && std::fabs(location.longitude) <= 180.0;
}

// Fixed notation keeps small values free of exponents: 0.00001 becomes "0.0000100". The decimal
// mark is a point in every locale, which matters where a comma separates latitude from longitude.
QString degreesText(double degrees)
{
    return QString::number(degrees, 'f', 7);
}

// {"lat": .., "lng": ..} as a location; nothing usable for anything else.
std::optional<Location> pointOfAnswer(const Value& point)
{
    if (!point.isDictionary() || !point["lat"].isNumber() || !point["lng"].isNumber())
        return std::nullopt;
    Location location;
    location.latitude = point["lat"].doubleValue();
    location.longitude = point["lng"].doubleValue();
    if (!usablePoint(location))
        return std::nullopt;
    return location;
}

// A missing field or one of another type reads as empty text, so it does not cost the whole
// record.
QString answerText(const Value& value)
{
    return value.isString() ? value.toString() : QString();
}

// Missing, negative and non-finite numbers all become 0, so a 0 may also mean that the service
// gave no usable figure.
double answerNumber(const Value& value)
{
    const double number = value.isNumber() ? value.doubleValue() : 0.0;
    return std::isfinite(number) && number > 0 ? number : 0.0;
}

// The service's own refusal or an answer that is not its form.
int statusError(const Value& answer)
{
    if (!answer.isDictionary() || !answer["status"].isNumber())
        return mapsearch::kNetworkError;
    const qint64 status = answer["status"].integerValue();
    if (status == 0)
        return mapsearch::kNoError;
    // The service's status 1 becomes kBadQuestion (20), not the code 1 of mapsearch, which has
    // another meaning.
    return status == 1 ? mapsearch::kBadQuestion : mapsearch::kNetworkError;
}

// The list under `key` of an answer the service gave: the status's error, or a network error
// where the list is not one.
int answerList(const Value& answer, const QString& key, Value& list)
{
    const int status = statusError(answer);
    if (status != mapsearch::kNoError)
        return status;
    // The value is assigned before its type is checked, so callers must look at the returned code
    // before they use `list`.
    list = answer[key];
    return list.isArray() ? mapsearch::kNoError : mapsearch::kNetworkError;
}

// The usable points of a list of {"lat", "lng"}, added to `points`.
void appendPoints(const Value& list, std::vector<Location>& points)
{
    for (const Value& point : list.elements()) {
        if (const std::optional<Location> at = pointOfAnswer(point))
            points.push_back(*at);
    }
}

// A point as the service's "lat" and "lng" parameters.
Value pointParameters(const Location& location)
{
    return Value::dictionary({{QStringLiteral("lat"), degreesText(location.latitude)},
                              {QStringLiteral("lng"), degreesText(location.longitude)}});
}

// A search's reader for answers of one kind: `read` fills a result from an answer that came; on
// any error the completion gets an empty result with it.
template <class Result>
auto readerInto(int (*read)(const Value&, Result&), MapSearch::Completion<Result> completion)
{
    return [read, completion = std::move(completion)](const HttpTransport::Reply&, int error, const Value& answer) {
        Result result;
        if (error == mapsearch::kNoError)
            error = read(answer, result);
        // A reader may have filled fields before it failed: an empty nearby answer with page 3
        // sets pageIndex to 3 and then returns kResultNotFound. The reset brings it back to 1.
        if (error != mapsearch::kNoError)
            result = Result();
        if (completion)
            completion(result, error);
    };
}

}  // namespace

// Searchers must be owned by a shared_ptr: start() reaches the searcher through weak_from_this(),
// which is empty for any other object, and the reply would then be dropped.
std::shared_ptr<MapSearch> MapSearch::make(const QString& serverRoot)
{
    return std::make_shared<MapSearch>(serverRoot);
}

MapSearch::MapSearch(QString serverRoot) : root_(std::move(serverRoot)) {}

MapSearch::~MapSearch()
{
    cancel();
}

void MapSearch::cancel()
{
    const HttpTransport::Id id = inFlight_;
    // Cleared before the abort, so a reply that still arrives for the old id no longer matches and
    // is ignored.
    inFlight_ = 0;
    if (id == 0)
        return;
    // Off the main thread the abort is passed on with the id alone. The destructor also comes
    // here, so the task must not refer to the searcher.
    if (dispatch::isMainThread())
        HttpTransport::shared().abort(id);
    else
        dispatch::main([id] { HttpTransport::shared().abort(id); });
}

bool MapSearch::start(const QString& service, const Value& parameters, Reader reader)
{
    if (!dispatch::isMainThread()) {
        logWarning(QStringLiteral("MapSearch: %1 asked off the main thread").arg(service));
        return false;
    }
    // The search under way is abandoned: its answer would describe a question no one asks now.
    cancel();
    // The request holds only a weak reference, so waiting for an answer does not keep the searcher
    // alive. Once locked, `self` keeps it alive while the reader runs, even if the completion lets
    // go of the last owner.
    const HttpTransport::Id id = HttpTransport::shared().start(
        mapServiceRequest(root_, service, parameters, timeoutSeconds_, kMaximumAnswerBytes), nullptr,
        [weak = weak_from_this(), service, reader = std::move(reader)](const HttpTransport::Reply& reply) {
            const std::shared_ptr<MapSearch> self = weak.lock();
            if (!self || self->inFlight_ != reply.id)
                return;  // replaced, cancelled or gone
            // Must come before the reader runs: a completion may start the next search, and
            // clearing afterwards would wipe that search's id and lose its answer.
            self->inFlight_ = 0;
            int error = mapsearch::kNoError;
            const Value answer = Value::fromJson(reply.body);
            const int code = reply.error ? reply.error->code : 0;
            // The order decides the code. A time-out wins over everything else, and a 400 with a
            // JSON dictionary counts as a refusal even if the transport reports an error too. A
            // 400 with any other body ends as kNetworkError.
            if (code == urlerror::TimedOut)
                error = mapsearch::kTimedOut;
            else if (reply.status == 400 && answer.isDictionary())
                error = mapsearch::kBadQuestion;
            else if (reply.error)
                error = mapsearch::kNetworkError;
            else
                error = statusError(answer);
            // Only failures found so far are logged; kResultNotFound comes later from the reader
            // and leaves no warning here.
            if (error != mapsearch::kNoError)
                logWarning(
                    QStringLiteral("MapSearch: %1 failed (%2, HTTP %3)").arg(service).arg(error).arg(reply.status));
            reader(reply, error, answer);
        });
    inFlight_ = id;
    return true;
}

bool MapSearch::nearbySearch(const NearbySearchOption& option, Completion<NearbySearchResult> completion)
{
    // The checks here and in the other searches come before start(), so a refused question leaves
    // a search already under way untouched.
    const QString keyword = option.keyword.trimmed();
    if (!usablePoint(option.center) || keyword.isEmpty() || option.pageIndex < 1 || option.pageCapacity < 1 ||
        option.radiusMeters < 0)
        return false;
    Value parameters = pointParameters(option.center);
    parameters.set(QStringLiteral("keyword"), keyword);
    parameters.set(QStringLiteral("page"), option.pageIndex);
    parameters.set(QStringLiteral("pagesize"), option.pageCapacity);
    if (option.radiusMeters > 0)
        parameters.set(QStringLiteral("radius"), option.radiusMeters);
    return start(QStringLiteral("map/nearby"), parameters, readerInto(&MapSearch::readNearby, std::move(completion)));
}

bool MapSearch::geocode(const QString& city, const QString& address, Completion<GeocodeResult> completion)
{
    if (address.trimmed().isEmpty())
        return false;
    Value parameters = Value::dictionary({{QStringLiteral("address"), address.trimmed()}});
    // A city of nothing but spaces counts as none, and the parameter is left out rather than sent
    // empty.
    if (!city.trimmed().isEmpty())
        parameters.set(QStringLiteral("city"), city.trimmed());
    return start(QStringLiteral("map/geocode"), parameters, readerInto(&MapSearch::readGeocode, std::move(completion)));
}

bool MapSearch::reverseGeocode(const Location& location, Completion<GeocodeResult> completion)
{
    if (!usablePoint(location))
        return false;
    return start(QStringLiteral("map/reversegeocode"), pointParameters(location),
                 readerInto(&MapSearch::readGeocode, std::move(completion)));
}

bool MapSearch::drivingSearch(const Location& from, const Location& to, Completion<DrivingRouteResult> completion)
{
    return drivingSearch(from, to, {}, std::move(completion));
}

bool MapSearch::drivingSearch(const Location& from, const Location& to, const std::vector<RouteWaypoint>& waypoints,
                              Completion<DrivingRouteResult> completion)
{
    if (!usablePoint(from) || !usablePoint(to))
        return false;
    // Latitude goes first: 30.5 and 104.25 become "30.5000000,104.2500000".
    Value parameters = Value::dictionary(
        {{QStringLiteral("origin"), degreesText(from.latitude) + u',' + degreesText(from.longitude)},
         {QStringLiteral("destination"), degreesText(to.latitude) + u',' + degreesText(to.longitude)}});
    QStringList via;
    for (const RouteWaypoint& waypoint : waypoints) {
        if (!waypoint.location)
            continue;
        // Only waypoints with a point count towards the limit: twelve of which two have none are
        // accepted, while an eleventh point refuses the whole question instead of being cut off.
        if (!usablePoint(*waypoint.location) || via.size() >= static_cast<qsizetype>(kMaximumWaypoints))
            return false;
        via << degreesText(waypoint.location->latitude) + u',' + degreesText(waypoint.location->longitude);
    }
    if (!via.isEmpty())
        parameters.set(QStringLiteral("waypoints"), via.join(u'|'));
    return start(QStringLiteral("map/route"), parameters, readerInto(&MapSearch::readDriving, std::move(completion)));
}

int MapSearch::readNearby(const Value& answer, NearbySearchResult& result)
{
    Value places;
    if (const int error = answerList(answer, QStringLiteral("results"), places); error != mapsearch::kNoError)
        return error;
    for (const Value& place : places.elements()) {
        const std::optional<Location> at = pointOfAnswer(place["location"]);
        if (!at)
            continue;  // a place that is nowhere cannot be shown
        MapPoi poi;
        poi.uid = answerText(place["uid"]);
        poi.name = answerText(place["name"]);
        poi.address = answerText(place["address"]);
        poi.category = answerText(place["category"]);
        poi.location = *at;
        poi.distanceMeters = answerNumber(place["distance"]);
        result.pois.push_back(poi);
    }
    const qint64 total = answer["total"].isNumber() ? answer["total"].integerValue() : 0;
    // The total is never below the places kept: a total of 0 with three places gives 3. The upper
    // bound of 2^30 here and on the page size keeps pageCount()'s sum within int, at most 2^30 +
    // 2^30 - 1 = 2147483647.
    result.totalCount = static_cast<int>(std::clamp<qint64>(total, static_cast<qint64>(result.pois.size()), 1 << 30));
    if (answer["page"].isNumber())
        result.pageIndex = static_cast<int>(std::clamp<qint64>(answer["page"].integerValue(), 1, 1 << 30));
    // A page size of 0 becomes 1; an absent one leaves the struct's default of 10.
    if (answer["pagesize"].isNumber())
        result.pageCapacity = static_cast<int>(std::clamp<qint64>(answer["pagesize"].integerValue(), 1, 1 << 30));
    // Judged by the total, not by this page: a page past the end with a total of 25 is a success
    // with no places.
    return result.totalCount == 0 ? mapsearch::kResultNotFound : mapsearch::kNoError;
}

int MapSearch::readGeocode(const Value& answer, GeocodeResult& result)
{
    Value places;
    if (const int error = answerList(answer, QStringLiteral("results"), places); error != mapsearch::kNoError)
        return error;
    // The first place with a usable point is the answer and later ones are ignored. Nothing is
    // written to `result` before such a place is found.
    for (const Value& place : places.elements()) {
        const std::optional<Location> at = pointOfAnswer(place["location"]);
        if (!at)
            continue;
        result.location = *at;
        result.address = answerText(place["formatted_address"]);
        result.name = answerText(place["name"]);
        result.province = answerText(place["province"]);
        result.city = answerText(place["city"]);
        result.district = answerText(place["district"]);
        result.streetName = answerText(place["street"]);
        result.streetNumber = answerText(place["street_number"]);
        if (result.address.isEmpty())
            result.address = result.name;
        return mapsearch::kNoError;
    }
    return mapsearch::kResultNotFound;
}

int MapSearch::readDriving(const Value& answer, DrivingRouteResult& result)
{
    Value routes;
    if (const int error = answerList(answer, QStringLiteral("routes"), routes); error != mapsearch::kNoError)
        return error;
    for (const Value& route : routes.elements()) {
        DrivingRouteLine line;
        for (const Value& step : route["steps"].elements()) {
            DrivingStep s;
            appendPoints(step["path"], s.points);
            if (s.points.empty())
                continue;  // a step with no shape has nowhere to stand
            s.entrance = pointOfAnswer(step["start_location"]).value_or(s.points.front());
            s.exit = pointOfAnswer(step["end_location"]).value_or(s.points.back());
            s.instruction = answerText(step["instruction"]);
            s.entranceInstruction = answerText(step["entrance_instruction"]);
            s.road = answerText(step["road"]);
            const qint64 direction = step["direction"].isNumber() ? step["direction"].integerValue() : 0;
            // Wraps any integer into 0..11. The remainder of a negative number is negative in C++,
            // hence the added 12: -1 gives 11, 12 gives 0 and 14 gives 2.
            s.direction = static_cast<int>(((direction % 12) + 12) % 12);
            s.distanceMeters = answerNumber(step["distance"]);
            s.durationSeconds = answerNumber(step["duration"]);
            line.steps.push_back(std::move(s));
        }
        // Every line kept has a step, and every step kept has a point, so the front() and back()
        // calls below are valid.
        if (line.steps.empty())
            continue;
        appendPoints(route["polyline"], line.polyline);
        // Without a usable polyline the steps' shapes are joined in order; a point that ends one
        // step and begins the next then appears twice.
        if (line.polyline.empty()) {
            for (const DrivingStep& step : line.steps)
                line.polyline.insert(line.polyline.end(), step.points.begin(), step.points.end());
        }
        for (const Value& waypoint : route["waypoints"].elements()) {
            const std::optional<Location> at = pointOfAnswer(waypoint["location"]);
            if (at)
                line.waypoints.push_back(RouteWaypoint{at, answerText(waypoint["name"])});
        }
        // The route's own end points are preferred; the first and last points of its steps fill in
        // for missing or unusable ones.
        line.starting = pointOfAnswer(route["origin"]).value_or(line.steps.front().points.front());
        line.terminal = pointOfAnswer(route["destination"]).value_or(line.steps.back().points.back());
        line.distanceMeters = answerNumber(route["distance"]);
        line.durationSeconds = answerNumber(route["duration"]);
        result.routes.push_back(std::move(line));
    }
    return result.routes.empty() ? mapsearch::kResultNotFound : mapsearch::kNoError;
}

}  // namespace kit

#pragma once

#include "PositionSource.h"
#include "kit/foundation/Value.h"
#include "kit/net/HttpTransport.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

// What a map search answers besides its result. 0, 1 and 5 are the codes screens test for.
namespace mapsearch {
enum ErrorCode : int {
    kNoError = 0,
    kAmbiguousKeyword = 1,  // the service could not tell which place was meant
    kResultNotFound = 5,  // nothing matched (no place nearby, no route between the points)
    kBadQuestion = 20,  // the service refused the question as unusable
    kNetworkError = 21,  // not reached, a status outside 200..299, or an answer that cannot be read
    kTimedOut = 22,  // no whole answer within the searcher's time-out
};
}  // namespace mapsearch

// A place the nearby search found.
struct MapPoi {
    QString uid;
    QString name;
    QString address;
    QString category;  // "metro", "school", "hospital", "bank", "restaurant", "shop", "park", "entertainment"
    Location location;
    double distanceMeters = 0;
};

// Places of a keyword (a category's word, "医院", "交通", ..., or part of a name) around a point.
// `radiusMeters` 0 leaves the radius to the service (2 km); pages are counted from 1.
struct NearbySearchOption {
    Location center;
    QString keyword;
    int radiusMeters = 0;
    int pageIndex = 1;
    int pageCapacity = 10;
};

struct NearbySearchResult {
    std::vector<MapPoi> pois;  // nearest first
    int totalCount = 0;
    int pageIndex = 1;
    int pageCapacity = 10;
    int pageCount() const { return pageCapacity > 0 ? (totalCount + pageCapacity - 1) / pageCapacity : 0; }
};

// A geocoded place: where it is and its address, with its parts where the service knows them.
struct GeocodeResult {
    Location location;
    QString address;  // the whole address ("四川省成都市武侯区...")
    QString name;
    QString province;
    QString city;
    QString district;
    QString streetName;
    QString streetNumber;
};

// One step of a driving route: an instruction (road names between <b> tags, as the service
// words them), the instruction of its entrance (plain text) where the step begins, its heading
// in 30-degree units clockwise from north (0..11), and its shape.
struct DrivingStep {
    QString instruction;
    QString entranceInstruction;
    QString road;
    Location entrance;
    Location exit;
    int direction = 0;
    double distanceMeters = 0;
    double durationSeconds = 0;
    std::vector<Location> points;
};

// A place a route passes on its way: where it is (none for a node that names no point) and its
// name. The service routes only by a waypoint with a point, and names each it passed.
struct RouteWaypoint {
    std::optional<Location> location;
    QString name;
};

struct DrivingRouteLine {
    Location starting;
    Location terminal;
    std::vector<DrivingStep> steps;
    std::vector<RouteWaypoint> waypoints;  // those the route passes, in order
    std::vector<Location> polyline;  // the whole route, start to end
    double distanceMeters = 0;
    double durationSeconds = 0;
};

struct DrivingRouteResult {
    std::vector<DrivingRouteLine> routes;
};

// The map service's searches (nearby places, geocoding both ways, driving routes), over HTTP to
// the server at the root it is made with (the app passes ApiServerRoot()).
//
// One search is in flight per searcher: starting another abandons the one under way, whose
// answer, however late, is never delivered. Each search started completes exactly once, on the
// main thread, unless a later search, cancel() or the searcher's end comes first. A search
// method answers whether the search was sent: false for a question that cannot be asked (an
// invalid point, an empty keyword), and then nothing completes. On an error the result is
// empty.
class MapSearch : public std::enable_shared_from_this<MapSearch> {
public:
    template <class Result>
    using Completion = std::function<void(const Result& result, int errorCode)>;

    static constexpr double kDefaultTimeoutSeconds = 15.0;
    // Answers carry a page of places or one route: anything near this size is not the service's.
    static constexpr qint64 kMaximumAnswerBytes = 4 * 1024 * 1024;

    static std::shared_ptr<MapSearch> make(const QString& serverRoot);
    explicit MapSearch(QString serverRoot);
    ~MapSearch();
    MapSearch(const MapSearch&) = delete;
    MapSearch& operator=(const MapSearch&) = delete;

    bool nearbySearch(const NearbySearchOption& option, Completion<NearbySearchResult> completion);
    // `city` narrows the search (may be empty).
    bool geocode(const QString& city, const QString& address, Completion<GeocodeResult> completion);
    bool reverseGeocode(const Location& location, Completion<GeocodeResult> completion);
    bool drivingSearch(const Location& from, const Location& to, Completion<DrivingRouteResult> completion);
    // The same, by way of the waypoints that name a point (at most kMaximumWaypoints; the others
    // have nothing to route by and are left out).
    bool drivingSearch(const Location& from, const Location& to, const std::vector<RouteWaypoint>& waypoints,
                       Completion<DrivingRouteResult> completion);
    static constexpr std::size_t kMaximumWaypoints = 10;

    void cancel();
    bool isSearching() const { return inFlight_ != 0; }

    double timeoutInterval() const { return timeoutSeconds_; }
    void setTimeoutInterval(double seconds) { timeoutSeconds_ = seconds; }

    // The readers of the service's answers, apart so that tests can feed them anything.
    static int readNearby(const Value& answer, NearbySearchResult& result);
    static int readGeocode(const Value& answer, GeocodeResult& result);
    static int readDriving(const Value& answer, DrivingRouteResult& result);

private:
    using Reader = std::function<void(const HttpTransport::Reply& reply, int errorCode, const Value& answer)>;
    bool start(const QString& service, const Value& parameters, Reader reader);

    QString root_;
    double timeoutSeconds_ = kDefaultTimeoutSeconds;
    HttpTransport::Id inFlight_ = 0;
};

}  // namespace kit

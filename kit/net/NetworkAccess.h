#pragma once

class QNetworkAccessManager;

namespace kit {

// The one network manager of the main thread, shared by the API client and the map's tiles so
// that they share connections (pictures go through HttpFetcher): no cookie jar (requests carry only the cookie they
// set; a Set-Cookie never reaches a later request) and no cache.
QNetworkAccessManager* sharedNetworkAccessManager();

}  // namespace kit

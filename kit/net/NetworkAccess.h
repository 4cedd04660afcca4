#pragma once

class QNetworkAccessManager;

namespace kit {

// The one network manager of the main thread, shared by the API client and the image loader so
// that they share connections: no cookie jar (requests carry only the cookie they set; a
// Set-Cookie never reaches a later request) and no cache.
QNetworkAccessManager* sharedNetworkAccessManager();

}  // namespace kit

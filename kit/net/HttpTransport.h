#pragma once

#include "kit/foundation/Error.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

// The platform's URL loading errors: domain "NSURLErrorDomain" and its codes. Every HTTP
// failure of kit is one of these.
namespace urlerror {
inline const QString kDomain = QStringLiteral("NSURLErrorDomain");
enum Code {
    Unknown = -1,
    Cancelled = -999,
    BadURL = -1000,
    TimedOut = -1001,
    UnsupportedURL = -1002,
    CannotFindHost = -1003,
    CannotConnectToHost = -1004,
    NetworkConnectionLost = -1005,
    HTTPTooManyRedirects = -1007,
    NotConnectedToInternet = -1009,
    BadServerResponse = -1011,
    CannotDecodeContentData = -1016,
    FileDoesNotExist = -1100,
    ResponseTooLarge = -1103,
    SecureConnectionFailed = -1200,
    ServerCertificateUntrusted = -1202,
};
Error make(int code, const QString& description, const Value& userInfo = Value());
}  // namespace urlerror

// Every HTTP request of the process, on libcurl's multi interface driven by the main thread's
// event loop (a socket notifier per socket curl watches, one timer for its time-outs), so a
// request is written and its reply read where it was asked for, with no thread in between.
// Connections are kept and reused per host, HTTP/2 is spoken where a server offers it over TLS,
// and proxies come from the environment (http_proxy, https_proxy, no_proxy), as for curl.
//
// What a request never does: send a header it was not given (besides Host and, with a body,
// Content-Length), keep or send cookies, read a cache, follow a redirect from https to http or
// more than kMaximumRedirects of them, accept a certificate that the system or Qt's default TLS
// configuration does not trust, or hold more than its body limit. Each request ends in exactly
// one call of its `done`, always later than start() returns, unless it is aborted first: after
// its idle time-out without a byte moving, at its total deadline however slowly the bytes come,
// below its floor on the rate for as long as it asks, or when its answer is complete. A status
// outside 200..299 is a failure whose body is not kept.
// Every call is made on the main thread, which a debug build checks; kit's callers that may be
// elsewhere (HttpClient, ImageLoader, Geocoder, MapSearch) hop there first.
class HttpTransport {
public:
    struct Request {
        QUrl url;
        QByteArray method = "GET";  // "GET", "POST" or "HEAD"
        QByteArray body;  // sent for POST
        // Sent exactly as given, in this order.
        QList<QPair<QByteArray, QByteArray>> headers;
        int idleTimeoutMilliseconds = 10'000;
        int totalTimeoutMilliseconds = 60'000;
        // A floor on the rate (0: none): a request that moves fewer bytes a second than this, on
        // average over lowSpeedSeconds (the wait for the answer included), ends as timed out,
        // however often a byte comes. For downloads that hold one of a few places (pictures,
        // tiles), so that a server that drips frees its place.
        qint64 lowSpeedBytesPerSecond = 0;
        int lowSpeedSeconds = 0;
        qint64 maximumBodyBytes = 32 * 1024 * 1024;
        // Keeps the body of an answer outside 200..299 too (still a failure), for a service that
        // says there why it refused.
        bool keepsFailureBody = false;
    };
    struct Reply {
        quint64 id = 0;  // the request's, as start() returned it
        std::optional<Error> error;  // in urlerror::kDomain; a bad status has "statusCode"
        int status = 0;  // of the last response read, redirects followed; 0 when none was read
        QUrl url;  // where the reply came from, after redirects
        QByteArray body;  // for a status in 200..299, or as keepsFailureBody says
        QList<QPair<QByteArray, QByteArray>> headers;  // of the last response
    };
    // Bytes of the body received so far and expected in all (-1 while the server has not said).
    using Progress = std::function<void(qint64 received, qint64 expected)>;
    using Done = std::function<void(Reply reply)>;
    using Id = quint64;

    static constexpr int kMaximumRedirects = 20;

    // The transport of the process, made on first use; its connections are closed when the
    // application object goes.
    static HttpTransport& shared();

    Id start(Request request, Progress progress, Done done);
    // Stops the request: neither of its callbacks runs afterwards.
    void abort(Id id);
    // Requests started and not yet reported (or aborted).
    int pendingCount() const;

    // Aborts every request of the shared transport, if it was made, and closes its connections,
    // so that what the callbacks hold goes while the application still stands: called when the
    // main loop has ended. Waits for a load of libcurl still going first. A later request makes a
    // new transport.
    static void shutDownShared();

    HttpTransport(const HttpTransport&) = delete;
    HttpTransport& operator=(const HttpTransport&) = delete;

private:
    struct State;
    HttpTransport();
    ~HttpTransport();
    std::unique_ptr<State> d_;
};

}  // namespace kit

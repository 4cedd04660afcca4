#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>

namespace kit {

// GETs over kept-alive HTTP/1.1 connections, run by the main thread's event loop: the picture
// loader's transport. Qt's network manager hands every request and each piece of its reply
// between the calling thread and its own network thread; for a list's worth of small pictures
// those hand-overs cost more than the transfers themselves. Here a request is written and its
// reply read where it was asked for, with no thread in between.
//
// One request at a time on a connection; a connection whose reply ended cleanly is kept for
// the next request to the same scheme, host and port for a while. Redirects are followed (never
// from https to http), a kept connection the server closed before answering is replaced once,
// and any reply is read defensively: a malformed head, a body past the limit or a connection
// that ends early fail the request and lose the connection, never more. The caller limits how
// many requests run at once.
class HttpFetcher {
public:
    enum class Failure {
        None,
        CannotConnect,  // refused, unknown host, unreachable
        TimedOut,  // no byte moved for the request's time-out
        ConnectionLost,  // closed before the reply's end
        TooLarge,  // the body announced or received exceeds the request's limit
        BadResponse,  // not HTTP, or HTTP that cannot be read safely
        Other,  // a secure connection that could not be set up, a redirect that cannot be followed
    };
    struct Request {
        QUrl url;
        QList<QPair<QByteArray, QByteArray>> headers;
        int timeoutMilliseconds = 15000;
        qint64 maximumBodyBytes = 32 * 1024 * 1024;
    };
    struct Reply {
        Failure failure = Failure::None;
        int status = 0;  // of the last response, redirects followed; 0 when none was read
        QByteArray body;
        QUrl url;  // where the reply came from, after redirects
        QString errorString;
    };
    // Bytes of the body received so far and expected in all (-1 when the server did not say).
    using Progress = std::function<void(qint64 received, qint64 expected)>;
    using Done = std::function<void(Reply reply)>;
    using Id = quint64;

    static constexpr int kMaximumRedirects = 20;
    static constexpr int kIdleMilliseconds = 30000;
    static constexpr int kMaximumIdlePerHost = 4;
    static constexpr qsizetype kMaximumHeadBytes = 64 * 1024;

    // The fetcher of the process, made on first use; its connections are closed when the
    // application ends.
    static HttpFetcher& shared();

    // Starts the request; `done` runs once, always later than get() returns (an address that
    // cannot be fetched at all included), unless the request is aborted first. Main thread only.
    Id get(const Request& request, Progress progress, Done done);
    // Stops the request: neither of its callbacks runs afterwards. Its connection is closed.
    void abort(Id id);

    HttpFetcher(const HttpFetcher&) = delete;
    HttpFetcher& operator=(const HttpFetcher&) = delete;

private:
    struct State;
    HttpFetcher();
    ~HttpFetcher();
    std::unique_ptr<State> d_;
};

}  // namespace kit

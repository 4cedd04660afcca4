#pragma once

#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"
#include "kit/net/HttpTransport.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kit {

struct HttpResponse {
    int statusCode = 0;
    QUrl url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The HTTP client of the API: form-encoded POSTs with default header fields, over the shared
// HttpTransport. Each request ignores local caches, gives up after 10 seconds without a byte
// moving and after 60 in all, carries exactly the headers it is given (there is no cookie jar:
// a Set-Cookie never reaches a later request), and counts any status outside 200..299 as a
// failure, whose body is not read. A body past the client's bound (kMaximumBodyBytes unless set)
// fails as urlerror::ResponseTooLarge before it is held whole. Both callbacks run on the main
// thread; the client stays alive until its requests are done.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    using Success = std::function<void(const HttpResponse&)>;
    // A transport failure: domain "NSURLErrorDomain", one of kit::urlerror's codes, and for an
    // answer outside 200..299 its status under "statusCode" in the user information.
    using Failure = std::function<void(const Error&)>;
    static inline const QString kErrorDomain = urlerror::kDomain;

    // Without a byte moving either way, and for the whole request however the bytes come.
    static constexpr int kTimeoutMilliseconds = 10'000;
    static constexpr int kDeadlineMilliseconds = 60'000;
    static constexpr qint64 kMaximumBodyBytes = 32 * 1024 * 1024;

    static std::shared_ptr<HttpClient> make(const QString& baseAddress = QString());
    explicit HttpClient(QString baseAddress);

    void setDefaultHeader(const QString& name, const QString& value);
    QString baseAddress() const { return base_; }
    // This client's own time-outs, for the requests it starts afterwards.
    void setTimeouts(int idleMilliseconds, int deadlineMilliseconds)
    {
        idleTimeoutMs_ = idleMilliseconds;
        totalTimeoutMs_ = deadlineMilliseconds;
    }
    // The time-outs of the requests started from now on by clients without their own (a client
    // kept for the app's life as much as one made for a request): kTimeoutMilliseconds and
    // kDeadlineMilliseconds unless changed. For a test that shows what a time-out does to a
    // screen, without waiting out the real one.
    static void setDefaultTimeouts(int idleMilliseconds, int deadlineMilliseconds);
    // The most bytes of body this client's requests started afterwards take (at most
    // kMaximumBodyBytes): a reply is bounded by what it is for.
    void setMaximumBodyBytes(qint64 bytes) { maximumBodyBytes_ = std::clamp<qint64>(bytes, 0, kMaximumBodyBytes); }
    qint64 maximumBodyBytes() const { return maximumBodyBytes_; }

    // POSTs `parameters` (a dictionary, or absent for an empty body) to `address`, which is
    // either a full URL or a path relative to the base address.
    // `extraHeaders` are set after the defaults, for this request only.
    void post(const QString& address, const Value& parameters, Success success, Failure failure,
              const std::map<QString, QString>& extraHeaders = {});

    // The header fields every client sends besides its defaults.
    static QString acceptLanguage();
    static QString userAgent();

private:
    void start(const QString& address, const Value& parameters, Success success, Failure failure,
               const std::map<QString, QString>& extraHeaders);
    QString base_;
    std::map<QString, QString> headers_;
    std::optional<int> idleTimeoutMs_;
    std::optional<int> totalTimeoutMs_;
    qint64 maximumBodyBytes_ = kMaximumBodyBytes;
};

}  // namespace kit

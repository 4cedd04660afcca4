#pragma once

#include "kit/foundation/Error.h"
#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>
#include <map>
#include <memory>

namespace kit {

struct HttpResponse {
    int statusCode = 0;
    QUrl url;
    QByteArray body;
    QList<QPair<QByteArray, QByteArray>> headers;
};

// The HTTP client of the API: form-encoded POSTs with default header fields. Each request
// ignores local caches, waits at most 10 seconds for the server, carries exactly the Cookie
// header it is given (there is no cookie jar: a Set-Cookie never reaches a later request),
// and counts any status outside 200..299 as a failure, whose body is not read. Both
// callbacks run on the main thread; the client stays alive until its requests are done.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    using Success = std::function<void(const HttpResponse&)>;
    // A transport failure: domain "NSURLErrorDomain", one of the codes below, and for an
    // answer outside 200..299 its status under "statusCode" in the user information.
    using Failure = std::function<void(const Error&)>;
    static inline const QString kErrorDomain = QStringLiteral("NSURLErrorDomain");
    enum ErrorCode {
        Unknown = -1,
        BadURL = -1000,
        TimedOut = -1001,
        CannotConnectToHost = -1004,
        NetworkConnectionLost = -1005,
        BadServerResponse = -1011,
        ResponseTooLarge = -1103,
    };

    static constexpr int kTimeoutMilliseconds = 10'000;
    static constexpr qint64 kMaximumBodyBytes = 32 * 1024 * 1024;

    static std::shared_ptr<HttpClient> make(const QString& baseAddress = QString());
    explicit HttpClient(QString baseAddress);

    void setDefaultHeader(const QString& name, const QString& value);
    QString defaultHeader(const QString& name) const;
    QString baseAddress() const { return base_; }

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
};

}  // namespace kit

/*
 * Turns an address, a Value of parameters and some header fields into one POST for the shared
 * HttpTransport, and the reply into a call of success or failure. post() only picks the thread;
 * start() runs on the main thread and builds the request from the client's members and the
 * process-wide default time-outs. What is set on the client therefore counts as it stands when
 * start() runs. The reply's callback holds a shared pointer to the client, so a client must be
 * owned by a shared_ptr, as make() provides.
 */
#include "HttpClient.h"

#include "FormEncoding.h"
#include "HttpTransport.h"
#include "kit/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QLocale>
#include <QSysInfo>

#include <atomic>

namespace kit {

namespace {

// Clients are made on any thread.
std::atomic<int> defaultIdleMs{HttpClient::kTimeoutMilliseconds};
std::atomic<int> defaultDeadlineMs{HttpClient::kDeadlineMilliseconds};

}  // namespace

std::shared_ptr<HttpClient> HttpClient::make(const QString& baseAddress)
{
    return std::make_shared<HttpClient>(baseAddress);
}

HttpClient::HttpClient(QString baseAddress) : base_(std::move(baseAddress)) {}

void HttpClient::setDefaultTimeouts(int idleMilliseconds, int deadlineMilliseconds)
{
    defaultIdleMs = idleMilliseconds;
    defaultDeadlineMs = deadlineMilliseconds;
}

void HttpClient::setDefaultHeader(const QString& name, const QString& value)
{
    // Names that differ only in case are separate entries here. start() merges them and the later
    // in map order wins: of "X-Tag" and "x-tag" the second is sent, since capitals sort first.
    headers_[name] = value;
}

QString HttpClient::acceptLanguage()
{
    // Worked out once per locale: the list is the same for every request.
    static QString locale;
    static QString cached;
    const QString name = QLocale().bcp47Name();
    // Keyed by the locale's name, so a change of the default locale rebuilds the list at the next
    // call.
    if (!cached.isEmpty() && name == locale)
        return cached;
    // The preferred languages with falling quality values.
    QStringList parts;
    const QStringList languages = QLocale().uiLanguages();
    double q = 1.0;
    for (const QString& lang : languages.mid(0, 6)) {
        // Six languages at most, weighted 1.0 down to 0.5: zh-Hans-CN and en-US give
        // "zh-Hans-CN;q=1.0, en-US;q=0.9". One decimal hides the rounding error of the repeated
        // subtraction.
        parts << QStringLiteral("%1;q=%2").arg(lang).arg(q, 0, 'f', 1);
        q -= 0.1;
    }
    locale = name;
    cached = parts.isEmpty() ? QStringLiteral("zh-Hans-CN;q=1") : parts.join(QStringLiteral(", "));
    return cached;
}

QString HttpClient::userAgent()
{
    const QString app =
        QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Quvan") : QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("1.0")
                                                                             : QCoreApplication::applicationVersion();
    // The system's name is read from a file: once.
    static const QString system = QSysInfo::prettyProductName();
    // One arg() call fills all three places; chained calls would also replace a "%2" that came in
    // with the application's name.
    return QStringLiteral("%1/%2 (Linux; %3; Scale/2.00)").arg(app, version, system);
}

void HttpClient::post(const QString& address, const Value& parameters, Success success, Failure failure,
                      const std::map<QString, QString>& extraHeaders)
{
    if (dispatch::isMainThread()) {
        start(address, parameters, std::move(success), std::move(failure), extraHeaders);
        return;
    }
    // The transport lives on the main thread; requests made elsewhere hop there, with
    // the headers as they are now.
    dispatch::main([self = shared_from_this(), address, parameters, success = std::move(success),
                    failure = std::move(failure), headers = extraHeaders]() mutable {
        self->start(address, parameters, std::move(success), std::move(failure), headers);
    });
}

void HttpClient::start(const QString& address, const Value& parameters, Success success, Failure failure,
                       const std::map<QString, QString>& extraHeaders)
{
    QUrl url(address, QUrl::TolerantMode);
    // The base needs a trailing slash to keep its last segment: "list" against "/api/" gives
    // "/api/list", against "/api" it gives "/list".
    if (!base_.isEmpty() && url.isRelative())
        url = QUrl(base_, QUrl::TolerantMode).resolved(url);

    HttpTransport::Request request;
    request.url = url;
    request.method = "POST";
    request.idleTimeoutMilliseconds = idleTimeoutMs_.value_or(defaultIdleMs);
    request.totalTimeoutMilliseconds = totalTimeoutMs_.value_or(defaultDeadlineMs);
    request.maximumBodyBytes = maximumBodyBytes_;
    // A later value of a name (in any case) replaces an earlier one: the defaults, this request's
    // own, then those every request carries.
    const auto set = [&headers = request.headers](const QString& name, const QString& value) {
        const QByteArray key = name.toUtf8();
        const auto same = [&key](const auto& header) { return header.first.compare(key, Qt::CaseInsensitive) == 0; };
        // Removing before appending leaves one field per name: an extra "user-agent" is dropped
        // when "User-Agent" is set below.
        headers.removeIf(same);
        headers.append({key, value.toUtf8()});
    };
    for (const auto& [name, value] : headers_)
        set(name, value);
    for (const auto& [name, value] : extraHeaders)
        set(name, value);
    set(QStringLiteral("Accept-Language"), acceptLanguage());
    set(QStringLiteral("User-Agent"), userAgent());
    // Absent parameters add neither a body nor a Content-Type.
    if (!parameters.isAbsent()) {
        set(QStringLiteral("Content-Type"), QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
        request.body = formEncode(parameters);
    }

    HttpTransport::shared().start(std::move(request), nullptr,
                                  [self = shared_from_this(), success = std::move(success),
                                   failure = std::move(failure)](HttpTransport::Reply reply) {
                                      // One outcome is reported per reply; a null callback means
                                      // that outcome is dropped silently.
                                      if (reply.error) {
                                          if (failure)
                                              failure(*reply.error);
                                          return;
                                      }
                                      HttpResponse response;
                                      response.statusCode = reply.status;
                                      response.url = reply.url;
                                      response.body = std::move(reply.body);
                                      response.headers = std::move(reply.headers);
                                      if (success)
                                          success(response);
                                  });
}

}  // namespace kit

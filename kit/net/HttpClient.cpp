#include "HttpClient.h"

#include "FormEncoding.h"
#include "NetworkAccess.h"
#include "kit/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>

namespace kit {

namespace {

Error errorFor(QNetworkReply* reply, int status, bool tooLarge)
{
    Error e;
    e.domain = HttpClient::kErrorDomain;
    if (tooLarge) {
        e.code = HttpClient::ResponseTooLarge;
        e.localizedDescription = QStringLiteral("The response exceeds the maximum allowed size.");
        return e;
    }
    switch (reply->error()) {
    case QNetworkReply::NoError: break;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
        e.code = HttpClient::TimedOut;
        e.localizedDescription = QStringLiteral("The request timed out.");
        return e;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
        e.code = HttpClient::CannotConnectToHost;
        e.localizedDescription = QStringLiteral("Could not connect to the server.");
        return e;
    case QNetworkReply::RemoteHostClosedError:
        e.code = HttpClient::NetworkConnectionLost;
        e.localizedDescription = QStringLiteral("The network connection was lost.");
        return e;
    default:
        if (status == 0) {
            e.code = HttpClient::Unknown;
            e.localizedDescription = reply->errorString();
            return e;
        }
        break;
    }
    e.code = HttpClient::BadServerResponse;
    e.userInfo = Value::dictionary({{QStringLiteral("statusCode"), status}});
    e.localizedDescription = QStringLiteral("Request failed: %1").arg(status);
    return e;
}

}  // namespace

std::shared_ptr<HttpClient> HttpClient::make(const QString& baseAddress)
{
    return std::make_shared<HttpClient>(baseAddress);
}

HttpClient::HttpClient(QString baseAddress) : base_(std::move(baseAddress)) {}

void HttpClient::setDefaultHeader(const QString& name, const QString& value)
{
    headers_[name] = value;
}

QString HttpClient::defaultHeader(const QString& name) const
{
    const auto it = headers_.find(name);
    return it == headers_.end() ? QString() : it->second;
}

QString HttpClient::acceptLanguage()
{
    // The preferred languages with falling quality values.
    QStringList parts;
    const QStringList languages = QLocale().uiLanguages();
    double q = 1.0;
    for (const QString& lang : languages.mid(0, 6)) {
        parts << QStringLiteral("%1;q=%2").arg(lang).arg(q, 0, 'f', 1);
        q -= 0.1;
    }
    return parts.isEmpty() ? QStringLiteral("zh-Hans-CN;q=1") : parts.join(QStringLiteral(", "));
}

QString HttpClient::userAgent()
{
    const QString app =
        QCoreApplication::applicationName().isEmpty() ? QStringLiteral("Quvan") : QCoreApplication::applicationName();
    const QString version = QCoreApplication::applicationVersion().isEmpty() ? QStringLiteral("1.0")
                                                                             : QCoreApplication::applicationVersion();
    return QStringLiteral("%1/%2 (Linux; %3; Scale/2.00)").arg(app, version, QSysInfo::prettyProductName());
}

void HttpClient::post(const QString& address, const Value& parameters, Success success, Failure failure,
                      const std::map<QString, QString>& extraHeaders)
{
    if (dispatch::isMainThread()) {
        start(address, parameters, std::move(success), std::move(failure), extraHeaders);
        return;
    }
    // The network manager lives on the main thread; requests made elsewhere hop there, with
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
    if (!base_.isEmpty() && url.isRelative())
        url = QUrl(base_, QUrl::TolerantMode).resolved(url);
    if (!url.isValid() || (url.scheme() != u"http" && url.scheme() != u"https") || url.host().isEmpty()) {
        Error e;
        e.domain = kErrorDomain;
        e.code = BadURL;
        e.localizedDescription = QStringLiteral("unsupported URL");
        dispatch::main([self = shared_from_this(), failure = std::move(failure), e] {
            if (failure)
                failure(e);
        });
        return;
    }

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    request.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    request.setTransferTimeout(kTimeoutMilliseconds);
    for (const auto& [name, value] : headers_)
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    for (const auto& [name, value] : extraHeaders)
        request.setRawHeader(name.toUtf8(), value.toUtf8());
    request.setRawHeader("Accept-Language", acceptLanguage().toUtf8());
    request.setRawHeader("User-Agent", userAgent().toUtf8());
    QByteArray body;
    if (!parameters.isAbsent()) {
        request.setRawHeader("Content-Type", "application/x-www-form-urlencoded; charset=utf-8");
        body = formEncode(parameters);
    }

    QNetworkReply* reply = sharedNetworkAccessManager()->post(request, body);
    auto tooLarge = std::make_shared<bool>(false);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, tooLarge](qint64 received, qint64) {
        if (received > kMaximumBodyBytes && !*tooLarge) {
            *tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(
        reply, &QNetworkReply::finished, reply,
        [self = shared_from_this(), reply, tooLarge, success = std::move(success), failure = std::move(failure)] {
            reply->deleteLater();
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool ok = !*tooLarge && reply->error() == QNetworkReply::NoError && status >= 200 && status <= 299;
            if (ok) {
                HttpResponse response;
                response.statusCode = status;
                response.url = reply->url();
                response.body = reply->readAll();
                response.headers = reply->rawHeaderPairs();
                if (success)
                    success(response);
                return;
            }
            const Error e = errorFor(reply, status, *tooLarge);
            if (failure)
                failure(e);
        });
}

}  // namespace kit

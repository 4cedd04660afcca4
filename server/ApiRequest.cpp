/*
 * Turns Qt's HTTP request into the plain record that routes read, with path and query split,
 * headers under lower-case names and the form body decoded into parameters. from() takes the
 * pieces out of Qt's object and hands them to make(), which needs only plain values and so can
 * build a request without a server. The readers work on that record and answer empty or nothing
 * for what is missing or malformed.
 */
#include "ApiRequest.h"

#include "kit/net/FormEncoding.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QUrl>

namespace quvan::server {

using kit::Value;

namespace {

QString methodName(QHttpServerRequest::Method method)
{
    switch (method) {
    case QHttpServerRequest::Method::Get: return QStringLiteral("GET");
    case QHttpServerRequest::Method::Put: return QStringLiteral("PUT");
    case QHttpServerRequest::Method::Delete: return QStringLiteral("DELETE");
    case QHttpServerRequest::Method::Post: return QStringLiteral("POST");
    case QHttpServerRequest::Method::Head: return QStringLiteral("HEAD");
    case QHttpServerRequest::Method::Options: return QStringLiteral("OPTIONS");
    case QHttpServerRequest::Method::Patch: return QStringLiteral("PATCH");
    case QHttpServerRequest::Method::Connect: return QStringLiteral("CONNECT");
    case QHttpServerRequest::Method::Trace: return QStringLiteral("TRACE");
    default: return QStringLiteral("UNKNOWN");
    }
}

}  // namespace

ApiRequest ApiRequest::make(const QString& method, const QString& rawPath, const QByteArray& body,
                            const QList<QPair<QByteArray, QByteArray>>& headers, qsizetype decodeLimit)
{
    ApiRequest request;
    request.method = method;
    // Split before decoding, so that an encoded "%3F" stays in the path: "/a%20b?x=1" gives the
    // raw path "/a%20b", the query "x=1" and the path "/a b".
    const qsizetype question = rawPath.indexOf(u'?');
    request.rawPath = question < 0 ? rawPath : rawPath.left(question);
    request.query = question < 0 ? QString() : rawPath.mid(question + 1);
    request.path = QUrl::fromPercentEncoding(request.rawPath.toUtf8());
    request.headers = Value::dictionary();
    for (const auto& [name, value] : headers) {
        const QString key = QString::fromLatin1(name).toLower();
        const QString text = QString::fromUtf8(value);
        // A repeated header is joined to the earlier one, so "a=1" and "b=2" become "a=1, b=2";
        // overwriting would lose the first.
        const Value existing = request.headers[key];
        request.headers.set(key, existing.isString() ? existing.toString() + QStringLiteral(", ") + text : text);
    }
    request.body = body;
    // A body above the limit stays in `body` but yields no parameters, like an empty one. A body
    // of exactly the limit is still decoded.
    request.params = body.isEmpty() || body.size() > decodeLimit ? Value::dictionary() : kit::formDecode(body);
    // Whatever the decoder answers, `params` ends up a dictionary, which text() relies on to look
    // up keys.
    if (!request.params.isDictionary())
        request.params = Value::dictionary();
    return request;
}

ApiRequest ApiRequest::from(const QHttpServerRequest& request, double receivedAt, qsizetype decodeLimit)
{
    const QUrl url = request.url();
    // Kept encoded because make() does the decoding. Decoding here as well would turn "%2541" into
    // "%41" and then "A", and let an encoded question mark start a query.
    QString raw = url.path(QUrl::FullyEncoded);
    if (raw.isEmpty())
        raw = QStringLiteral("/");
    if (url.hasQuery())
        raw += u'?' + url.query(QUrl::FullyEncoded);
    ApiRequest result = make(methodName(request.method()), raw, request.body(), request.headers(), decodeLimit);
    // make() does not set these two, so a request built through it directly keeps their defaults.
    result.receivedAt = receivedAt;
    result.peer = request.remoteAddress().toString();
    return result;
}

QByteArray ApiRequest::header(const QByteArray& lowerCaseName) const
{
    // The name is looked up as given and the keys are lower case, so "Host" would find nothing.
    return headers[QString::fromLatin1(lowerCaseName)].toString().toUtf8();
}

bool ApiRequest::wantsClose() const
{
    // The header is a comma-separated list compared token by token without regard to case:
    // "keep-alive, Close" counts, "closed" does not.
    const QList<QByteArray> tokens = header("connection").toLower().split(',');
    for (const QByteArray& token : tokens) {
        if (token.trimmed() == "close")
            return true;
    }
    return false;
}

// Lists the codes from cookies first, in header order, then those from the form fields. A form
// code already listed is not added again.
QStringList ApiRequest::sessionCodeCandidates() const
{
    QStringList codes;
    // Several Cookie headers arrive joined by ", ".
    QByteArray cookieHeader = header("cookie");
    cookieHeader.replace(',', ';');
    const QList<QByteArray> cookies = cookieHeader.split(';');
    for (const QByteArray& cookie : cookies) {
        // Only the first "=" separates name and value, so a code that contains "=" itself stays
        // whole.
        const qsizetype eq = cookie.indexOf('=');
        if (eq < 0)
            continue;
        if (cookie.left(eq).trimmed() == "ASP.NET_SessionId") {
            const QString code = QString::fromUtf8(cookie.mid(eq + 1).trimmed());
            if (!code.isEmpty())
                codes << code;
        }
    }
    for (const QString& key : {QStringLiteral("usercod"), QStringLiteral("usercode")}) {
        const QString code = text(key);
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    return codes;
}

QString ApiRequest::text(const QString& key) const
{
    // A missing key and a value of another type both read as empty, and so does one of spaces
    // only, after trimming.
    const Value value = params[key];
    return value.isString() ? value.toString().trimmed() : QString();
}

std::optional<qint64> ApiRequest::integer(const QString& key) const
{
    const QString value = text(key);
    if (value.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    // Fails for "12a" and for numbers beyond 64 bits. "-5" and "0" pass, so callers that need a
    // positive number check that themselves, as ApiCall::id does.
    if (!ok)
        return std::nullopt;
    return number;
}

}  // namespace quvan::server

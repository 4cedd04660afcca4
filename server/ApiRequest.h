#pragma once

#include "kit/foundation/Value.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

class QHttpServerRequest;

namespace quvan::server {

// One request as the server reads it: the raw path as received, the headers with lower-case
// names, the raw body and the decoded form parameters.
class ApiRequest {
public:
    // Bodies longer than `decodeLimit` are kept but not decoded: they are refused anyway.
    static ApiRequest from(const QHttpServerRequest& request, double receivedAt, qsizetype decodeLimit);
    static ApiRequest make(const QString& method, const QString& rawPath, const QByteArray& body,
                           const QList<QPair<QByteArray, QByteArray>>& headers = {}, qsizetype decodeLimit = 1 << 20);

    QString method;  // "POST", "GET", ...
    QString rawPath;  // as received, percent-escapes kept: "/app/v1//newhouse/contrast/show"
    QString path;  // percent-decoded, for routing
    QString query;  // raw query text, usually empty
    kit::Value headers;  // dictionary: lower-case name -> text (repeated headers joined by ", ")
    QByteArray body;
    kit::Value params;  // dictionary decoded from the form body
    double receivedAt = 0;
    QString peer;  // the address the request came from ("" when made here)

    QByteArray header(const QByteArray& lowerCaseName) const;
    bool wantsClose() const;

    // The session codes the client offered, in the order they are trusted: the cookie, then the
    // `usercod` and `usercode` parameters. Empty texts are left out.
    QStringList sessionCodeCandidates() const;

    // Form parameters. A key is "given" when it carries a non-empty text; containers (a[b]=..)
    // and bare keys never count as texts.
    QString text(const QString& key) const;
    bool hasText(const QString& key) const { return !text(key).isEmpty(); }
    // A decimal integer text; nothing for a missing, malformed or out-of-range value.
    std::optional<qint64> integer(const QString& key) const;
};

}  // namespace quvan::server

#pragma once

#include "server/HttpAnswer.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

class ApiRequest;

// The payment provider the app's cashier talks to, played by the sample server beside the
// operator's API, as the provider would settle an order and notify the operator.
//
//   POST gateway/pay   order   an order text "alipay/pay" handed out, signature included
//
// A text the operator signed, for an order still waiting for its online payment, settles it (the
// order is paid, state 3, with its payment time) and answers
//   {"resultStatus": "9000", "memo": "", "result": <order text>&success="true"&result_sign="..."}
// where `result_sign` is the provider's own signature (HMAC-SHA256, base64) over everything before
// it. Anything else is refused with resultStatus "4000" and a memo: an unsigned or altered text,
// an order already paid, one whose lock ran out. Other methods answer 405.
//
// The provider's key is its own, not the operator's order-signing key: the app never holds it, so
// a result the app reports is the provider's word only when its signature checks. The sample
// provider makes a new key each time the server starts.
class ProviderRoutes {
public:
    static bool handles(QStringView path);
    static HttpAnswer answer(const ApiRequest& request, SQLite::Database& db);

    // The provider's settlement result for `content`, signed.
    static QString signedResult(const QString& content);
    // The content of a result the provider signed; nothing when the signature is missing or wrong.
    static std::optional<QString> providerSigned(const QString& result);
};

}  // namespace quvan::server

#pragma once

#include "server/HttpAnswer.h"

#include <QStringView>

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
//   {"resultStatus": "9000", "memo": "", "result": <order text>&success="true"}
// Anything else is refused with resultStatus "4000" and a memo: an unsigned or altered text, an
// order already paid, one whose lock ran out. Other methods answer 405.
class ProviderRoutes {
public:
    static bool handles(QStringView path);
    static HttpAnswer answer(const ApiRequest& request, SQLite::Database& db);
};

}  // namespace quvan::server

/*
 * Plays the payment provider: a POST to "gateway/pay" settles an order and returns a signed
 * result. answer() checks path and method, then settle() checks the order text, lapses expired
 * orders, compares the text with the stored one and marks the order paid. signedResult() and
 * providerSigned() share a key held in memory, so a result signed before a restart no longer
 * verifies. Refused payments still travel with HTTP 200 and carry their code in the body; HTTP
 * error codes are kept for a wrong path, a wrong method and exceptions.
 */
#include "ProviderRoutes.h"

#include "OrderRoutes.h"
#include "OrderRows.h"
#include "server/ApiRequest.h"
#include "server/Router.h"
#include "server/ServerTime.h"
#include "server/Sql.h"

#include "kit/foundation/Log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <QRegularExpression>

#include <sodium.h>

#include <array>

namespace quvan::server {

using kit::Value;

namespace {

// The provider's signing key, made once per run.
const std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES>& providerKey()
{
    // A local static is initialised once even when threads arrive together, so they all get the
    // same key. sodium_init() has to run before the key is drawn; it returns 1 when the library is
    // already running, so only a negative result is a failure.
    static const auto key = [] {
        if (sodium_init() < 0)
            qFatal("libsodium could not start");
        std::array<unsigned char, crypto_auth_hmacsha256_KEYBYTES> k{};
        crypto_auth_hmacsha256_keygen(k.data());
        return k;
    }();
    return key;
}

// Signs the UTF-8 bytes, and providerSigned() must encode the content the same way to get the same
// code. The 32 bytes become 44 characters of Base64.
QByteArray providerSignature(const QString& content)
{
    const QByteArray bytes = content.toUtf8();
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    crypto_auth_hmacsha256(mac.data(), reinterpret_cast<const unsigned char*>(bytes.constData()),
                           static_cast<unsigned long long>(bytes.size()), providerKey().data());
    return QByteArray(reinterpret_cast<const char*>(mac.data()), static_cast<qsizetype>(mac.size())).toBase64();
}

HttpAnswer providerAnswer(int status, const QString& memo, const QString& result = QString())
{
    return HttpAnswer::json(200,
                            Value::dictionary({{QStringLiteral("resultStatus"), QString::number(status)},
                                               {QStringLiteral("memo"), memo},
                                               {QStringLiteral("result"), result}}));
}

HttpAnswer settle(const ApiRequest& request, SQLite::Database& db)
{
    const QString order = request.text(QStringLiteral("order"));
    // The length is tested before the signature, so an overlong text is turned away without that
    // work.
    if (order.isEmpty() || order.size() > 4096 || !OrderRoutes::signedByOperator(order))
        return providerAnswer(4000, QStringLiteral("订单信息无效"));
    // Eighteen digits at most always fit into a qint64, so the conversion below cannot overflow.
    static const QRegularExpression tradeNo(QStringLiteral("out_trade_no=\"(\\d{1,18})\""));
    const auto no = tradeNo.match(order);
    if (!no.hasMatch())
        return providerAnswer(4000, QStringLiteral("订单信息无效"));
    const qint64 orderid = no.captured(1).toLongLong();
    const qint64 now = ServerTime::now();
    // Has to run before the state is read: an order whose time has run out then shows state 6 and
    // is answered as closed. The same `now` becomes the payment time.
    OrderRows::lapseExpired(db, now);
    SQLite::Statement s(db,
                        "SELECT p.trade, o.state, o.paytype FROM payments p JOIN orders o ON o.orderid = p.orderid "
                        "WHERE p.orderid = ?");
    s.bind(1, static_cast<int64_t>(orderid));
    // Only the text handed out for the order, as it was handed out: a newer one replaces it.
    if (!s.executeStep() || Sql::text(s.getColumn(0)) != order)
        return providerAnswer(4000, QStringLiteral("订单信息无效"));
    switch (s.getColumn(1).getInt()) {
    case 1: break;
    case 3:
    case 5: return providerAnswer(4000, QStringLiteral("该订单已支付，请勿重复付款"));
    case 6: return providerAnswer(4000, QStringLiteral("交易已关闭"));
    default: return providerAnswer(4000, QStringLiteral("订单状态不能支付"));
    }
    // A waiting order must also have paytype 1; any other gets the same refusal as a state that
    // cannot be paid.
    if (s.getColumn(2).getInt() != 1)
        return providerAnswer(4000, QStringLiteral("订单状态不能支付"));
    SQLite::Statement paid(db, "UPDATE orders SET state = 3, paytime = ? WHERE orderid = ? AND state = 1");
    paid.bind(1, static_cast<int64_t>(now));
    paid.bind(2, static_cast<int64_t>(orderid));
    paid.exec();
    // The signature covers the order text and the success mark together, so neither can be changed
    // without breaking it.
    return providerAnswer(9000, QString(), ProviderRoutes::signedResult(order + QStringLiteral("&success=\"true\"")));
}

}  // namespace

QString ProviderRoutes::signedResult(const QString& content)
{
    return content + QStringLiteral("&result_sign=\"%1\"").arg(QString::fromLatin1(providerSignature(content)));
}

std::optional<QString> ProviderRoutes::providerSigned(const QString& result)
{
    // The first group is greedy, so the last result_sign is taken as the signature and an earlier
    // one counts as content. The dot option lets the content hold line breaks.
    static const QRegularExpression signature(QStringLiteral("^(.*)&result_sign=\"([A-Za-z0-9+/=]{1,100})\"$"),
                                              QRegularExpression::DotMatchesEverythingOption);
    const auto match = signature.match(result);
    if (!match.hasMatch())
        return std::nullopt;
    const QByteArray given = QByteArray::fromBase64(match.captured(2).toLatin1());
    std::array<unsigned char, crypto_auth_hmacsha256_BYTES> mac{};
    // The verify call reads exactly 32 bytes from the pointer it is given, so a signature of
    // another length must be turned away first.
    if (given.size() != static_cast<qsizetype>(mac.size()))
        return std::nullopt;
    const QByteArray content = match.captured(1).toUtf8();
    // Returns 0 on a match and compares in constant time, which a plain comparison of the bytes
    // would not do.
    if (crypto_auth_hmacsha256_verify(reinterpret_cast<const unsigned char*>(given.constData()),
                                      reinterpret_cast<const unsigned char*>(content.constData()),
                                      static_cast<unsigned long long>(content.size()), providerKey().data()) != 0)
        return std::nullopt;
    return match.captured(1);
}

// The slash in the prefix keeps out paths that merely begin with the same letters, such as
// "gatewayx".
bool ProviderRoutes::handles(QStringView path)
{
    const QString normal = Router::normalise(path);
    return normal == u"gateway" || normal.startsWith(QStringLiteral("gateway/"));
}

HttpAnswer ProviderRoutes::answer(const ApiRequest& request, SQLite::Database& db)
{
    // The path is checked before the method, so a GET to an unknown gateway path gets 404 and not
    // 405.
    if (Router::normalise(request.path) != u"gateway/pay")
        return HttpAnswer::json(404, Value::dictionary({{QStringLiteral("memo"), QStringLiteral("服务不存在")}}));
    if (request.method != u"POST") {
        HttpAnswer answer =
            HttpAnswer::json(405, Value::dictionary({{QStringLiteral("memo"), QStringLiteral("请使用POST方式请求")}}));
        answer.extraHeaders.append(qMakePair(QByteArray("Allow"), QByteArray("POST")));
        return answer;
    }
    // SQLiteCpp reports database errors by throwing. The detail goes to the log, and the client
    // gets a general message with status 500.
    try {
        return settle(request, db);
    } catch (const std::exception& e) {
        kit::logError(QStringLiteral("error in gateway/pay: %1").arg(QString::fromUtf8(e.what())));
        return HttpAnswer::json(500, Value::dictionary({{QStringLiteral("memo"), QStringLiteral("服务器内部错误")}}));
    }
}

}  // namespace quvan::server

/*
 * Sends the housebus list, sign-up and car reservation requests. The list and the two sign-ups
 * pack their arguments and hand them, with a static endpoint row, to sendRow; the row's sources
 * pick from that list by position, so argument order and row indices must change together. The
 * reservation goes its own way: it drives an HttpClient directly, checks the echoed code itself
 * and answers through its caller's two closures instead of a delegate callback.
 */
#include "QVHttpClientBookingEndpoints.h"

#include "AppShell/Shell/ApiConfig.h"
#include "QVHttpClientCore.h"
#include "QVReplyPath.h"
#include "QVSiteSource.h"

#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"

namespace {

using Callback = QVHttpClientDlegate::Callback;
namespace S = QVSource;
using kit::Value;

using QVRow::key;
using QVRow::row;

// Argument 5, the usercode, serves only as the row's session code and is not among the posted
// keys. For page 2 with 20 rows, arguments 2 and 3 become currentpage=2 and pagesize=20.
const QVEndpoint& housebusListRow()
{
    static const QVEndpoint r = row(
        "postHousebusListWithUserName:Password:Currentpage:Pagesize:Websitecode:Usercode:", "newhouse/housebus/list",
        Callback::getHousebusListWithStatus, S::arg(5), QVEndpoint::Usual,
        {{key("username"), S::arg(0)},
         {key("password"), S::arg(1)},
         {key("currentpage"), S::arg(2)},
         {key("pagesize"), S::arg(3)},
         {key("websitecode"), S::arg(4)}});
    return r;
}

// Identity comes from the stored login, so callers pass only castid, name, tel and number, at
// indices 0 to 3.
const QVEndpoint& housebusApplyRow()
{
    static const QVEndpoint r =
        row("postHousebusApplyWithCastid:Name:Tel:Number:", "newhouse/housebus/apply",
            Callback::getHousebusApplyWithStatus, S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("usercode"), S::storedWhileLoggedIn(UserDefaultKey::usercod)},
             {key("userid"), S::loginUserIdOrEmptyWhileLoggedIn()},
             // Like the platform's intValue: leading blanks, a sign, digits; 0 otherwise.
             {key("number"), [](const QVEndpoint::Args& args) { return Value(S::arg(3)(args).intValue()); }},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("castid"), S::arg(0)},
             {key("name"), S::arg(1)},
             {key("tel"), S::arg(2)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

// Posts to the same path as the apply row but reports to its own callback and sends neither castid
// nor number. Argument 0 goes out as `name`, although the caller's parameter is userName;
// `username` is the stored account.
const QVEndpoint& housebusAddRow()
{
    static const QVEndpoint r =
        row("postHousebusAddWithUserName:Tel:", "newhouse/housebus/apply", Callback::getHousebusAddWithStatus,
            S::storedWhileLoggedIn(UserDefaultKey::usercod), QVEndpoint::Usual,
            {{key("username"), S::storedWhileLoggedIn(UserDefaultKey::username)},
             {key("password"), S::storedWhileLoggedIn(UserDefaultKey::password)},
             {key("name"), S::arg(0)},
             {key("tel"), S::arg(1)},
             {key("websitecode"), S::literal(QStringLiteral(""))}});
    return r;
}

}  // namespace

// Works on its own parameter value, adding the request fields to what the caller filled in. Either
// closure may be empty.
void QVHttpClientBookingEndpoints::appointFreeCar(kit::Value parameters, const BookingSuccess& success,
                                                  const BookingFailure& failure)
{
    auto http = kit::HttpClient::make();
    http->setDefaultHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    http->setMaximumBodyBytes(QVEndpoint::kOrdinaryReplyBytes);
    if (!parameters.isDictionary()) {
        kit::log(QStringLiteral("appointFreeCar: no parameter dictionary; a booking without fields goes out"));
        parameters = kit::Value::dictionary();
    }
    // The cookie must be built before usercode is removed below, since it is read from the same
    // dictionary; the code then travels in the header and not in the body.
    http->setDefaultHeader(QStringLiteral("Cookie"),
                           QVHttpClientCore::sessionCookie(parameters[QStringLiteral("usercode")]));
    parameters.remove(QStringLiteral("usercode"));
    // Sent as `i` and captured by the reply handler, which accepts only an answer that echoes it.
    const qint64 code = DataTypeManipulation::randomCode();
    parameters.set(QStringLiteral("i"), code);
    parameters.set(QStringLiteral("k"), ClientKey());
    const QString url = ApiBaseUrl() + QStringLiteral("/newhouse/housebus/reservationcar");
    // Read before the post, so that storeSessionCode gets the turn at sending time, not the one
    // current when the reply arrives.
    const quint64 turn = QVReplyPath::sessionTurn();
    http->post(
        url, parameters,
        [url, code, turn, success, failure](const kit::HttpResponse& response) {
            const kit::Value reply = QVHttpClientCore::parseReply(response.body);
            // A dictionary with the right echo counts as success whatever result it reports; the
            // caller must look into the reply for a refusal.
            if (reply.isDictionary() && QVHttpClientCore::echoMatches(reply, code)) {
                QVReplyPath::storeSessionCode(reply, turn);
                if (success)
                    success(reply);
                return;
            }
            // A page from a proxy or an answer to another request says nothing about this booking.
            QVReplyPath::logFailure(
                url, reply.isDictionary() ? QVReplyPath::echoReason(reply, code) : QVReplyPath::notJsonReason());
            // Non-JSON bodies and foreign echoes share this one error code; only the log tells
            // them apart. The parsed reply goes along in the error.
            if (failure)
                failure(kit::Error{kBookingErrorDomain, kUnreadableReply, QStringLiteral("数据异常"), reply});
        },
        [url, failure](const kit::Error& error) {
            // Transport errors reach the caller unchanged, unlike the error built above for an
            // unusable reply.
            QVReplyPath::logFailure(url, QVReplyPath::transportReason(error.code, error.localizedDescription));
            if (failure)
                failure(error);
        });
}

void QVHttpClientBookingEndpoints::postHousebusListWithUserName(const Value& userName, const Value& password,
                                                                int currentpage, int pagesize, const Value& websitecode,
                                                                const Value& usercode)
{
    sendRow(housebusListRow(), {userName, password, currentpage, pagesize, websitecode, usercode});
}

void QVHttpClientBookingEndpoints::postHousebusApplyWithCastid(const Value& castid, const Value& name, const Value& tel,
                                                               const Value& number)
{
    sendRow(housebusApplyRow(), {castid, name, tel, number});
}

void QVHttpClientBookingEndpoints::postHousebusAddWithUserName(const Value& userName, const Value& tel)
{
    // Only two values are passed, matching the row's highest index, 1.
    sendRow(housebusAddRow(), {userName, tel});
}

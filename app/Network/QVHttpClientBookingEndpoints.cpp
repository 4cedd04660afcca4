#include "QVHttpClientBookingEndpoints.h"

#include "ApiConfig.h"
#include "QVHttpClientCore.h"
#include "QVReplyPath.h"

#include "AppShell/DataTypeManipulation.h"
#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"

void QVHttpClientBookingEndpoints::appointFreeCar(kit::Value parameters, BookingSuccess success, BookingFailure failure)
{
    auto http = kit::HttpClient::make();
    http->setDefaultHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    if (!parameters.isDictionary()) {
        kit::log(QStringLiteral("appointFreeCar: no parameter dictionary; a booking without fields goes out"));
        parameters = kit::Value::dictionary();
    }
    http->setDefaultHeader(QStringLiteral("Cookie"),
                           QVHttpClientCore::sessionCookie(parameters[QStringLiteral("usercode")]));
    parameters.remove(QStringLiteral("usercode"));
    const qint64 code = DataTypeManipulation::randomCode();
    parameters.set(QStringLiteral("i"), code);
    parameters.set(QStringLiteral("k"), ClientKey());
    const QString url = ApiBaseUrl() + QStringLiteral("/newhouse/housebus/reservationcar");
    http->post(
        url, parameters,
        [url, code, success, failure](const kit::HttpResponse& response) {
            const kit::Value reply = QVHttpClientCore::parseReply(response.body);
            if (reply.isDictionary() && QVHttpClientCore::echoMatches(reply, code)) {
                QVReplyPath::storeSessionCode(reply);
                if (success)
                    success(reply);
                return;
            }
            // A page from a proxy or an answer to another request says nothing about this booking.
            QVReplyPath::logFailure(
                url, reply.isDictionary() ? QVReplyPath::echoReason(reply, code) : QVReplyPath::notJsonReason());
            if (failure)
                failure(kit::Error{kBookingErrorDomain, kUnreadableReply, QStringLiteral("数据异常"), reply});
        },
        [url, failure](const kit::Error& error) {
            QVReplyPath::logFailure(url, QVReplyPath::transportReason(error.code, error.localizedDescription));
            if (failure)
                failure(error);
        });
}

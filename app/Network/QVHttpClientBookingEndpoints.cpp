#include "QVHttpClientBookingEndpoints.h"

#include "ApiConfig.h"
#include "QVHttpClient.h"

#include "AppShell/DataTypeManipulation.h"
#include "kit/foundation/Log.h"
#include "kit/net/HttpClient.h"

void QVHttpClientBookingEndpoints::appointFreeCar(kit::Value parameters, BookingSuccess success,
                                                  BookingFailure failure)
{
    auto http = kit::HttpClient::make();
    http->setDefaultHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    if (!parameters.isDictionary()) {
        kit::log(QStringLiteral("appointFreeCar: no parameter dictionary; a booking without fields goes out"));
        parameters = kit::Value::dictionary();
    }
    http->setDefaultHeader(QStringLiteral("Cookie"),
                           QVHttpClient::sessionCookie(parameters[QStringLiteral("usercode")]));
    parameters.remove(QStringLiteral("usercode"));
    const qint64 code = DataTypeManipulation::randomCode();
    parameters.set(QStringLiteral("i"), code);
    parameters.set(QStringLiteral("k"), ClientKey());
    http->post(
        ApiBaseUrl() + QStringLiteral("/newhouse/housebus/reservationcar"), parameters,
        [code, success, failure](const kit::HttpResponse& response) {
            const kit::Value reply = QVHttpClient::parseReply(response.body);
            if (reply.isDictionary() && QVHttpClient::echoMatches(reply, code)) {
                if (success)
                    success(reply);
                return;
            }
            // A page from a proxy or an answer to another request says nothing about this booking.
            if (failure)
                failure(kit::Error{kBookingErrorDomain, kUnreadableReply, QStringLiteral("数据异常"), reply});
        },
        [failure](const kit::Error& error) {
            if (failure)
                failure(error);
        });
}

std::vector<QVEndpointSample> QVHttpClientBookingEndpoints::samples()
{
    return {};
}

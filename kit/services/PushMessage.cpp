#include "PushMessage.h"

#include "kit/foundation/HiddenText.h"

namespace kit::pushmessage {

Value readPayload(QStringView text, QString* problem)
{
    QString error;
    Value payload = Value::fromJson(text.toUtf8(), Value::JsonFragments::Allow, &error);
    if (payload.isDictionary()) {
        // Its alert and its fields reach a banner and the screens as they are: hidden characters
        // are written out here, as in a server's reply.
        HiddenText::writeOut(payload);
        return payload;
    }
    if (problem) {
        if (payload.isAbsent())
            *problem = error.isEmpty() ? QStringLiteral("not JSON") : error;
        else
            *problem = QStringLiteral("not a JSON object");
    }
    return Value();
}

Route route(const Value& payload)
{
    const Value aps = payload[QStringLiteral("aps")];
    Route route;
    if (aps.isAbsent()) {
        route.kind = Route::Kind::Custom;
    } else if (!aps.isDictionary()) {
        route.kind = Route::Kind::Dropped;
        route.problem = QStringLiteral("its \"aps\" is not a dictionary");
    } else {
        route.kind = Route::Kind::Notification;
        const Value badge = aps[QStringLiteral("badge")];
        if (badge.isNumber())
            route.badge = badge.intValue();
    }
    return route;
}

}  // namespace kit::pushmessage

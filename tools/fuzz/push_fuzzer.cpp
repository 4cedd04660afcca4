// libFuzzer target: the text of a push message as the app reads it. Qt's WebSocket hands over
// each text message whole and as valid UTF-8 (it closes on anything else), so the input is taken
// as UTF-8 the way Qt decodes it. It is read as the channel reads it, and what comes out is routed
// as Push routes it. Whatever comes in: a payload is a JSON object or nothing, it reads back from
// its own JSON the same, and the route agrees with its "aps".
#include "kit/foundation/Value.h"
#include "kit/services/PushMessage.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace pm = kit::pushmessage;

namespace {

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "push_fuzzer: %s\n", what);
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString problem;
    const kit::Value payload = pm::readPayload(text, &problem);
    if (payload.isAbsent()) {
        check(!problem.isEmpty(), "a message dropped without a reason");
        return 0;
    }
    check(payload.isDictionary(), "a payload that is not a JSON object");
    check(kit::Value::fromJson(payload.toJson()) == payload, "a payload that does not read back the same");

    const pm::Route route = pm::route(payload);
    const kit::Value aps = payload["aps"];
    switch (route.kind) {
    case pm::Route::Kind::Notification:
        check(aps.isDictionary(), "a notification without an \"aps\" dictionary");
        check(route.badge.has_value() == aps["badge"].isNumber(), "a badge read from something else");
        break;
    case pm::Route::Kind::Custom: check(aps.isAbsent() && !route.badge, "a custom message with an \"aps\""); break;
    case pm::Route::Kind::Dropped:
        check(!aps.isAbsent() && !aps.isDictionary() && !route.problem.isEmpty(), "a payload dropped for nothing");
        break;
    }
    return 0;
}

// Feeds arbitrary bytes to everything that reads what a server sends: the JSON reader, the
// reply parsing and echo check of both request layers, the form reader, and the Value
// conversions and writers on whatever came out.
#include "Network/BlackGlobalRequest.h"
#include "Network/QVHttpClient.h"
#include "kit/foundation/Format.h"
#include "kit/foundation/Value.h"
#include "kit/net/FormEncoding.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void exercise(const kit::Value& v, int depth)
{
    if (depth > 3)
        return;
    (void)v.intValue();
    (void)v.integerValue();
    (void)v.floatValue();
    (void)v.boolValue();
    (void)v.description();
    (void)v.copy();
    for (const auto& [key, item] : v.entries())
        exercise(item, depth + 1);
    for (const kit::Value& item : v.elements())
        exercise(item, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const kit::Value any = kit::Value::fromJson(bytes, kit::Value::JsonFragments::Allow);
    exercise(any, 0);
    if (!any.isAbsent()) {
        // What we write, we read back as the same value.
        const kit::Value again = kit::Value::fromJson(any.toJson(), kit::Value::JsonFragments::Allow);
        if (again != any)
            std::abort();
        const kit::Value deep = any.mutableDeepCopy();
        if (deep != any)
            std::abort();
    }

    const kit::Value reply = QVHttpClient::parseReply(bytes);
    if (!reply.isAbsent() && !reply.isDictionary())
        std::abort();
    (void)QVHttpClient::echoMatches(reply, 123456);
    std::optional<kit::Error> error;
    const bool ok = BlackGlobalRequest::isSuccessWithCommonResult(reply, 123456, &error);
    if (ok == error.has_value())
        std::abort();

    const kit::Value form = kit::formDecode(bytes);
    exercise(form, 0);
    (void)kit::formEncode(form);

    (void)kit::stringWithFormat(QString::fromUtf8(bytes), {reply, 42, 2.5, "text"});
    return 0;
}

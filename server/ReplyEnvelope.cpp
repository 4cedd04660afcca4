/*
 * Builds the reply's JSON object from the envelope's fields and works out the `i` to echo, either
 * faithful or deliberately different.
 */
#include "ReplyEnvelope.h"

namespace quvan::server {

using kit::Value;

Value ReplyEnvelope::toValue() const
{
    Value envelope = Value::dictionary({{QStringLiteral("result"), result},
                                        {QStringLiteral("message"), message},
                                        {QStringLiteral("data"), data.isAbsent() ? Value::dictionary() : data}});
    // Extra keys cannot replace the envelope's own. `i` and `usercod` are not set yet at this
    // point, so they are named here; otherwise a `usercod` from `beside` would stay in a reply
    // that belongs to no session.
    for (const QString& key : beside.keys()) {
        if (!envelope.contains(key) && key != u"i" && key != u"usercod")
            envelope.set(key, beside[key]);
    }
    envelope.set(QStringLiteral("i"), echo);
    if (!usercod.isEmpty())
        envelope.set(QStringLiteral("usercod"), usercod);
    return envelope;
}

Value ReplyEnvelope::echoOf(const Value& params)
{
    Value i = params[QStringLiteral("i")];
    if (!i.isString())
        return Value();
    const QString text = i.toString().trimmed();
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (ok)
        return Value(static_cast<long long>(number));
    return i;
}

Value ReplyEnvelope::otherEcho(const Value& echo)
{
    if (echo.isInteger()) {
        // 123456 becomes 123457; 42 and 999999 become 100000.
        const qint64 code = echo.integerValue();
        // Stay a plausible six-digit code so only the comparison, not the shape, gives it away.
        return Value(static_cast<long long>(code >= 100000 && code < 999999 ? code + 1 : 100000));
    }
    return Value(static_cast<long long>(100000));
}

}  // namespace quvan::server

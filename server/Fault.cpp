/*
 * Builds the deliberately broken answers that replace an endpoint's normal one. kindNamed and
 * nameOf translate between kinds and their names, runsHandler tells whether the endpoint's own
 * work is still wanted, and apply makes the answer to send out of the envelope and the normal
 * answer. Delay and CloseMidReply only set fields here, which take effect when the answer is
 * written.
 */
#include "Fault.h"

#include <cmath>

namespace quvan::server {

using kit::Value;

namespace {

struct KindName {
    Fault::Kind kind;
    const char* name;
};

// Searched in both directions, so a kind needs its row here: without one, kindNamed cannot return
// it and nameOf gives an empty string.
const KindName kNames[] = {
    {Fault::Kind::Delay, "delay"},
    {Fault::Kind::Status500, "status500"},
    {Fault::Kind::EchoMismatch, "echo"},
    {Fault::Kind::NotJson, "notjson"},
    {Fault::Kind::JsonList, "jsonlist"},
    {Fault::Kind::EmptyBody, "empty"},
    {Fault::Kind::ResultFalse, "resultfalse"},
    {Fault::Kind::CloseMidReply, "close"},
    {Fault::Kind::Reply, "reply"},
};

}  // namespace

std::optional<Fault::Kind> Fault::kindNamed(const QString& name)
{
    for (const KindName& entry : kNames) {
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0)
            return entry.kind;
    }
    return std::nullopt;
}

QString Fault::nameOf(Kind kind)
{
    for (const KindName& entry : kNames) {
        if (entry.kind == kind)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

QString Fault::defaultMessage()
{
    return QStringLiteral("服务器繁忙，请稍后再试");
}

bool Fault::runsHandler() const
{
    return kind == Kind::Delay || kind == Kind::EchoMismatch || kind == Kind::CloseMidReply;
}

HttpAnswer Fault::apply(const ReplyEnvelope& envelope, const HttpAnswer& normal) const
{
    // Cases that return this copy keep the normal answer's remaining fields. Those that go through
    // HttpAnswer::json start from the defaults, so cache control and extra headers are not carried
    // over.
    HttpAnswer answer = normal;
    switch (kind) {
    // Rounds to the nearest millisecond: 0.0016 seconds gives 2, where a bare cast would give 1.
    case Kind::Delay: answer.delayMs = static_cast<int>(std::lround(seconds * 1000.0)); return answer;
    case Kind::Status500: {
        ReplyEnvelope failed = envelope;
        failed.result = false;
        failed.message = QStringLiteral("服务器内部错误");
        failed.data = Value::dictionary();
        return HttpAnswer::json(500, failed.toValue());
    }
    case Kind::EchoMismatch: {
        ReplyEnvelope other = envelope;
        other.echo = ReplyEnvelope::otherEcho(envelope.echo);
        return HttpAnswer::json(normal.status, other.toValue());
    }
    case Kind::NotJson:
        answer.status = 200;
        answer.contentType = "text/html; charset=utf-8";
        answer.body = "<!DOCTYPE html>\n<html><head><title>502 Bad Gateway</title></head>"
                      "<body><h1>502 Bad Gateway</h1><p>upstream unavailable</p></body></html>\n";
        return answer;
    case Kind::JsonList: return HttpAnswer::json(200, Value::array({envelope.toValue()}));
    case Kind::EmptyBody:
        answer.status = 200;
        answer.body.clear();
        return answer;
    case Kind::ResultFalse: {
        ReplyEnvelope refused = envelope;
        refused.result = false;
        refused.message = message.isEmpty() ? defaultMessage() : message;
        refused.data = Value::dictionary();
        return HttpAnswer::json(200, refused.toValue());
    }
    // The body stays whole here; HttpAnswer::wireBytes does the halving.
    case Kind::CloseMidReply: answer.cutMidBody = true; return answer;
    case Kind::Reply: {
        Value chosen = envelope.toValue();
        // These keys go over the finished envelope, so a reply that holds only `result` leaves the
        // echo and session code as they were. Padding is set afterwards and so wins over a
        // `padding` key in the reply.
        for (const auto& [key, value] : reply.entries())
            chosen.set(key, value);
        if (paddingBytes > 0)
            chosen.set(QStringLiteral("padding"), QString(paddingBytes, QLatin1Char(' ')));
        return HttpAnswer::json(200, chosen);
    }
    }
    return answer;
}

}  // namespace quvan::server

/*
 * Answers the control requests by which a test steers the running server and looks into it.
 * answer() normalises the path, checks the method for that hook and then reads or changes the
 * fault plan, the request log, the message outbox, the attempt limits or the clock. The faults and
 * the log belong to this object, while the outbox and the clock are reached through shared or
 * static calls. Faults set here wait in the plan until takeFault() asks for them by endpoint.
 */
#include "TestHooks.h"

#include "ApiRequest.h"
#include "AttemptLimits.h"
#include "MessageOutbox.h"
#include "ReplyEnvelope.h"
#include "Router.h"
#include "ServerTime.h"

#include <QUrl>

#include <cmath>

namespace quvan::server {

using kit::Value;

namespace {

HttpAnswer reply(int status, bool result, const QString& message, const Value& data = Value::dictionary())
{
    ReplyEnvelope envelope;
    envelope.result = result;
    envelope.message = message;
    envelope.data = data;
    return HttpAnswer::json(status, envelope.toValue());
}

}  // namespace

bool TestHooks::handles(QStringView path)
{
    // The slash in the prefix keeps a name such as "__test__extra" out; the bare name is matched
    // separately and ends in the 404 of answer().
    return Router::normalise(path).startsWith(QStringLiteral("__test__/")) || Router::normalise(path) == u"__test__";
}

HttpAnswer TestHooks::answer(const ApiRequest& request)
{
    const QString hook = Router::normalise(request.path);
    const bool post = request.method == u"POST";
    if (hook == u"__test__/requests") {
        if (!post && request.method != u"GET")
            return reply(405, false, QStringLiteral("请使用GET或POST方式请求"));
        // The list is the whole body here and for the codes, without the envelope that reply()
        // builds.
        return HttpAnswer::json(200, log_.toValue());
    }
    if (hook == u"__test__/codes") {
        if (!post && request.method != u"GET")
            return reply(405, false, QStringLiteral("请使用GET或POST方式请求"));
        QString to = request.text(QStringLiteral("to"));
        // A `to` in the query replaces the form's, and the last of several wins. "to=a%40b"
        // becomes "a@b" once the three leading characters are cut and the rest decoded.
        for (const QString& pair : request.query.split(u'&', Qt::SkipEmptyParts)) {
            if (pair.startsWith(QStringLiteral("to=")))
                to = QUrl::fromPercentEncoding(pair.mid(3).toUtf8());
        }
        return HttpAnswer::json(200, MessageOutbox::shared().sent(to));
    }
    if (hook == u"__test__/clock") {
        if (!post)
            return reply(405, false, QStringLiteral("请使用POST方式请求"));
        return advanceClock(request);
    }
    if (hook == u"__test__/reset" || hook == u"__test__/fault") {
        if (!post)
            return reply(405, false, QStringLiteral("请使用POST方式请求"));
        if (hook == u"__test__/fault")
            return injectFault(request);
        faults_.clear();
        log_.clear();
        MessageOutbox::shared().clear();
        AttemptLimits::clear(db_);
        return reply(200, true, QString());
    }
    return reply(404, false, QStringLiteral("接口不存在"));
}

HttpAnswer TestHooks::advanceClock(const ApiRequest& request)
{
    bool ok = false;
    const double seconds = request.text(QStringLiteral("advance")).toDouble(&ok);
    if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxAdvanceSeconds)
        return reply(400, false, QStringLiteral("advance 不正确"));
    if (seconds > 0)
        ServerTime::advance(seconds);  // zero only reads the clock
    return reply(200, true, QString(), Value::dictionary({{QStringLiteral("now"), ServerTime::nowPrecise()}}));
}

HttpAnswer TestHooks::injectFault(const ApiRequest& request)
{
    const QString path = request.text(QStringLiteral("path"));
    // Tested in normalised form, so a path that is reduced to nothing is refused too.
    if (Router::normalise(path).isEmpty())
        return reply(400, false, QStringLiteral("缺少 path"));
    const auto kind = Fault::kindNamed(request.text(QStringLiteral("kind")));
    if (!kind)
        return reply(400, false, QStringLiteral("未知的 kind"));
    Fault fault;
    fault.kind = *kind;
    // An absent field leaves the default that Fault starts with, while a present but malformed one
    // is refused.
    if (request.hasText(QStringLiteral("times"))) {
        const auto times = request.integer(QStringLiteral("times"));
        if (!times || *times < 0 || *times > 1'000'000)
            return reply(400, false, QStringLiteral("times 不正确"));
        // The range check above keeps this narrowing to int from losing anything.
        fault.remaining = static_cast<int>(*times);
    }
    if (request.hasText(QStringLiteral("seconds"))) {
        bool ok = false;
        const double seconds = request.text(QStringLiteral("seconds")).toDouble(&ok);
        if (!ok || !std::isfinite(seconds) || seconds < 0 || seconds > kMaxDelaySeconds)
            return reply(400, false, QStringLiteral("seconds 不正确"));
        fault.seconds = seconds;
    }
    fault.message = request.text(QStringLiteral("message"));
    // `reply` and `padding` are read for this kind alone; with another kind they are ignored, even
    // if malformed.
    if (fault.kind == Fault::Kind::Reply) {
        fault.reply = Value::fromJson(request.text(QStringLiteral("reply")).toUtf8());
        // A list or a plain value is refused, because the keys of an object are needed to replace
        // those of the envelope.
        if (!fault.reply.isDictionary())
            return reply(400, false, QStringLiteral("reply 不正确"));
        if (request.hasText(QStringLiteral("padding"))) {
            const auto padding = request.integer(QStringLiteral("padding"));
            if (!padding || *padding < 0 || *padding > Fault::kMaxPaddingBytes)
                return reply(400, false, QStringLiteral("padding 不正确"));
            fault.paddingBytes = static_cast<qsizetype>(*padding);
        }
    }
    // Reached only when every field has passed, so a refused request leaves the plan as it was.
    faults_.set(path, fault);
    // Echoes the values in force, defaults included, so a test that left out `times` or `seconds`
    // sees what it got.
    return reply(200, true, QString(),
                 Value::dictionary({{QStringLiteral("path"), Router::normalise(path)},
                                    {QStringLiteral("kind"), Fault::nameOf(fault.kind)},
                                    {QStringLiteral("times"), fault.remaining},
                                    {QStringLiteral("seconds"), fault.seconds}}));
}

}  // namespace quvan::server

/*
 * Turns a row describing an endpoint, together with its arguments, into a JSON POST and hands the
 * outcome to the delegate under the callback the row names. send collects the parameters and gives
 * up before any network work if a required one is absent; perform posts them and sorts the reply.
 * Unless a row opts out, the request carries a random code under "i", and the reply has to echo it
 * to count as a success. Separately, kept replies are files named after a URL, written and read on
 * one shared worker, with what was read handed back on the main thread.
 */
#include "QVHttpClient.h"

#include "AppShell/Shell/ApiConfig.h"
#include "QVReplyPath.h"
#include "AppShell/Helpers/DataTypeManipulation.h"
#include "AppShell/Stores/ComUrlDicCoredataService.h"
#include "AppShell/Stores/FundHouseDeleCoredataService.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Clock.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/HiddenText.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/net/CacheFiles.h"
#include "kit/net/HttpClient.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QNetworkInterface>

namespace {

// A kept reply larger than this is not one the client wrote: it is not read.
constexpr qint64 kMostKeptReplyBytes = 32 * 1024 * 1024;

// The one worker of every client's kept replies, so a read follows the writes asked for before it.
kit::cachefiles::SerialWorker& keptRepliesWorker()
{
    static kit::cachefiles::SerialWorker worker;
    return worker;
}

QString keptReplyPath(const QString& name)
{
    return kit::Paths::caches() + QLatin1Char('/') + name;
}

// A text or a number as its text; anything else as the empty text.
QString textOf(const kit::Value& value)
{
    return value.isString() ? value.toString() : (value.isNumber() ? value.description() : QString());
}

}  // namespace

// The object has to be owned by a shared_ptr: perform calls shared_from_this, which throws on an
// object that no shared_ptr owns.
std::shared_ptr<QVHttpClient> QVHttpClient::make()
{
    return std::make_shared<QVHttpClient>();
}

// report looks the delegate up afresh, so replacing it while a request is under way sends that
// reply to the new one.
void QVHttpClientCore::setDelegate(const std::shared_ptr<QVHttpClientDlegate>& delegate)
{
    delegate_ = delegate;
}

// The base dictionary of rows with CommonParameters. Each call draws a new random "i", which send
// reads back as the echo to expect.
kit::Value QVHttpClientCore::generatePublicParameters() const
{
    const bool signedIn = UserDefaults::readBool(UserDefaultKey::islogin);
    // Signed out, or signed in with nothing stored, a credential becomes the empty text and not an
    // absent value, so its key stays in the request.
    auto credential = [signedIn](const QString& key) {
        if (!signedIn)
            return kit::Value(QStringLiteral(""));
        const kit::Value v = UserDefaults::readUserDefaultObjectValueForKey(key);
        return v.isNothing() ? kit::Value(QStringLiteral("")) : v;
    };
    return kit::Value::dictionary({
        {QStringLiteral("username"), credential(UserDefaultKey::username)},
        {QStringLiteral("usercod"), credential(UserDefaultKey::usercod)},
        {QStringLiteral("password"), credential(UserDefaultKey::password)},
        {QStringLiteral("websitecode"), QStringLiteral("")},
        {QStringLiteral("i"), DataTypeManipulation::randomCode()},
        {QStringLiteral("k"), ClientKey()},
    });
}

kit::Value QVHttpClientCore::messageDictionary(const QString& message) const
{
    return kit::Value::dictionary({{QStringLiteral("message"), message}});
}

// The text says the request timed out, but it serves every transport failure and, depending on the
// row's variants, build failures and unmatched replies too.
kit::Value QVHttpClientCore::getNetworkErrorMessageDic() const
{
    return messageDictionary(QStringLiteral("请求超时"));
}

// Prefers "en0", then takes the first other usable interface. When neither gives an address the
// caller gets the text "error", not an empty string.
QString QVHttpClientCore::localIPAddress() const
{
    // The phone answers with its Wi-Fi interface "en0". A Linux machine has no such name, so
    // the first interface that is up, not loopback and has an IPv4 address stands in for it.
    QString address = QStringLiteral("error");
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    // The loop has no early exit, so with several IPv4 addresses on one interface the last one
    // listed wins.
    auto ipv4Of = [](const QNetworkInterface& iface) {
        QString found;
        for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol)
                found = entry.ip().toString();
        }
        return found;
    };
    for (const QNetworkInterface& iface : interfaces) {
        if (iface.name() == u"en0") {
            const QString ip = ipv4Of(iface);
            if (!ip.isEmpty())
                address = ip;
        }
    }
    if (address != u"error")
        return address;
    for (const QNetworkInterface& iface : interfaces) {
        const auto flags = iface.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        QString ip = ipv4Of(iface);
        if (!ip.isEmpty())
            return ip;
    }
    return address;
}

QString QVHttpClientCore::getVersion() const
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("1.0") : version;
}

// The MD5 digest in hex gives 32 characters that are valid in a file name whatever the URL
// contains. Values that are neither text nor number all hash the empty text and so share one name.
QString QVHttpClientCore::cachedFileNameForUrlStr(const kit::Value& urlStr) const
{
    return QString::fromLatin1(QCryptographicHash::hash(textOf(urlStr).toUtf8(), QCryptographicHash::Md5).toHex());
}

// Returns before the write is done; a failed write is only logged. An absent model leaves an
// earlier file for the same URL as it was.
void QVHttpClientCore::archiveDicWithUrlStr(const kit::Value& urlStr, const kit::Value& model) const
{
    if (model.isAbsent())
        return;
    // Made here, so the worker holds bytes of its own and not the caller's shared containers.
    const QString path = keptReplyPath(cachedFileNameForUrlStr(urlStr));
    const QByteArray bytes = kit::archiveValue(model);
    // Read on the calling side, so the file is stamped with the moment of the request and not with
    // the moment the worker reaches it.
    const double now = kit::Clock::now();
    keptRepliesWorker().run([path, bytes, now] {
        if (!kit::cachefiles::write(path, bytes, now))
            kit::logWarning(QStringLiteral("could not keep a reply in %1").arg(path));
    });
}

// Answers later through done, never before returning a value of its own. A read that yields
// nothing still calls done, with what unarchiveValue makes of empty bytes.
void QVHttpClientCore::unArchiveDicWithUrlStr(const kit::Value& urlStr,
                                              std::function<void(const kit::Value&)> done) const
{
    const QString path = keptReplyPath(cachedFileNameForUrlStr(urlStr));
    // The block goes back to the main thread whole: what it holds (a screen, say) is let go there.
    keptRepliesWorker().run([path, done = std::move(done)]() mutable {
        QByteArray bytes = kit::cachefiles::read(path, kMostKeptReplyBytes).value_or(QByteArray());
        kit::dispatch::main([bytes = std::move(bytes), done = std::move(done)] {
            // Read as a value on the main thread, where values live.
            if (done)
                done(kit::unarchiveValue(bytes));
        });
    });
}

// Accepts only a JSON object at the top level. A body such as [1,2], or one that does not parse,
// gives the absent value, which perform logs as not being JSON.
kit::Value QVHttpClientCore::parseReply(QByteArrayView body)
{
    kit::Value reply = kit::Value::fromJson(body);
    if (!reply.isDictionary())
        return kit::Value();
    // What one person wrote reaches other people's screens through replies: a bidirectional
    // control or an invisible space in it shows written out, on every screen, and reorders nothing.
    kit::HiddenText::writeOut(reply);
    return reply;
}

// A request sent with code 4821 is matched by a reply holding "i": 4821; a reply to another
// request would carry a different number.
bool QVHttpClientCore::echoMatches(const kit::Value& reply, qint64 code)
{
    return static_cast<qint64>(reply[QStringLiteral("i")].intValue()) == code;
}

// The code "abc" gives "ASP.NET_SessionId=abc". A value that is neither text nor number leaves
// nothing after the equals sign.
QString QVHttpClientCore::sessionCookie(const kit::Value& code)
{
    return QStringLiteral("ASP.NET_SessionId=") + textOf(code);
}

// The single way out to the delegate. With no delegate, or one that does not implement the
// callback, the result is dropped silently.
void QVHttpClientCore::report(Callback callback, bool status, const kit::Value& result, qint64 type) const
{
    const auto d = delegate();
    if (d && d->implements(callback))
        d->dispatch(callback, status, result, type);
}

void QVHttpClientCore::reportBuildFailure(Callback callback, unsigned variants, qint64 type) const
{
    if (variants & QVEndpoint::MessageOnException)
        report(callback, false, getNetworkErrorMessageDic(), type);
    else
        report(callback, false, kit::Value(), type);
}

// A build failure is reported from inside this call, so the delegate can hear of it before send
// returns.
void QVHttpClientCore::send(const QVEndpoint& endpoint, const QVEndpoint::Args& args)
{
    // Worked out first because the failure reports below already need it; a row without such an
    // argument reports 0.
    const qint64 type =
        endpoint.callbackTypeArgument ? QVSource::arg(*endpoint.callbackTypeArgument)(args).longLongValue() : 0;
    kit::Value params =
        (endpoint.variants & QVEndpoint::CommonParameters) ? generatePublicParameters() : kit::Value::dictionary();
    for (const QVEndpoint::Key& key : endpoint.keys) {
        // A key whose condition does not hold is left out and is no failure, unlike a key whose
        // value is absent.
        if (key.when && !key.when())
            continue;
        const kit::Value value = key.value(args);
        if (value.isAbsent()) {
            kit::log(QStringLiteral("%1: no value for %2; nothing sent").arg(endpoint.operation, key.name));
            reportBuildFailure(endpoint.callback, endpoint.variants, type);
            return;
        }
        params.set(key.name, value);
    }
    // Merged after the row's own keys, so an entry of the same name replaces the row's value.
    if (endpoint.mergeArgument) {
        const kit::Value extra = QVSource::arg(*endpoint.mergeArgument)(args);
        if (!extra.isDictionary()) {
            reportBuildFailure(endpoint.callback, endpoint.variants, type);
            return;
        }
        for (const auto& [name, value] : extra.entries())
            params.set(name, value);
    }
    // Stays 0 for a row with NoRandomCode and no CommonParameters, whose request gets neither "i"
    // nor "k" here.
    qint64 code = 0;
    if (endpoint.variants & QVEndpoint::CommonParameters) {
        // Read back from the dictionary after the merge, so the code expected is the one really
        // sent.
        code = params[QStringLiteral("i")].longLongValue();
    } else if (!(endpoint.variants & QVEndpoint::NoRandomCode)) {
        code = DataTypeManipulation::randomCode();
        // Set after the merge, so a merged entry called "i" cannot displace the code that the
        // reply is compared with.
        params.set(QStringLiteral("i"), code);
        params.set(QStringLiteral("k"), ClientKey());
    }
    std::optional<QString> cookie;
    // A row without a cookie source sends no Cookie header at all; a source with an absent value
    // still sends one, with an empty code.
    if (endpoint.cookie)
        cookie = sessionCookie((*endpoint.cookie)(args));
    Outgoing out{ApiBaseUrl() + endpoint.path, params, cookie, endpoint.callback, endpoint.variants, code, type};
    out.cache = endpoint.cache;
    out.replyBytes = endpoint.replyBytes;
    if (endpoint.pageArgument)
        out.page = QVSource::arg(*endpoint.pageArgument)(args).longLongValue();
    perform(out);
}

// Posts one request and reports once, from either the reply handler or the failure handler.
void QVHttpClientCore::perform(const Outgoing& request)
{
    auto http = kit::HttpClient::make();
    http->setDefaultHeader(QStringLiteral("Content-Type"), QStringLiteral("application/json"));
    http->setMaximumBodyBytes(request.replyBytes);
    if (request.cookie)
        http->setDefaultHeader(QStringLiteral("Cookie"), *request.cookie);
    // The request holds the client and its delegate until it has reported.
    auto self = shared_from_this();
    auto keepDelegate = delegate();
    // The fields are copied because the handlers can run after the caller's request object is
    // gone.
    const Callback callback = request.callback;
    const unsigned variants = request.variants;
    const qint64 code = request.code;
    const qint64 type = request.callbackType;
    const QVEndpoint::Cache cache = request.cache;
    const qint64 page = request.page;
    const QString url = request.url;
    // Taken before posting, so the reply is passed to storeSessionCode with the turn in which its
    // request left.
    const quint64 turn = QVReplyPath::sessionTurn();
    http->post(
        request.url, request.params,
        [self, keepDelegate, callback, variants, code, type, cache, page, url,
         turn](const kit::HttpResponse& response) {
            const kit::Value reply = parseReply(response.body);
            const bool checksEcho = !(variants & (QVEndpoint::NoEchoCheck | QVEndpoint::ReportEveryReply));
            // The session code is stored before the report below, so a delegate that sends its
            // next request from the callback does so after the store. A reply without a matching
            // echo is not stored, unless the row skips the check.
            if (reply.isAbsent())
                QVReplyPath::logFailure(url, QVReplyPath::notJsonReason());
            else if (checksEcho && !echoMatches(reply, code))
                QVReplyPath::logFailure(url, QVReplyPath::echoReason(reply, code));
            else
                QVReplyPath::storeSessionCode(reply, turn);
            // Caching asks for the echo even from rows that skip the check, and keeps the body as
            // received, not the value parseReply made of it.
            if (cache != QVEndpoint::Cache::None && echoMatches(reply, code))
                self->cacheReply(cache, callback, page, url, response.body);
            // These rows report success for whatever came back, an absent reply included.
            if (!checksEcho) {
                self->report(callback, true, reply, type);
                return;
            }
            const bool matched = echoMatches(reply, code);
            // ReplyOnMismatch is tested first: the delegate then sees the reply itself with status
            // false. Otherwise a mismatch yields the timeout message or the absent value.
            if (variants & QVEndpoint::ReplyOnMismatch)
                self->report(callback, matched, reply, type);
            else if (matched)
                self->report(callback, true, reply, type);
            else if (variants & QVEndpoint::NetworkErrorReply)
                self->report(callback, false, self->getNetworkErrorMessageDic(), type);
            else
                self->report(callback, false, kit::Value(), type);
        },
        [self, keepDelegate, callback, variants, type, url](const kit::Error& error) {
            QVReplyPath::logFailure(url, QVReplyPath::transportReason(error.code, error.localizedDescription));
            if (variants & (QVEndpoint::NetworkErrorReply | QVEndpoint::MessageOnFailure))
                self->report(callback, false, self->getNetworkErrorMessageDic(), type);
            else if (variants & QVEndpoint::OtherFailureMessage)
                self->report(callback, false, self->messageDictionary(QStringLiteral("网络不佳")), type);
            else
                self->report(callback, false, kit::Value(), type);
        });
}

// The stores are given the URL but not the request's parameters.
void QVHttpClientCore::cacheReply(QVEndpoint::Cache cache, Callback callback, qint64 page, const QString& url,
                                  const QByteArray& body) const
{
    const auto d = delegate();
    const bool implemented = d && d->implements(callback);
    const QString text = QString::fromUtf8(body);
    switch (cache) {
    case QVEndpoint::Cache::None: return;
    case QVEndpoint::Cache::Always: ComUrlDicCoredataService::updateWithUrlStr(url, text); return;
    case QVEndpoint::Cache::WhenImplemented:
        if (implemented)
            ComUrlDicCoredataService::updateWithUrlStr(url, text);
        return;
    // Page 1 is kept and page 2 is not, so later pages leave the stored first page alone.
    case QVEndpoint::Cache::FirstPageWhenImplemented:
        if (implemented && page == 1)
            FundHouseDeleCoredataService::updateWithUrlStr(url, text);
        return;
    }
}

// Posts to a path chosen by the caller, without a row and without a cookie, and so goes straight
// to perform. Parameters that are no dictionary, or an absent path, are reported as a failure at
// once.
void QVHttpClientCore::postNomalRequestWithSubUrl(const kit::Value& subUrl, kit::Value parameters)
{
    if (!parameters.isDictionary() || subUrl.isAbsent()) {
        report(Callback::getNomalRequestWithStatus, false, kit::Value());
        return;
    }
    const qint64 code = DataTypeManipulation::randomCode();
    // The caller's dictionary is extended in place, as callers expect.
    parameters.set(QStringLiteral("i"), code);
    parameters.set(QStringLiteral("k"), ClientKey());
    const QString path = subUrl.isString() ? subUrl.toString() : subUrl.description();
    perform(Outgoing{ApiBaseUrl() + path, parameters, std::nullopt, Callback::getNomalRequestWithStatus,
                     QVEndpoint::Usual, code, 0});
}

// NoRandomCode leaves the body with the one key "p", and NoEchoCheck goes with it, since there is
// no sent code for the reply to echo.
void QVHttpClientCore::postTest(const kit::Value& p, const kit::Value& usercode)
{
    static const QVEndpoint endpoint{
        QStringLiteral("postTest:Usercode:"),
        QStringLiteral("test"),
        Callback::getTestWithStatus,
        QVSource::arg(1),
        QVEndpoint::NoRandomCode | QVEndpoint::NoEchoCheck,
        {{QStringLiteral("p"), QVSource::arg(0)}},
    };
    send(endpoint, {p, usercode});
}

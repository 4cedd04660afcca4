/*
 * Runs the push service over plain HTTP requests, which enter through answer, and upgraded
 * sockets, which enter through accept. Both work on the same in-memory maps keyed by registration
 * id, so queues and badges last only as long as this object. A message goes first to the id's open
 * sockets through deliver; when none takes it, keep stores it, and the next accept for that id
 * empties the store into the new socket. A socket leaves the maps in dropChannel, run by its
 * disconnected signal. The maps have no lock, so calls belong on this object's own thread.
 */
#include "PushRoutes.h"

#include "server/ApiRequest.h"
#include "server/Router.h"

#include "kit/foundation/Log.h"

#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>
#include <optional>

namespace quvan::server {

using kit::Value;

namespace {

// A device has no reason to talk back on the channel beyond the protocol's own frames.
constexpr qint64 kMaxIncomingBytes = 4096;

// Adds status 0 to the caller's dictionary, so callers pass their own keys only and leave status
// to this function.
HttpAnswer ok(Value data)
{
    data.set(QStringLiteral("status"), 0);
    return HttpAnswer::json(200, data);
}

HttpAnswer pushRefusal(int httpStatus, const QString& message)
{
    return HttpAnswer::json(httpStatus,
                            Value::dictionary({{QStringLiteral("status"), 1}, {QStringLiteral("message"), message}}));
}

// The same text fills the message and the Allow header, which HTTP requires on a 405, so it must
// be a comma-separated method list such as GET, POST.
HttpAnswer wrongMethod(const QByteArray& allowed)
{
    HttpAnswer answer = pushRefusal(405, QStringLiteral("请使用%1方式请求").arg(QString::fromLatin1(allowed)));
    answer.extraHeaders.append(qMakePair(QByteArray("Allow"), allowed));
    return answer;
}

// A parameter from the form body, else from the query.
QString pushParameter(const ApiRequest& request, const QString& key)
{
    // A string in the form wins even when it is blank, so an empty form field hides the same key
    // in the query.
    const Value fromForm = request.params[key];
    if (fromForm.isString())
        return fromForm.toString().trimmed();
    // A list or dictionary under this key counts as a missing value and does not fall through to
    // the query.
    if (fromForm.isContainer())
        return QString();
    return QUrlQuery(request.query).queryItemValue(key, QUrl::FullyDecoded).trimmed();
}

}  // namespace

PushRoutes::PushRoutes(bool testHooks, QObject* parent) : QObject(parent), testHooks_(testHooks) {}

// The sockets are children, deleted by the QObject destructor after this class's maps are gone.
// dropChannel needs those maps, so the connections are cut here, while they still exist.
PushRoutes::~PushRoutes()
{
    // The sockets go with this object; what they report while going is of no interest.
    for (QWebSocket* socket : findChildren<QWebSocket*>(Qt::FindDirectChildrenOnly))
        disconnect(socket, nullptr, this, nullptr);
}

bool PushRoutes::handles(QStringView path)
{
    // Matching the bare word or the prefix with its slash keeps a path such as "pushed/x" out.
    const QString normal = Router::normalise(path);
    return normal == u"push" || normal.startsWith(QStringLiteral("push/"));
}

bool PushRoutes::isRegistrationId(QStringView id)
{
    // The empty check is needed because all_of is true for an empty range.
    if (id.isEmpty() || id.size() > kMaxIdLength)
        return false;
    return std::all_of(id.begin(), id.end(), [](QChar c) {
        // Comparing code units against ASCII ranges keeps out letters and digits of other scripts,
        // which QChar's own letter and digit tests would let in.
        const char16_t u = c.unicode();
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' ||
            u == u'_';
    });
}

QString PushRoutes::channelIdOf(const QUrl& requestUrl)
{
    if (Router::normalise(requestUrl.path(QUrl::FullyDecoded)) != u"push/channel")
        return QString();
    // Unlike pushParameter this does not trim, so an id with a space around it names no channel. A
    // wrong path and a bad id give the same empty result, which accept reads as a refusal.
    const QString id = QUrlQuery(requestUrl).queryItemValue(QStringLiteral("rid"), QUrl::FullyDecoded);
    return isRegistrationId(id) ? id : QString();
}

HttpAnswer PushRoutes::answer(const ApiRequest& request)
{
    const QString path = Router::normalise(request.path);
    if (path == u"push/channel") {
        HttpAnswer answer = pushRefusal(426, QStringLiteral("请以WebSocket连接"));
        answer.extraHeaders.append(qMakePair(QByteArray("Upgrade"), QByteArray("websocket")));
        return answer;
    }
    if (path == u"push/send")
        return request.method == u"POST" ? send(request) : wrongMethod("POST");
    if (path == u"push/badge")
        return request.method == u"POST" || request.method == u"GET" ? badge(request) : wrongMethod("GET, POST");
    // Without test hooks this path falls through to the 404 below, like an unknown one.
    if (path == u"push/close" && testHooks_)
        return request.method == u"POST" ? hangUp(request) : wrongMethod("POST");
    return pushRefusal(404, QStringLiteral("接口不存在"));
}

void PushRoutes::accept(std::unique_ptr<QWebSocket> owned)
{
    // Ownership passes from the unique_ptr to the Qt parent; from here the socket is ended with
    // deleteLater, not by a smart pointer.
    QWebSocket* socket = owned.release();
    socket->setParent(this);
    socket->setMaxAllowedIncomingMessageSize(kMaxIncomingBytes);
    socket->setMaxAllowedIncomingFrameSize(kMaxIncomingBytes);
    const QString id = channelIdOf(socket->requestUrl());
    if (id.isEmpty()) {
        kit::log(QStringLiteral("push: refused a WebSocket for %1").arg(socket->requestUrl().toString()));
        // A refused socket never enters channels_, so it deletes itself instead of going through
        // dropChannel. The timer below has the socket as its context and does nothing if the
        // socket is already gone.
        connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("no such channel"));
        // A client that never answers the close is not waited for.
        QTimer::singleShot(5000, socket, &QObject::deleteLater);
        return;
    }
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { dropChannel(socket); });
    channels_[id].push_back(socket);

    std::deque<QString> waiting;
    // The queue goes to the first socket that connects; a second one for the same id finds nothing
    // waiting. The id leaves queuedOrder_ too, because keep relies on both holding the same ids.
    if (const auto it = queued_.find(id); it != queued_.end()) {
        waiting = std::move(it->second);
        queued_.erase(it);
        std::erase(queuedOrder_, id);
    }
    kit::log(QStringLiteral("push: channel open for %1 (%2 waiting)").arg(id).arg(waiting.size()));
    for (const QString& message : waiting)
        socket->sendTextMessage(message);
}

void PushRoutes::push(const QString& id, const Value& payload)
{
    const QString message = QString::fromUtf8(payload.toJson());
    const int delivered = deliver(id, message);
    if (delivered == 0)
        keep(id, message);
    kit::log(QStringLiteral("push: a notice delivered to %1 channel(s) of %2").arg(delivered).arg(id));
}

int PushRoutes::openChannels(const QString& id) const
{
    const auto it = channels_.find(id);
    return it == channels_.end() ? 0 : static_cast<int>(it->second.size());
}

HttpAnswer PushRoutes::send(const ApiRequest& request)
{
    const QString id = pushParameter(request, QStringLiteral("rid"));
    const bool toAll = Value(pushParameter(request, QStringLiteral("all"))).boolValue();
    if (!toAll && !isRegistrationId(id))
        return pushRefusal(400, QStringLiteral("缺少参数 rid"));
    const QString payloadText = pushParameter(request, QStringLiteral("payload"));
    if (payloadText.isEmpty())
        return pushRefusal(400, QStringLiteral("缺少参数 payload"));
    // The limit counts UTF-8 bytes, not characters: 1365 Chinese characters of three bytes each
    // make 4095 and just fit.
    const QByteArray payloadBytes = payloadText.toUtf8();
    if (payloadBytes.size() > kMaxPayloadBytes)
        return pushRefusal(400, QStringLiteral("payload 过长"));
    const Value payload = Value::fromJson(payloadBytes);
    if (!payload.isDictionary())
        return pushRefusal(400, QStringLiteral("payload 不是JSON对象"));
    // Devices get the parsed object written out again, so spacing may differ from the text posted.
    const QString message = QString::fromUtf8(payload.toJson());

    int delivered = 0;
    bool queued = false;
    // A broadcast reaches only ids with an open channel and is not kept for the others, so it
    // always answers queued 0.
    if (toAll) {
        for (const auto& [channelId, sockets] : channels_)
            delivered += deliver(channelId, message);
    } else {
        delivered = deliver(id, message);
        if (delivered == 0) {
            keep(id, message);
            queued = true;
        }
    }
    kit::log(QStringLiteral("push: %1 delivered to %2 channel(s)%3")
                 .arg(toAll ? QStringLiteral("broadcast") : id)
                 .arg(delivered)
                 .arg(queued ? QStringLiteral(", queued") : QString()));
    return ok(
        Value::dictionary({{QStringLiteral("delivered"), delivered}, {QStringLiteral("queued"), queued ? 1 : 0}}));
}

HttpAnswer PushRoutes::badge(const ApiRequest& request)
{
    const QString id = pushParameter(request, QStringLiteral("rid"));
    if (!isRegistrationId(id))
        return pushRefusal(400, QStringLiteral("缺少参数 rid"));
    if (request.method == u"GET") {
        const auto it = badges_.find(id);
        return ok(Value::dictionary({{QStringLiteral("badge"), it == badges_.end() ? 0 : it->second}}));
    }
    bool isNumber = false;
    // toInt fails on empty text, so a missing badge is refused rather than read as 0.
    const int number = pushParameter(request, QStringLiteral("badge")).toInt(&isNumber);
    if (!isNumber || number < 0 || number > kMaxBadge)
        return pushRefusal(400, QStringLiteral("参数 badge 不正确"));
    // Ids are made by devices; a flood of made-up ones must not grow the table without end.
    if (badges_.size() >= kQueuedIdsLimit * 10 && !badges_.contains(id))
        badges_.erase(badges_.begin());
    // With the check above, a new id at 10000 entries first pushes out the lowest id in sort
    // order; updating a known id evicts nothing.
    badges_[id] = number;
    return ok(Value::dictionary({{QStringLiteral("badge"), number}}));
}

HttpAnswer PushRoutes::hangUp(const ApiRequest& request)
{
    const QString id = pushParameter(request, QStringLiteral("rid"));
    if (!isRegistrationId(id))
        return pushRefusal(400, QStringLiteral("缺少参数 rid"));
    const auto it = channels_.find(id);
    // This is a copy because closing a socket can lead to dropChannel, which edits or erases the
    // vector in channels_.
    const std::vector<QWebSocket*> sockets = it == channels_.end() ? std::vector<QWebSocket*>() : it->second;
    for (QWebSocket* socket : sockets)
        socket->close(QWebSocketProtocol::CloseCodeGoingAway, QStringLiteral("closed by the server"));
    return ok(Value::dictionary({{QStringLiteral("closed"), static_cast<int>(sockets.size())}}));
}

int PushRoutes::deliver(const QString& id, const QString& message)
{
    const auto it = channels_.find(id);
    if (it == channels_.end())
        return 0;
    int delivered = 0;
    for (QWebSocket* socket : it->second) {
        if (socket->state() == QAbstractSocket::ConnectedState && socket->sendTextMessage(message) > 0)
            ++delivered;
    }
    return delivered;
}

void PushRoutes::keep(const QString& id, const QString& message)
{
    // Only an id without a queue joins queuedOrder_, so each id stands there once. The 1001st id
    // drops the oldest id's whole queue; the new id is at the back and survives.
    if (queued_.try_emplace(id).second) {
        queuedOrder_.push_back(id);
        if (queuedOrder_.size() > kQueuedIdsLimit) {
            queued_.erase(queuedOrder_.front());
            queuedOrder_.pop_front();
        }
    }
    std::deque<QString>& queue = queued_[id];
    queue.push_back(message);
    // Past 20 messages the oldest goes first: after 22 are kept, the third to the twenty-second
    // remain.
    while (queue.size() > kQueueLimit)
        queue.pop_front();
}

void PushRoutes::dropChannel(QWebSocket* socket)
{
    // The id is worked out again from the request URL, giving the same key that accept stored the
    // socket under.
    const QString id = channelIdOf(socket->requestUrl());
    if (const auto it = channels_.find(id); it != channels_.end()) {
        // An id's entry goes with its last socket, so openChannels and broadcasts meet no empty
        // lists.
        std::erase(it->second, socket);
        if (it->second.empty())
            channels_.erase(it);
    }
    kit::log(QStringLiteral("push: channel closed for %1").arg(id));
    socket->deleteLater();
}

}  // namespace quvan::server

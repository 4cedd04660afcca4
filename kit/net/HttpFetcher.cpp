/*
 * Runs GET requests over plain or TLS sockets and keeps the connections for reuse. get() creates a
 * transfer, and State::start() gives it an idle connection or opens one. send() writes the head
 * once the connection is ready, readable() feeds the reply to the reader, and complete() delivers
 * it or starts again for a redirect. Time-outs, bad replies and lost connections end in fail(),
 * apart from one retry in ended(). A transfer is live while its id is in `transfers`, and a
 * connection is busy while its `transfer` is set.
 */
#include "HttpFetcher.h"

#include "HttpReplyReader.h"

#include <QCoreApplication>
#include <QHash>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <vector>

namespace kit {

namespace {

bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool isWebScheme(const QUrl& url)
{
    // QUrl keeps schemes in lower case, so an exact comparison is enough. Without a host there is
    // no server to connect to.
    return (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

QString connectionKey(const QUrl& url)
{
    // The default port is written out, so an https address with ":443" and the same one without it
    // share connections.
    return url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded) + u':' +
        QString::number(url.port(url.scheme() == u"https" ? 443 : 80));
}

// The request's head, or empty when the address cannot be written into one safely.
QByteArray requestHead(const HttpFetcher::Request& request)
{
    const QUrl& url = request.url;
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    // The request line needs a target, and target[0] below needs at least one character.
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    // User name and password are left out; a port written in the address stays.
    const QByteArray host = url.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    const auto unsafe = [](const QByteArray& text) {
        // A space or line break would split the request line or the Host field. Without the cast,
        // bytes from 0x80 up would be negative where char is signed and would be refused too.
        return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) <= 0x20; });
    };
    if (target[0] != '/' || unsafe(target) || host.isEmpty() || unsafe(host))
        return {};
    QByteArray head =
        "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: Mozilla/5.0\r\nConnection: keep-alive\r\n";
    for (const auto& [name, value] : request.headers) {
        // A line break would end the field and begin another, and a colon would move the end of
        // the name. One such field empties the whole head, which makes start() fail the request.
        if (name.contains('\r') || name.contains('\n') || name.contains(':') || value.contains('\r') ||
            value.contains('\n'))
            return {};
        head += name + ": " + value + "\r\n";
    }
    return head + "\r\n";
}

}  // namespace

// Outside the anonymous namespace: the fetcher's own state (a class with linkage) holds them.
struct HttpFetcherTransfer {
    HttpFetcher::Id id = 0;
    // Its url is replaced at each redirect followed, so in the end it is the address the reply
    // came from.
    HttpFetcher::Request request;
    HttpFetcher::Progress progress;
    HttpFetcher::Done done;
    QByteArray head;  // the request as written, for its current address
    int redirects = 0;
    bool retried = false;
};

// A connection and the reply it is reading. Deleted later, never inside its socket's signals.
class HttpFetcherConnection : public QObject {
public:
    QString key;
    // A child of this object, deleted with it.
    QTcpSocket* socket = nullptr;
    // The request's time-out while busy, the end of the idle time while kept.
    QTimer timer;
    bool ready = false;  // connected, and encrypted when secure
    bool served = false;  // answered before: the server may have closed it while it was kept
    // Set by close(). The object lives on until its deferred deletion, and the socket handlers
    // return at once when they see this.
    bool closed = false;
    // Null while the connection is idle.
    std::shared_ptr<HttpFetcherTransfer> transfer;
    HttpReplyReader reader;
    // Bytes read from the socket and not yet used up by the reader.
    QByteArray buffer;
};

struct HttpFetcher::State {
    Id nextId = 1;
    // Requests without an outcome so far. Removing the entry settles the request: fail() reports
    // only when it removed one.
    QHash<Id, std::shared_ptr<HttpFetcherTransfer>> transfers;
    // Busy and idle connections together, in the order they were opened. close() takes them out
    // and has them deleted.
    std::vector<HttpFetcherConnection*> connections;
    bool postRoutineAdded = false;

    void start(const std::shared_ptr<HttpFetcherTransfer>& transfer);
    HttpFetcherConnection* open(const QUrl& url);
    void send(HttpFetcherConnection* connection);
    void readable(HttpFetcherConnection* connection);
    void ended(HttpFetcherConnection* connection, QAbstractSocket::SocketError error);
    void complete(HttpFetcherConnection* connection);
    void fail(const std::shared_ptr<HttpFetcherTransfer>& transfer, Failure failure, const QString& text,
              int status = 0);
    void failLater(const std::shared_ptr<HttpFetcherTransfer>& transfer, Failure failure, const QString& text);
    void keep(HttpFetcherConnection* connection);
    void close(HttpFetcherConnection* connection);
    void shutDown();
};

namespace {

HttpFetcher* instance = nullptr;

}  // namespace

HttpFetcher& HttpFetcher::shared()
{
    // Kept for the whole process, like the loader that uses it.
    if (!instance)
        instance = new HttpFetcher();
    return *instance;
}

HttpFetcher::HttpFetcher() : d_(std::make_unique<State>()) {}
HttpFetcher::~HttpFetcher() = default;

HttpFetcher::Id HttpFetcher::get(const Request& request, Progress progress, Done done)
{
    // Without an application object the flag stays clear, so a later get() can still register the
    // routine.
    if (!d_->postRoutineAdded && QCoreApplication::instance()) {
        d_->postRoutineAdded = true;
        // Sockets are closed while the application stands, not found open after it went.
        qAddPostRoutine([] {
            if (instance)
                instance->d_->shutDown();
        });
    }
    auto transfer = std::make_shared<HttpFetcherTransfer>();
    transfer->id = d_->nextId++;
    transfer->request = request;
    // Zero and negative time-outs become 1 ms, so the timer gets a valid interval.
    transfer->request.timeoutMilliseconds = std::max(1, request.timeoutMilliseconds);
    transfer->progress = std::move(progress);
    transfer->done = std::move(done);
    // Entered before the start, because fail() stays silent about a transfer that is not in the
    // table.
    d_->transfers.insert(transfer->id, transfer);
    d_->start(transfer);
    return transfer->id;
}

void HttpFetcher::abort(Id id)
{
    // An unknown or finished id finds nothing and changes nothing. A failure queued by failLater()
    // finds no entry afterwards and is dropped.
    const std::shared_ptr<HttpFetcherTransfer> transfer = d_->transfers.take(id);
    if (!transfer)
        return;
    transfer->progress = nullptr;
    transfer->done = nullptr;
    for (HttpFetcherConnection* connection : d_->connections) {
        if (connection->transfer == transfer) {
            // Half a reply is left on it: the connection cannot carry another request.
            connection->transfer = nullptr;
            // close() erases from the vector being walked, so the loop has to stop right after it.
            d_->close(connection);
            break;
        }
    }
}

void HttpFetcher::State::start(const std::shared_ptr<HttpFetcherTransfer>& transfer)
{
    const QUrl& url = transfer->request.url;
    // Built anew on every start, since a redirect changes the target and the host.
    transfer->head = isWebScheme(url) ? requestHead(transfer->request) : QByteArray();
    if (transfer->head.isEmpty()) {
        failLater(transfer, Failure::Other, QStringLiteral("unsupported URL"));
        return;
    }
    const QString key = connectionKey(url);
    // The connection kept longest ago is the likeliest to have been closed by the server: the
    // newest is taken.
    HttpFetcherConnection* connection = nullptr;
    for (auto it = connections.rbegin(); it != connections.rend(); ++it) {
        HttpFetcherConnection* candidate = *it;
        // A connection still being set up has a transfer or is not ready, so it is passed over. A
        // close by the server that the socket has not noticed yet still passes these tests;
        // ended() deals with that.
        if (!candidate->transfer && candidate->ready && candidate->key == key &&
            candidate->socket->state() == QAbstractSocket::ConnectedState) {
            connection = candidate;
            break;
        }
    }
    const bool kept = connection != nullptr;
    if (!connection)
        connection = open(url);
    connection->transfer = transfer;
    // Started before anything is sent, so the time-out covers connecting and the TLS handshake
    // too. On a kept connection it replaces the idle time.
    connection->timer.start(transfer->request.timeoutMilliseconds);
    // A new connection is not ready yet; its ready signal calls send().
    if (kept)
        send(connection);
}

HttpFetcherConnection* HttpFetcher::State::open(const QUrl& url)
{
    auto* connection = new HttpFetcherConnection();
    connections.push_back(connection);
    connection->key = connectionKey(url);
    connection->timer.setSingleShot(true);
    const bool secure = url.scheme() == u"https";
    QSslSocket* secureSocket = secure ? new QSslSocket(connection) : nullptr;
    connection->socket = secure ? secureSocket : new QTcpSocket(connection);
    QTcpSocket* socket = connection->socket;
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // One timer has two meanings: with a transfer the request was silent for too long, without one
    // the idle time is over.
    QObject::connect(&connection->timer, &QTimer::timeout, connection, [this, connection] {
        if (const std::shared_ptr<HttpFetcherTransfer> transfer = connection->transfer)
            fail(transfer, Failure::TimedOut, QStringLiteral("The request timed out."));
        else
            close(connection);
    });
    const auto becameReady = [this, connection] {
        connection->ready = true;
        if (connection->transfer)
            send(connection);
    };
    // A TLS socket also reports connected(), but before the handshake; only encrypted() makes it
    // ready.
    if (secure) {
        QObject::connect(secureSocket, &QSslSocket::encrypted, connection, becameReady);
    } else {
        QObject::connect(socket, &QTcpSocket::connected, connection, becameReady);
    }
    QObject::connect(socket, &QTcpSocket::readyRead, connection, [this, connection] { readable(connection); });
    // A close by the server can raise both this signal and disconnected(), so ended() may run
    // twice for one connection; its check of `closed` stops the second run once the first has
    // closed it.
    QObject::connect(socket, &QTcpSocket::errorOccurred, connection,
                     [this, connection](QAbstractSocket::SocketError error) { ended(connection, error); });
    QObject::connect(socket, &QTcpSocket::disconnected, connection,
                     [this, connection] { ended(connection, QAbstractSocket::RemoteHostClosedError); });
    // These defaults must match connectionKey(), or the key would name another port than the one
    // connected to.
    const auto port = static_cast<quint16>(url.port(secure ? 443 : 80));
    if (secure) {
        secureSocket->connectToHostEncrypted(url.host(QUrl::FullyEncoded), port);
    } else {
        socket->connectToHost(url.host(QUrl::FullyEncoded), port);
    }
    return connection;
}

void HttpFetcher::State::send(HttpFetcherConnection* connection)
{
    const std::shared_ptr<HttpFetcherTransfer> transfer = connection->transfer;
    // A kept connection still holds the reader of its previous reply, and the body limit belongs
    // to the request, so each request gets a new reader.
    connection->reader = HttpReplyReader(transfer->request.maximumBodyBytes);
    connection->buffer.clear();
    connection->socket->write(transfer->head);
}

void HttpFetcher::State::readable(HttpFetcherConnection* connection)
{
    if (connection->closed)
        return;
    const QByteArray bytes = connection->socket->readAll();
    if (bytes.isEmpty())
        return;
    // This copy keeps the transfer alive to the end of the method, even if a callback aborts it
    // and both other references go.
    const std::shared_ptr<HttpFetcherTransfer> transfer = connection->transfer;
    if (!transfer || !connection->ready) {
        // Nothing was asked on it: whatever the server says cannot be trusted for the next request.
        if (transfer)
            fail(transfer, Failure::BadResponse, QStringLiteral("The server answered before it was asked."));
        else
            close(connection);
        return;
    }
    // Each arrival restarts the full time-out, so it limits silence, not the total: with 15000 ms,
    // a reply that sends something every 10 seconds goes on.
    connection->timer.start(transfer->request.timeoutMilliseconds);
    HttpReplyReader& reader = connection->reader;
    connection->buffer += bytes;
    const qint64 before = reader.received();
    const HttpReplyReader::Status status = reader.feed(connection->buffer);
    if (status == HttpReplyReader::Status::Failed) {
        fail(transfer, reader.failure(), reader.errorString(), reader.statusCode());
        return;
    }
    // Progress is reported only when the received count grew, and not for the body of a redirect,
    // which the caller never gets.
    if (reader.received() > before && transfer->progress && !isRedirect(reader.statusCode())) {
        transfer->progress(reader.received(), reader.expected());
        // The callback may have stopped the request.
        if (connection->transfer != transfer)
            return;
    }
    // Otherwise the reply is unfinished, and the next readyRead carries on with the same reader
    // and buffer.
    if (status == HttpReplyReader::Status::Complete)
        complete(connection);
}

void HttpFetcher::State::ended(HttpFetcherConnection* connection, QAbstractSocket::SocketError error)
{
    if (connection->closed)
        return;
    // What arrived before the end belongs to the reply.
    if (connection->socket->bytesAvailable() > 0) {
        // This may complete or fail the transfer, so `closed` is checked again and the transfer is
        // read only afterwards.
        readable(connection);
        if (connection->closed)
            return;
    }
    const std::shared_ptr<HttpFetcherTransfer> transfer = connection->transfer;
    if (!transfer) {
        close(connection);
        return;
    }
    HttpReplyReader& reader = connection->reader;
    // A reply may be ended by the close itself, which finishAtClose() decides. Any other socket
    // error does not count as an end.
    if (connection->ready && error == QAbstractSocket::RemoteHostClosedError &&
        reader.finishAtClose() == HttpReplyReader::Status::Complete) {
        complete(connection);
        return;
    }
    if (connection->served && !reader.hasStarted() && !transfer->retried) {
        // A kept connection the server had closed: the request was never answered, and a GET
        // may be asked again, once, on a new connection.
        transfer->retried = true;
        connection->transfer = nullptr;
        // Takes the dead connection out of the list before start() searches it.
        close(connection);
        start(transfer);
        return;
    }
    const QString text = connection->socket->errorString();
    // Tested before `ready`: a failed handshake also leaves the connection not ready and would
    // otherwise be reported as CannotConnect.
    if (error == QAbstractSocket::SslHandshakeFailedError || error == QAbstractSocket::SslInternalError ||
        error == QAbstractSocket::SslInvalidUserDataError)
        fail(transfer, Failure::Other, text);
    else if (!connection->ready)
        fail(transfer, Failure::CannotConnect, text);
    else
        fail(transfer, Failure::ConnectionLost, QStringLiteral("The network connection was lost."));
}

void HttpFetcher::State::complete(HttpFetcherConnection* connection)
{
    const std::shared_ptr<HttpFetcherTransfer> transfer = connection->transfer;
    HttpReplyReader& reader = connection->reader;
    // Bytes past the reply were not asked for: the connection is not used again.
    const bool reusable = reader.keepsConnection() && connection->buffer.isEmpty() &&
        connection->socket->state() == QAbstractSocket::ConnectedState;
    connection->transfer = nullptr;
    // The connection is released before the result is handled, so a redirect to the same host, or
    // a request made by the callback, can use it again. The reader stays readable after close()
    // because deletion is deferred.
    if (reusable)
        keep(connection);
    else
        close(connection);
    const int status = reader.statusCode();
    if (isRedirect(status) && !reader.location().isEmpty()) {
        const QUrl from = transfer->request.url;
        // A relative Location is allowed: "/b" received from "/a/x" leads to "/b" on the same
        // host.
        const QUrl to = from.resolved(QUrl(QString::fromUtf8(reader.location())));
        // The count includes this redirect: twenty are followed, the twenty-first fails.
        if (++transfer->redirects > kMaximumRedirects) {
            fail(transfer, Failure::Other, QStringLiteral("Too many redirects."), status);
        } else if (!to.isValid() || !isWebScheme(to)) {
            fail(transfer, Failure::Other, QStringLiteral("The server redirected to an unsupported address."), status);
        } else if (from.scheme() == u"https" && to.scheme() != u"https") {
            fail(transfer, Failure::Other,
                 QStringLiteral("The server redirected from a secure to an insecure address."), status);
        } else {
            transfer->request.url = to;
            // The new address may meet a stale kept connection of its own, so it gets its own
            // retry.
            transfer->retried = false;
            start(transfer);
        }
        return;
    }
    // Removed before the callback runs, so an abort() from inside it finds nothing.
    transfers.remove(transfer->id);
    Reply reply;
    reply.status = status;
    // Taken before the callback: a get() made there may reuse this connection, and send() would
    // replace the reader.
    reply.body = reader.takeBody();
    reply.url = transfer->request.url;
    const Done done = std::move(transfer->done);
    transfer->progress = nullptr;
    if (done)
        done(std::move(reply));
}

void HttpFetcher::State::fail(const std::shared_ptr<HttpFetcherTransfer>& transfer, Failure failure,
                              const QString& text, int status)
{
    for (HttpFetcherConnection* connection : connections) {
        // A transfer has at most one connection. After a refused redirect or an unusable address
        // it has none, and the loop changes nothing.
        if (connection->transfer == transfer) {
            connection->transfer = nullptr;
            close(connection);
            break;
        }
    }
    // Only the call that removes the entry goes on to report, so `done` cannot run twice.
    if (!transfers.remove(transfer->id))
        return;
    Reply reply;
    reply.failure = failure;
    reply.status = status;
    reply.url = transfer->request.url;
    reply.errorString = text;
    const Done done = std::move(transfer->done);
    transfer->progress = nullptr;
    if (done)
        done(std::move(reply));
}

void HttpFetcher::State::failLater(const std::shared_ptr<HttpFetcherTransfer>& transfer, Failure failure,
                                   const QString& text)
{
    // Reported from the event loop: a caller is never called back before get() returned.
    QTimer::singleShot(0, QCoreApplication::instance(), [this, id = transfer->id, failure, text] {
        // Looked up by id, since the request may have been aborted while this waited; value() then
        // gives null.
        if (const std::shared_ptr<HttpFetcherTransfer> waiting = transfers.value(id))
            fail(waiting, failure, text);
    });
}

void HttpFetcher::State::keep(HttpFetcherConnection* connection)
{
    // Counts the other idle connections to the same place. With four already kept, this one is
    // closed.
    const auto kept = std::count_if(connections.begin(), connections.end(), [connection](HttpFetcherConnection* c) {
        return c != connection && !c->transfer && c->key == connection->key;
    });
    if (kept >= kMaximumIdlePerHost) {
        close(connection);
        return;
    }
    // Lets ended() retry if the next request on this connection gets no answer.
    connection->served = true;
    connection->buffer.clear();
    connection->timer.start(kIdleMilliseconds);
}

void HttpFetcher::State::close(HttpFetcherConnection* connection)
{
    if (connection->closed)
        return;
    connection->closed = true;
    connection->timer.stop();
    std::erase(connections, connection);
    // Done before abort(), whose own signals would otherwise come back into ended().
    QObject::disconnect(connection->socket, nullptr, connection, nullptr);
    connection->socket->abort();
    connection->deleteLater();
}

void HttpFetcher::State::shutDown()
{
    // A copy, because close() erases from `connections` during the loop.
    const std::vector<HttpFetcherConnection*> open = connections;
    for (HttpFetcherConnection* connection : open)
        close(connection);
    // Requests still open are dropped without their callbacks being run.
    transfers.clear();
    // The event loop has ended: what close() left for it is deleted here.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace kit

#include "HttpTransport.h"
#include "HttpWarmUp.h"

#include "CurlLibrary.h"

#include "kit/foundation/Dispatch.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSocketNotifier>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace kit {

Error urlerror::make(int code, const QString& description, const Value& userInfo)
{
    return Error{kDomain, code, description, userInfo};
}

namespace {

// libcurl and OpenSSL, once the transport has them (State::setUp): nothing here calls either before.
const curl::Library* loadedLibrary = nullptr;

const curl::Library& api()
{
    return *loadedLibrary;
}

// Milliseconds on a clock that only moves forward, for the idle time-outs.
qint64 nowMs()
{
    static const QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == u"http" || url.scheme() == u"https") && !url.host().isEmpty();
}

// A header that can be written as it is: a token for a name, no line breaks or NULs in the value.
bool isSafeHeader(const QByteArray& name, const QByteArray& value)
{
    const auto token = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    };
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), token) &&
        std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool hasHeader(const QList<QPair<QByteArray, QByteArray>>& headers, const char* name)
{
    return std::any_of(headers.begin(), headers.end(),
                       [name](const auto& header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

Error failureFor(CURLcode code, const char* detail)
{
    using namespace urlerror;
    switch (code) {
    case CURLE_OPERATION_TIMEDOUT: return make(TimedOut, QStringLiteral("The request timed out."));
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return make(CannotFindHost, QStringLiteral("A server with the specified hostname could not be found."));
    case CURLE_COULDNT_CONNECT: return make(CannotConnectToHost, QStringLiteral("Could not connect to the server."));
    case CURLE_RECV_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE: return make(NetworkConnectionLost, QStringLiteral("The network connection was lost."));
    case CURLE_FILESIZE_EXCEEDED:
        return make(ResponseTooLarge, QStringLiteral("The response exceeds the maximum allowed size."));
    case CURLE_TOO_MANY_REDIRECTS: return make(HTTPTooManyRedirects, QStringLiteral("too many HTTP redirects"));
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_URL_MALFORMAT:
        // Also a redirect to an address of another scheme, or from https down to http.
        return make(UnsupportedURL, QStringLiteral("unsupported URL"));
    case CURLE_PEER_FAILED_VERIFICATION:
        return make(ServerCertificateUntrusted, QStringLiteral("The certificate for this server is invalid."));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_INITFAILED:
        return make(SecureConnectionFailed,
                    QStringLiteral("An SSL error has occurred and a secure connection to the server cannot be made."));
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_HTTP3:
        return make(
            BadServerResponse,
            QStringLiteral("The server's answer could not be read: %1").arg(QString::fromUtf8(detail ? detail : "")));
    default: return make(Unknown, QString::fromUtf8(detail && *detail ? detail : api().easy_strerror(code)));
    }
}

Error badStatus(int status)
{
    return urlerror::make(urlerror::BadServerResponse, QStringLiteral("Request failed: %1").arg(status),
                          Value::dictionary({{QStringLiteral("statusCode"), status}}));
}

// The certificates Qt's default TLS configuration trusts beyond the system's (a test's own
// authority, say), parsed once for each list, to be added to each new TLS context.
class ExtraAuthorities {
public:
    ~ExtraAuthorities() { clear(); }
    const std::vector<X509*>& current()
    {
        const QList<QSslCertificate> list = QSslConfiguration::defaultConfiguration().caCertificates();
        if (list != source_) {
            clear();
            source_ = list;
            for (const QSslCertificate& certificate : list) {
                const QByteArray der = certificate.toDer();
                const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
                if (X509* parsed = api().d2i_X509(nullptr, &bytes, static_cast<long>(der.size())))
                    parsed_.push_back(parsed);
            }
        }
        return parsed_;
    }

private:
    void clear()
    {
        for (X509* certificate : parsed_)
            api().X509_free(certificate);
        parsed_.clear();
    }
    QList<QSslCertificate> source_;
    std::vector<X509*> parsed_;
};

CURLcode addAuthorities(CURL*, void* context, void* authorities)
{
    X509_STORE* store = api().SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
    for (X509* certificate : *static_cast<std::vector<X509*>*>(authorities))
        api().X509_STORE_add_cert(store, certificate);  // a certificate it has already is refused, harmlessly
    return CURLE_OK;
}

}  // namespace

// One request: its easy handle and what it has read so far. Outside the anonymous namespace: the
// transport's state (a class with linkage) holds it.
struct HttpTransportTransfer {
    HttpTransport::Id id = 0;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    HttpTransport::Request request;
    HttpTransport::Progress progress;
    HttpTransport::Done done;
    HttpTransport::Reply reply;
    qint64 expected = -1;
    qint64 reported = -1;  // the received count last reported to `progress`
    bool tooLarge = false;
    bool refusedStatus = false;
    qint64 lastActivityMs = 0;  // when a byte last moved either way
    curl_off_t moved = 0;  // bytes up and down as the progress callback last saw them
    std::vector<X509*> authorities;  // a reference of its own on each
    char errorText[CURL_ERROR_SIZE] = {};

    ~HttpTransportTransfer()
    {
        if (easy)
            api().easy_cleanup(easy);
        if (headerList)
            api().slist_free_all(headerList);
        for (X509* certificate : authorities)
            api().X509_free(certificate);
    }
};

// The notifiers of one socket curl watches, and the requests it was watched for: bytes arriving
// on it count as their activity, even the bytes of a head line not yet whole.
struct HttpTransportSocket {
    QSocketNotifier* read = nullptr;
    QSocketNotifier* write = nullptr;
    std::vector<quint64> requests;
};

struct HttpTransport::State {
    CURLM* multi = nullptr;
    QObject notifiers;  // parent of every socket notifier, those waiting to be deleted included
    QObject reports;  // what the transport posts to itself is posted to this: it goes with the transport
    QTimer timer;  // curl's next time-out
    QTimer idle;  // the earliest idle time-out of a request
    qint64 idleDue = 0;  // when `idle` fires, while it is active
    Id nextId = 1;
    std::unordered_map<Id, std::unique_ptr<HttpTransportTransfer>> transfers;
    std::unordered_map<curl_socket_t, HttpTransportSocket> sockets;
    ExtraAuthorities authorities;
    bool driving = false;  // inside curl_multi_socket_action
    // Requests started before libcurl was loaded, in order: they begin once it is (a call of
    // libraryLoaded is due while there are any).
    std::vector<Id> waiting;

    State();
    ~State();
    // Makes the multi handle once libcurl is loaded; false until then, or when it cannot be.
    bool setUp();
    void begin(HttpTransportTransfer& transfer);
    void libraryLoaded();
    void shutDown();
    void act(curl_socket_t socket, int events);
    void watch(CURL* easy, curl_socket_t socket, int what);
    void report();
    void finish(Id id, CURLcode code);
    void checkIdle();
    void armIdle();
    std::unique_ptr<HttpTransportTransfer> detach(Id id);
    // Fails a request the transport does not take, from the event loop.
    void refuseLater(Id id, int code, const QString& description);
    static int onSocket(CURL* easy, curl_socket_t socket, int what, void* state, void* socketState);
    static int onTimer(CURLM* multi, long milliseconds, void* state);
};

namespace {

HttpTransport* instance = nullptr;

// The transport is the main thread's: that thread's event loop watches its sockets and timers, and
// nothing of it is locked. A call from another thread is the caller's fault, caught here in tests
// (the callers in kit hop to the main thread first).
void requireMainThread([[maybe_unused]] const char* call)
{
    Q_ASSERT_X(!QCoreApplication::instance() || dispatch::isMainThread(), call, "called off the main thread");
}

size_t onBody(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<HttpTransportTransfer*>(user);
    transfer->lastActivityMs = nowMs();
    const auto bytes = static_cast<qint64>(size) * static_cast<qint64>(count);
    long status = 0;
    api().easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    if ((status < 200 || status > 299) && !transfer->request.keepsFailureBody) {
        // The body of a failure is not read.
        transfer->refusedStatus = true;
        return 0;
    }
    QByteArray& body = transfer->reply.body;
    if (body.size() + bytes > transfer->request.maximumBodyBytes) {
        transfer->tooLarge = true;
        return 0;
    }
    if (body.isEmpty() && transfer->expected > 0 && transfer->expected <= transfer->request.maximumBodyBytes)
        body.reserve(transfer->expected);
    body.append(data, bytes);
    return size * count;
}

size_t onHeader(char* data, size_t size, size_t count, void* user)
{
    auto* transfer = static_cast<HttpTransportTransfer*>(user);
    transfer->lastActivityMs = nowMs();
    const QByteArray line = QByteArray(data, static_cast<qsizetype>(size * count)).trimmed();
    if (line.startsWith("HTTP/")) {
        // A new response: an interim one or a redirect came before.
        transfer->reply.headers.clear();
        transfer->expected = -1;
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
        const QByteArray name = line.first(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            const qint64 length = value.toLongLong(&ok);
            transfer->expected = ok && length >= 0 ? length : -1;
        }
        transfer->reply.headers.append({name, value});
    }
    return size * count;
}

// Counts a request's upload as activity too.
int onProgress(void* user, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded)
{
    auto* transfer = static_cast<HttpTransportTransfer*>(user);
    if (downloaded + uploaded != transfer->moved) {
        transfer->moved = downloaded + uploaded;
        transfer->lastActivityMs = nowMs();
    }
    return 0;
}

}  // namespace

int HttpTransport::State::onSocket(CURL* easy, curl_socket_t socket, int what, void* state, void*)
{
    static_cast<HttpTransport::State*>(state)->watch(easy, socket, what);
    return 0;
}

int HttpTransport::State::onTimer(CURLM*, long milliseconds, void* state)
{
    auto* d = static_cast<HttpTransport::State*>(state);
    if (milliseconds < 0)
        d->timer.stop();
    else
        d->timer.start(static_cast<int>(std::min<long>(milliseconds, 24L * 3600 * 1000)));
    return 0;
}

HttpTransport::State::State()
{
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, [this] { act(CURL_SOCKET_TIMEOUT, 0); });
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, [this] { checkIdle(); });
}

bool HttpTransport::State::setUp()
{
    if (multi)
        return true;
    if (!curl::isLoaded())
        return false;
    loadedLibrary = curl::library();
    if (!loadedLibrary)
        return false;
    api().global_init(CURL_GLOBAL_DEFAULT);
    multi = api().multi_init();
    api().multi_setopt(multi, CURLMOPT_SOCKETFUNCTION, onSocket);
    api().multi_setopt(multi, CURLMOPT_SOCKETDATA, this);
    api().multi_setopt(multi, CURLMOPT_TIMERFUNCTION, onTimer);
    api().multi_setopt(multi, CURLMOPT_TIMERDATA, this);
    return multi != nullptr;
}

HttpTransport::State::~State()
{
    shutDown();
}

void HttpTransport::State::shutDown()
{
    // Nobody hears of what was still under way. What a callback held may start or abort a
    // request as it goes: it finds the map empty, and what it starts goes the same way.
    while (!transfers.empty()) {
        auto going = std::move(transfers);
        transfers.clear();
        for (auto& [id, transfer] : going) {
            if (multi && transfer->easy)
                api().multi_remove_handle(multi, transfer->easy);
        }
    }
    waiting.clear();
    if (multi) {
        api().multi_cleanup(multi);
        multi = nullptr;
    }
    sockets.clear();
    qDeleteAll(notifiers.children());
    timer.stop();
    idle.stop();
}

void HttpTransport::State::watch(CURL* easy, curl_socket_t socket, int what)
{
    if (what == CURL_POLL_REMOVE) {
        const auto found = sockets.find(socket);
        if (found == sockets.end())
            return;
        // The notifier may be the one whose signal is being handled: it goes later, disabled now.
        for (QSocketNotifier* notifier : {found->second.read, found->second.write}) {
            if (notifier) {
                notifier->setEnabled(false);
                notifier->deleteLater();
            }
        }
        sockets.erase(found);
        return;
    }
    HttpTransportSocket& watched = sockets[socket];
    void* transfer = nullptr;
    if (easy && api().easy_getinfo(easy, CURLINFO_PRIVATE, &transfer) == CURLE_OK && transfer) {
        const Id id = static_cast<HttpTransportTransfer*>(transfer)->id;
        if (std::find(watched.requests.begin(), watched.requests.end(), id) == watched.requests.end())
            watched.requests.push_back(id);
    }
    const auto make = [this, socket](QSocketNotifier::Type type, int event) {
        auto* notifier = new QSocketNotifier(socket, type, &notifiers);
        QObject::connect(notifier, &QSocketNotifier::activated, notifier,
                         [this, socket, event] { act(socket, event); });
        return notifier;
    };
    const bool reading = what == CURL_POLL_IN || what == CURL_POLL_INOUT;
    const bool writing = what == CURL_POLL_OUT || what == CURL_POLL_INOUT;
    if (reading && !watched.read)
        watched.read = make(QSocketNotifier::Read, CURL_CSELECT_IN);
    if (writing && !watched.write)
        watched.write = make(QSocketNotifier::Write, CURL_CSELECT_OUT);
    if (watched.read)
        watched.read->setEnabled(reading);
    if (watched.write)
        watched.write->setEnabled(writing);
}

void HttpTransport::State::act(curl_socket_t socket, int events)
{
    if (!multi || driving)
        return;
    if (events == CURL_CSELECT_IN) {
        const auto watched = sockets.find(socket);
        if (watched != sockets.end()) {
            const qint64 now = nowMs();
            std::erase_if(watched->second.requests, [this, now](Id id) {
                const auto found = transfers.find(id);
                if (found == transfers.end())
                    return true;
                found->second->lastActivityMs = now;
                return false;
            });
        }
    }
    driving = true;
    int running = 0;
    api().multi_socket_action(multi, socket, events, &running);
    driving = false;
    report();
}

// Hands what curl finished and read to the callers, once curl is out of the way: a callback may
// start or abort requests.
void HttpTransport::State::report()
{
    std::vector<std::pair<Id, CURLcode>> ended;
    int left = 0;
    while (CURLMsg* message = api().multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        void* transfer = nullptr;
        api().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
        ended.emplace_back(static_cast<HttpTransportTransfer*>(transfer)->id, message->data.result);
    }
    std::vector<Id> moving;
    for (const auto& [id, transfer] : transfers) {
        if (transfer->progress && transfer->reply.body.size() != transfer->reported)
            moving.push_back(id);
    }
    for (const Id id : moving) {
        const auto found = transfers.find(id);
        if (found == transfers.end())
            continue;  // ended by an earlier callback
        HttpTransportTransfer* transfer = found->second.get();
        transfer->reported = transfer->reply.body.size();
        if (transfer->progress && transfer->reported > 0)
            transfer->progress(transfer->reported, transfer->expected);
    }
    for (const auto& [id, code] : ended)
        finish(id, code);
    armIdle();
}

void HttpTransport::State::finish(Id id, CURLcode code)
{
    // Gone already when a callback before aborted it.
    const std::unique_ptr<HttpTransportTransfer> transfer = detach(id);
    if (!transfer)
        return;
    HttpTransport::Reply reply = std::move(transfer->reply);
    reply.id = id;
    long status = 0;
    api().easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
    reply.status = static_cast<int>(status);
    char* effective = nullptr;
    api().easy_getinfo(transfer->easy, CURLINFO_EFFECTIVE_URL, &effective);
    reply.url = effective ? QUrl::fromEncoded(effective) : transfer->request.url;
    if (transfer->tooLarge) {
        reply.error = urlerror::make(urlerror::ResponseTooLarge,
                                     QStringLiteral("The response exceeds the maximum allowed size."));
    } else if (transfer->refusedStatus || (code == CURLE_OK && (status < 200 || status > 299))) {
        reply.error = badStatus(reply.status);
    } else if (code == CURLE_UNSUPPORTED_PROTOCOL && status == 0) {
        // No answer was read as HTTP (curl refuses HTTP/0.9): it was not a redirect refused.
        reply.error = failureFor(CURLE_WEIRD_SERVER_REPLY, transfer->errorText);
    } else if (code != CURLE_OK) {
        reply.error = failureFor(code, transfer->errorText);
    }
    const bool statusOnly = reply.error && reply.error->code == urlerror::BadServerResponse && reply.status != 0 &&
        transfer->request.keepsFailureBody && code == CURLE_OK;
    if (reply.error && !statusOnly)
        reply.body.clear();
    const HttpTransport::Done done = std::move(transfer->done);
    if (done)
        done(std::move(reply));
}

// Ends every request that has not moved a byte for its idle time-out: curl itself only bounds
// the connecting and the whole request.
void HttpTransport::State::checkIdle()
{
    const qint64 now = nowMs();
    std::vector<Id> quiet;
    for (const auto& [id, transfer] : transfers) {
        if (transfer->easy && now - transfer->lastActivityMs >= transfer->request.idleTimeoutMilliseconds)
            quiet.push_back(id);
    }
    for (const Id id : quiet) {
        const std::unique_ptr<HttpTransportTransfer> transfer = detach(id);
        if (!transfer)
            continue;  // aborted by an earlier callback
        HttpTransport::Reply reply;
        reply.id = id;
        reply.url = transfer->request.url;
        long status = 0;
        api().easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        reply.status = static_cast<int>(status);
        reply.error = urlerror::make(urlerror::TimedOut, QStringLiteral("The request timed out."));
        if (transfer->done)
            transfer->done(std::move(reply));
    }
    armIdle();
}

void HttpTransport::State::armIdle()
{
    qint64 earliest = -1;
    for (const auto& [id, transfer] : transfers) {
        if (!transfer->easy)
            continue;
        const qint64 due = transfer->lastActivityMs + transfer->request.idleTimeoutMilliseconds;
        earliest = earliest < 0 ? due : std::min(earliest, due);
    }
    if (earliest < 0) {
        idle.stop();
        return;
    }
    // A timer due no later serves: it finds nothing to end and is set again.
    if (idle.isActive() && idleDue <= earliest)
        return;
    idleDue = earliest;
    idle.start(static_cast<int>(std::clamp<qint64>(earliest - nowMs(), 0, 24LL * 3600 * 1000)));
}

std::unique_ptr<HttpTransportTransfer> HttpTransport::State::detach(Id id)
{
    const auto found = transfers.find(id);
    if (found == transfers.end())
        return nullptr;
    std::unique_ptr<HttpTransportTransfer> transfer = std::move(found->second);
    transfers.erase(found);
    if (multi && transfer->easy)
        api().multi_remove_handle(multi, transfer->easy);
    return transfer;
}

HttpTransport& HttpTransport::shared()
{
    requireMainThread("HttpTransport::shared");
    static bool routineAdded = false;
    if (!instance)
        instance = new HttpTransport();
    if (!routineAdded && QCoreApplication::instance()) {
        routineAdded = true;
        // Whatever is still open when the application object goes is closed then, without
        // sending or posting anything.
        qAddPostRoutine(shutDownShared);
    }
    return *instance;
}

void warmUpHttp()
{
    curl::loadAhead();
}

void holdHttpUntilWarmUp()
{
    curl::holdLoading();
}

void HttpTransport::shutDownShared()
{
    requireMainThread("HttpTransport::shutDownShared");
    // The loop has ended and the process is about to: a load of libcurl still going ends first.
    curl::finishLoading();
    if (!instance)
        return;
    instance->d_->shutDown();
    delete instance;
    instance = nullptr;
}

HttpTransport::HttpTransport() : d_(std::make_unique<State>()) {}
HttpTransport::~HttpTransport() = default;

int HttpTransport::pendingCount() const
{
    requireMainThread("HttpTransport::pendingCount");
    return static_cast<int>(d_->transfers.size());
}

namespace {

// A request the transport takes: a web address, a method it knows, headers that cannot smuggle
// another line in.
bool isAcceptable(const HttpTransport::Request& r)
{
    const bool safeHeaders = std::all_of(r.headers.begin(), r.headers.end(),
                                         [](const auto& header) { return isSafeHeader(header.first, header.second); });
    const bool knownMethod = r.method == "GET" || r.method == "POST" || r.method == "HEAD";
    return isWebAddress(r.url) && safeHeaders && knownMethod;
}

// The handle of a request: where it goes and may be redirected to, its limits, the callbacks that
// read it, its method and body.
CURL* makeHandle(HttpTransportTransfer& transfer)
{
    CURL* easy = api().easy_init();
    const HttpTransport::Request& r = transfer.request;
    const bool secure = r.url.scheme() == u"https";
    api().easy_setopt(easy, CURLOPT_URL, r.url.toEncoded().constData());
    api().easy_setopt(easy, CURLOPT_PRIVATE, &transfer);
    api().easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer.errorText);
    api().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    api().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Never from https down to http.
    api().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    api().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    api().easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(HttpTransport::kMaximumRedirects));
    api().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.idleTimeoutMilliseconds));
    api().easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeoutMilliseconds));
    api().easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maximumBodyBytes));
    if (r.lowSpeedBytesPerSecond > 0 && r.lowSpeedSeconds > 0) {
        api().easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(r.lowSpeedBytesPerSecond));
        api().easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(r.lowSpeedSeconds));
    }
    api().easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    api().easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
    api().easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    api().easy_setopt(easy, CURLOPT_HEADERDATA, &transfer);
    api().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    api().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, onProgress);
    api().easy_setopt(easy, CURLOPT_XFERINFODATA, &transfer);
    if (r.method == "POST") {
        api().easy_setopt(easy, CURLOPT_POST, 1L);
        api().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        api().easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.constData());
    } else if (r.method == "HEAD") {
        api().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    }
    return easy;
}

// Exactly the headers given: curl's own Accept, Expect and form Content-Type are taken out.
curl_slist* exactHeaders(const HttpTransport::Request& r)
{
    curl_slist* list = nullptr;
    for (const auto& [name, value] : r.headers)
        list = api().slist_append(list, (name + ": " + value).constData());
    for (const char* own : {"Accept", "Expect", "Content-Type"}) {
        if (!hasHeader(r.headers, own))
            list = api().slist_append(list, (QByteArray(own) + ':').constData());
    }
    return list;
}

// Qt's default TLS configuration may trust more than the system does; each new TLS context of a
// secure request then gets those certificates too, and the shared store is not used for it.
void trustExtraAuthorities(HttpTransportTransfer& transfer, ExtraAuthorities& authorities)
{
    for (X509* certificate : authorities.current()) {
        api().X509_up_ref(certificate);
        transfer.authorities.push_back(certificate);
    }
    if (transfer.authorities.empty())
        return;
    api().easy_setopt(transfer.easy, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    api().easy_setopt(transfer.easy, CURLOPT_SSL_CTX_FUNCTION, addAuthorities);
    api().easy_setopt(transfer.easy, CURLOPT_SSL_CTX_DATA, &transfer.authorities);
}

}  // namespace

void HttpTransport::State::refuseLater(Id id, int code, const QString& description)
{
    // Reported later, like every other outcome: the caller is still inside start(). A transport
    // shut down before then takes the report with it.
    QMetaObject::invokeMethod(
        &reports,
        [this, id, code, description] {
            const std::unique_ptr<HttpTransportTransfer> failed = detach(id);
            if (!failed || !failed->done)
                return;
            Reply reply;
            reply.id = id;
            reply.url = failed->request.url;
            reply.error = urlerror::make(code, description);
            failed->done(std::move(reply));
        },
        Qt::QueuedConnection);
}

void HttpTransport::State::begin(HttpTransportTransfer& transfer)
{
    CURL* easy = makeHandle(transfer);
    transfer.easy = easy;
    transfer.headerList = exactHeaders(transfer.request);
    api().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer.headerList);
    if (transfer.request.url.scheme() == u"https")
        trustExtraAuthorities(transfer, authorities);
    transfer.lastActivityMs = nowMs();
    api().multi_add_handle(multi, easy);
    armIdle();
}

// Begins the requests that waited for libcurl, in the order they were started, or fails them
// when it cannot be loaded.
void HttpTransport::State::libraryLoaded()
{
    const bool ready = setUp();
    for (const Id id : std::exchange(waiting, {})) {
        const auto found = transfers.find(id);
        if (found == transfers.end())
            continue;  // aborted meanwhile
        if (ready)
            begin(*found->second);
        else
            refuseLater(id, urlerror::Unknown, QStringLiteral("The HTTP library could not be loaded."));
    }
}

HttpTransport::Id HttpTransport::start(Request request, Progress progress, Done done)
{
    requireMainThread("HttpTransport::start");
    const Id id = d_->nextId++;
    auto transfer = std::make_unique<HttpTransportTransfer>();
    transfer->id = id;
    transfer->progress = std::move(progress);
    transfer->done = std::move(done);
    transfer->request = std::move(request);
    transfer->request.idleTimeoutMilliseconds = std::max(1, transfer->request.idleTimeoutMilliseconds);
    transfer->request.totalTimeoutMilliseconds = std::max(1, transfer->request.totalTimeoutMilliseconds);
    HttpTransportTransfer& started = *transfer;
    d_->transfers.emplace(id, std::move(transfer));
    if (!isAcceptable(started.request)) {
        d_->refuseLater(id, urlerror::BadURL, QStringLiteral("unsupported URL"));
        return id;
    }
    // A request never overtakes one that waits for the library.
    if (d_->waiting.empty() && d_->setUp()) {
        d_->begin(started);
        return id;
    }
    if (curl::isLoaded() && d_->waiting.empty()) {
        d_->refuseLater(id, urlerror::Unknown, QStringLiteral("The HTTP library could not be loaded."));
        return id;
    }
    // libcurl is still to be loaded (the app loads it once its first frame is drawn): the request
    // waits for it, its time-outs not yet running.
    if (d_->waiting.empty()) {
        curl::whenLoaded([] {
            if (instance)
                instance->d_->libraryLoaded();
        });
    }
    d_->waiting.push_back(id);
    return id;
}

void HttpTransport::abort(Id id)
{
    requireMainThread("HttpTransport::abort");
    d_->detach(id);
}

}  // namespace kit

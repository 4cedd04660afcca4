// Throughput of the sample server's two busiest endpoints, "newhouse/list" and "newhouse/show",
// under wrk (2 threads, 64 connections, form POSTs over loopback), beside nginx serving the same
// reply bodies as static files from a configuration of our own (one worker, its own prefix in
// a temporary folder, a free port). Prints requests per second of both and the ratio.
//
// QUVAN_BENCH_SECONDS sets each run's length (default 10).
#include "kit/testing/BuildPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

// Compares the request rate of the sample server with that of nginx sending the same bytes from
// disk. main starts the server on a free port, waits until it answers, fetches one reply per
// endpoint and writes it below nginx's document root at the same path; then it starts nginx and
// runs wrk against the two in turn with one shared script. The order matters, because the static
// copies need a running server and nginx needs its folders and configuration first. Setup errors
// go through fail(), which stops the processes listed in started, so a new child process has to be
// added there once it runs.
struct Endpoint {
    const char* path;
    const char* form;
};

// Each path serves as the URL path on both servers and as the file name below nginx's html folder.
// The form text must already be URL-encoded and hold no double quote or backslash, because main
// pastes it into a quoted Lua string.
const Endpoint kEndpoints[] = {
    {"app/v1/newhouse/list", "currentPage=1&htype=1&i=123456&pageSize=10"},
    {"app/v1/newhouse/show", "hid=1001&htype=1&i=123456"},
};

// The processes this run started, stopped again on every way out.
QList<QProcess*> started;

// std::exit does not destroy main's local variables, so the QProcess destructors never run and the
// children have to be stopped here. Each gets five seconds to end by itself before it is killed.
// The pointers are still good because main's frame is alive while this runs.
[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "server_throughput: %s\n", qPrintable(why));
    for (QProcess* process : started) {
        process->terminate();
        if (!process->waitForFinished(5000))
            process->kill();
    }
    std::exit(1);
}

// Listening on port 0 makes the system pick an unused port. The probe closes as it goes out of
// scope, which lets the real server bind the number.
quint16 freePort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        fail(QStringLiteral("no free port"));
    return probe.serverPort();
}

// Creates the parent folders first, since the endpoint paths are several levels deep. An existing
// file is truncated, which lets main reuse post.lua for each endpoint. Returns false when the file
// cannot be opened or takes fewer bytes than given.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// One POST, waited for; the body, or nothing when it did not answer 200.
std::optional<QByteArray> post(QNetworkAccessManager& network, const QString& url, const QByteArray& form)
{
    QNetworkRequest request{QUrl(url)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    QNetworkReply* reply = network.post(request, form);
    QElapsedTimer waited;
    waited.start();
    // A reply makes progress only while the event loop turns, so the loop is run here until the
    // reply is finished or 10 seconds have passed.
    while (!reply->isFinished() && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    std::optional<QByteArray> body;
    // An empty body with status 200 still gives a value, so callers can tell it from a request
    // that timed out or was refused.
    if (reply->isFinished() && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200)
        body = reply->readAll();
    reply->deleteLater();
    return body;
}

// Polls with a small request until the server answers 200. post() turns the event loop as it
// waits, which also lets QProcess notice that the server has ended.
bool waitForServer(QNetworkAccessManager& network, const QString& root, QProcess& process)
{
    QElapsedTimer waited;
    waited.start();
    // The first start seeds the data folder and draws the pictures: give it time.
    while (waited.elapsed() < 180000) {
        // Gives up at once when the process has exited, instead of polling a dead port for the
        // full three minutes.
        if (process.state() != QProcess::Running)
            return false;
        if (post(network, root + QStringLiteral("app/v1/app/version"), "i=1"))
            return true;
        // A refused connection finishes almost immediately, so without the pause this loop would
        // spin.
        QThread::msleep(200);
    }
    return false;
}

struct WrkResult {
    double requestsPerSecond = 0;
    qint64 errors = 0;  // socket errors and non-2xx answers
};

// Runs wrk to its end and reads the figures out of its text report. A report without a rate ends
// the whole benchmark, while errors are returned with the rate so that main can print them beside
// the result.
WrkResult runWrk(const QString& script, const QString& url, int seconds)
{
    QProcess wrk;
    wrk.start(QStringLiteral("wrk"),
              {QStringLiteral("-t2"), QStringLiteral("-c64"), QStringLiteral("-d%1s").arg(seconds),
               QStringLiteral("-s"), script, url});
    // Allows 30 seconds beyond the run itself for starting and reporting: a 10 second run may take
    // up to 40,000 ms.
    if (!wrk.waitForFinished((seconds + 30) * 1000) || wrk.exitCode() != 0)
        fail(QStringLiteral("wrk failed: %1").arg(QString::fromUtf8(wrk.readAllStandardError())));
    const QString out = QString::fromUtf8(wrk.readAllStandardOutput());
    WrkResult result;
    const QRegularExpressionMatch rate = QRegularExpression(QStringLiteral("Requests/sec:\\s+([0-9.]+)")).match(out);
    if (!rate.hasMatch())
        fail(QStringLiteral("wrk said: %1").arg(out));
    result.requestsPerSecond = rate.captured(1).toDouble();
    // wrk prints this line and the socket line below only when there is something to report, so a
    // missing line counts as zero errors.
    const QRegularExpressionMatch non2xx =
        QRegularExpression(QStringLiteral("Non-2xx or 3xx responses: (\\d+)")).match(out);
    if (non2xx.hasMatch())
        result.errors += non2xx.captured(1).toLongLong();
    const QRegularExpressionMatch socket =
        QRegularExpression(QStringLiteral("Socket errors: connect (\\d+), read (\\d+), write (\\d+), timeout (\\d+)"))
            .match(out);
    if (socket.hasMatch()) {
        // Adds the four captured counts: connect 0, read 3, write 0, timeout 2 gives 5.
        for (int i = 1; i <= 4; ++i)
            result.errors += socket.captured(i).toLongLong();
    }
    return result;
}

// Builds a configuration whose paths all lie below prefix, so nginx does not need the system's own
// log, pid and temporary folders.
QByteArray nginxConfig(const QString& prefix, quint16 port)
{
    QByteArray config;
    // Run as root, nginx hands its worker to "nobody", who cannot read our temporary folder.
    if (geteuid() == 0)
        config += "user root;\n";
    // With the daemon mode off nginx stays the direct child of its QProcess, so state() and
    // terminate() act on the real master. The 1024 worker connections leave ample room for wrk's
    // 64, and the high keepalive limit stops nginx from closing those connections again and again
    // during a run.
    config += "worker_processes 1;\ndaemon off;\nmaster_process on;\npid " + prefix.toUtf8() +
        "/nginx.pid;\nerror_log " + prefix.toUtf8() +
        "/error.log warn;\nevents { worker_connections 1024; }\nhttp {\n"
        "  access_log off;\n"
        "  client_body_temp_path " +
        prefix.toUtf8() +
        "/body;\n"
        "  proxy_temp_path " +
        prefix.toUtf8() +
        "/proxy;\n"
        "  fastcgi_temp_path " +
        prefix.toUtf8() +
        "/fastcgi;\n"
        "  uwsgi_temp_path " +
        prefix.toUtf8() +
        "/uwsgi;\n"
        "  scgi_temp_path " +
        prefix.toUtf8() +
        "/scgi;\n"
        "  keepalive_requests 1000000;\n"
        "  server {\n"
        "    listen 127.0.0.1:" +
        QByteArray::number(port) +
        ";\n"
        "    root " +
        prefix.toUtf8() +
        "/html;\n"
        "    default_type \"application/json; charset=utf-8\";\n"
        // Static files refuse POST; the same body goes out with 200 instead.
        "    error_page 405 =200 $uri;\n"
        "  }\n}\n";
    return config;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds =
        qEnvironmentVariableIsSet("QUVAN_BENCH_SECONDS") ? qEnvironmentVariableIntValue("QUVAN_BENCH_SECONDS") : 10;
    for (const char* tool : {"wrk", "nginx"}) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty() &&
            QStandardPaths::findExecutable(QString::fromLatin1(tool), {QStringLiteral("/usr/sbin")}).isEmpty())
            fail(QStringLiteral("%1 is not installed").arg(QString::fromLatin1(tool)));
    }
    QTemporaryDir work;
    if (!work.isValid())
        fail(QStringLiteral("no temporary folder"));

    // The sample server, on a data folder of its own.
    const quint16 serverPort = freePort();
    QProcess server;
    // Errors reach the terminal while ordinary output goes to a file, which keeps it out of the
    // printed table.
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.setStandardOutputFile(work.filePath(QStringLiteral("server.log")));
    // Starts from the system environment because setProcessEnvironment replaces the child's
    // environment as a whole. The offscreen platform lets the server run without a display.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    server.setProcessEnvironment(environment);
    server.start(QString::fromUtf8(kit::testing::serverBinary()),
                 {QStringLiteral("--port"), QString::number(serverPort), QStringLiteral("--data"),
                  work.filePath(QStringLiteral("data"))});
    if (!server.waitForStarted(10000))
        fail(QStringLiteral("cannot run %1").arg(QString::fromUtf8(kit::testing::serverBinary())));
    // Listed only after it has started, so fail() has no process to wait for when the launch
    // itself failed.
    started << &server;
    QNetworkAccessManager network;
    const QString serverRoot = QStringLiteral("http://127.0.0.1:%1/").arg(serverPort);
    if (!waitForServer(network, serverRoot, server))
        fail(QStringLiteral("the sample server did not start"));

    // nginx with the server's own reply bodies as files.
    const QString prefix = work.filePath(QStringLiteral("nginx"));
    for (const Endpoint& endpoint : kEndpoints) {
        const std::optional<QByteArray> body =
            post(network, serverRoot + QString::fromLatin1(endpoint.path), endpoint.form);
        // post() checks only the HTTP status, so the body is tested too; otherwise an error reply
        // sent with 200 could become the static copy that nginx is measured with.
        if (!body || !body->contains("\"result\":true"))
            fail(QStringLiteral("%1 did not answer").arg(QString::fromLatin1(endpoint.path)));
        if (!writeFile(prefix + QStringLiteral("/html/") + QString::fromLatin1(endpoint.path), *body))
            fail(QStringLiteral("cannot write the static copy"));
        std::printf("%-24s reply %lld bytes\n", endpoint.path, static_cast<long long>(body->size()));
    }
    // These names must match the five temp paths written by nginxConfig().
    for (const char* folder : {"body", "proxy", "fastcgi", "uwsgi", "scgi"})
        QDir().mkpath(prefix + u'/' + QString::fromLatin1(folder));
    const quint16 nginxPort = freePort();
    const QString config = prefix + QStringLiteral("/nginx.conf");
    if (!writeFile(config, nginxConfig(prefix, nginxPort)))
        fail(QStringLiteral("cannot write the nginx configuration"));
    QProcess nginx;
    nginx.setProcessChannelMode(QProcess::ForwardedChannels);
    nginx.start(QStringLiteral("nginx"), {QStringLiteral("-p"), prefix, QStringLiteral("-c"), config});
    if (!nginx.waitForStarted(10000))
        fail(QStringLiteral("cannot run nginx"));
    started << &nginx;
    const QString nginxRoot = QStringLiteral("http://127.0.0.1:%1/").arg(nginxPort);
    QElapsedTimer waited;
    waited.start();
    // The probe is a real POST for a static copy, so it succeeds only when the 405-to-200 rule
    // works and the file can be read. The wait ends early if nginx exits, and after 10 seconds in
    // any case.
    while (!post(network, nginxRoot + QString::fromLatin1(kEndpoints[0].path), kEndpoints[0].form)) {
        if (nginx.state() != QProcess::Running || waited.elapsed() > 10000)
            fail(QStringLiteral("nginx did not start"));
        QThread::msleep(100);
    }

    std::printf("wrk -t2 -c64 -d%ds, form POSTs over loopback; nginx: 1 worker, static files\n", seconds);
    std::printf("%-24s %14s %14s %8s\n", "endpoint", "quvan-server/s", "nginx/s", "ratio");
    for (const Endpoint& endpoint : kEndpoints) {
        const QString script = work.filePath(QStringLiteral("post.lua"));
        // wrk sends GET by default, so the script sets the method, body and content type. It is
        // rewritten for each endpoint because the form differs, and both servers are then driven
        // by the same file.
        const QByteArray lua = "wrk.method = \"POST\"\nwrk.body = \"" + QByteArray(endpoint.form) +
            "\"\nwrk.headers[\"Content-Type\"] = \"application/x-www-form-urlencoded\"\n";
        if (!writeFile(script, lua))
            fail(QStringLiteral("cannot write the wrk script"));
        // The runs follow one another, so the two servers do not compete for the processor under
        // load.
        const WrkResult ours = runWrk(script, serverRoot + QString::fromLatin1(endpoint.path), seconds);
        const WrkResult peer = runWrk(script, nginxRoot + QString::fromLatin1(endpoint.path), seconds);
        // The ratio is the server's share of nginx's rate: 5,000 against 50,000 prints 0.100x. A
        // peer rate of zero prints 0.000x instead of dividing by it.
        std::printf("%-24s %14.0f %14.0f %7.3fx\n", endpoint.path, ours.requestsPerSecond, peer.requestsPerSecond,
                    peer.requestsPerSecond > 0 ? ours.requestsPerSecond / peer.requestsPerSecond : 0.0);
        if (ours.errors || peer.errors)
            std::printf("%-24s errors: quvan-server %lld, nginx %lld\n", "", static_cast<long long>(ours.errors),
                        static_cast<long long>(peer.errors));
    }

    // Both are told to stop before either is waited for, so they shut down side by side.
    nginx.terminate();
    server.terminate();
    nginx.waitForFinished(5000);
    server.waitForFinished(5000);
    return 0;
}

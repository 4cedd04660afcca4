/*
 * Runs the sample server as a child process for a test binary and talks to it over HTTP on the
 * local machine. One instance lives in a function-local static, made on first use; its constructor
 * starts the process and reads the port from its standard output, so a constructed object can be
 * spoken to at once. Faults, canned replies, clock moves and the request log all go through one
 * blocking helper that posts a form or gets a path, runs a nested event loop until the reply is
 * in, and parses it as JSON. Chat arguments have to be set before the first use, because the
 * constructor copies them into the command line.
 */
#include "ServerFixture.h"

#include "BuildPaths.h"
#include "Pump.h"
#include "kit/net/FormEncoding.h"
#include "kit/net/HttpTransport.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <sys/prctl.h>

namespace kit::testing {

namespace {

// Owns the shared server. It is empty before the first shared() and again after shutdownShared(),
// so a later shared() would start a new process with a new data folder.
std::unique_ptr<SampleServer>& slot()
{
    static std::unique_ptr<SampleServer> s;
    return s;
}

// The chat the shared server is to be given: host:port and the CA file, or nothing.
QStringList& chatArguments()
{
    static QStringList arguments;
    return arguments;
}

// The switch has no default, so a compiler can warn when Fault gains a value without a name here.
// The names travel as the "kind" field of injectFault().
QString faultName(SampleServer::Fault f)
{
    switch (f) {
    case SampleServer::Fault::Delay: return QStringLiteral("delay");
    case SampleServer::Fault::Status500: return QStringLiteral("status500");
    case SampleServer::Fault::EchoMismatch: return QStringLiteral("echo");
    case SampleServer::Fault::NotJson: return QStringLiteral("notjson");
    case SampleServer::Fault::JsonList: return QStringLiteral("jsonlist");
    case SampleServer::Fault::EmptyBody: return QStringLiteral("empty");
    case SampleServer::Fault::ResultFalse: return QStringLiteral("resultfalse");
    case SampleServer::Fault::CloseMidReply: return QStringLiteral("close");
    }
    return QString();
}

}  // namespace

SampleServer& SampleServer::shared()
{
    auto& s = slot();
    // The constructor is private, which rules out std::make_unique here.
    if (!s)
        s.reset(new SampleServer());
    return *s;
}

// Replaces the whole list, so the last call before the start counts. Repeating the same values
// after the start stays silent, as the lists are equal; other values print the message, and the
// running server keeps the arguments it was started with.
void SampleServer::useChat(const QString& hostAndPort, const QString& caFile)
{
    const QStringList arguments = {QStringLiteral("--chat"), hostAndPort, QStringLiteral("--chat-ca"), caFile};
    if (slot() && chatArguments() != arguments)
        std::fprintf(stderr, "SampleServer: the chat is given before the shared server starts\n");
    chatArguments() = arguments;
}

void SampleServer::shutdownShared()
{
    slot().reset();
}

// Returns only once the port is known and otherwise aborts the test binary, so the other methods
// need no check for a server that failed to start.
SampleServer::SampleServer() : process_(std::make_unique<QProcess>()), data_(std::make_unique<QTemporaryDir>())
{
    dataDir_ = data_->path();
    process_->setProgram(QString::fromUtf8(serverBinary()));
    QStringList arguments = {QStringLiteral("--port"),       QStringLiteral("0"),
                             QStringLiteral("--data"),       dataDir_,
                             QStringLiteral("--tiles"),      QString::fromUtf8(mapTilesFolder()),
                             QStringLiteral("--test-hooks"), QStringLiteral("--test-password-hashing")};
    // Seeding costs seconds under the sanitizers: a ctest run seeds once, ahead, and every server
    // opens a copy of that moved to the present. A template older than the server binary may hold
    // data of an older seed, and one of an earlier day dates written in words (a trip's title) that
    // moving cannot reach: a server seeds anew unless the template is newer than the binary and
    // of today.
    const QFileInfo seeded(QDir(QString::fromUtf8(seedTemplateFolder())).filePath(QStringLiteral("quvan.db")));
    // Equal times count as new enough. A template saved today at 09:00 serves a binary built at
    // 08:00 but not one built at 10:00, and one saved at 23:50 is no longer used at 00:10.
    if (seeded.exists() && seeded.lastModified() >= QFileInfo(QString::fromUtf8(serverBinary())).lastModified() &&
        seeded.lastModified().date() == QDate::currentDate())
        arguments << QStringLiteral("--from-template") << QString::fromUtf8(seedTemplateFolder());
    arguments << chatArguments();
    process_->setArguments(arguments);
    process_->setProcessChannelMode(QProcess::SeparateChannels);
    // The server goes when the test binary goes, even when the binary crashes.
    process_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // waitForReadyRead() below watches the current read channel, so log lines on stderr do not end
    // its wait.
    process_->setReadChannel(QProcess::StandardOutput);
    // The server's own log goes to the test's stderr, where a failing test shows it.
    QObject::connect(process_.get(), &QProcess::readyReadStandardError, [p = process_.get()] {
        const QByteArray err = p->readAllStandardError();
        std::fwrite(err.constData(), 1, static_cast<size_t>(err.size()), stderr);
    });
    process_->start();
    if (!process_->waitForStarted(kHangGuardMs)) {
        std::fprintf(stderr, "SampleServer: cannot start %s\n", serverBinary());
        std::abort();
    }
    static const QRegularExpression listening(QStringLiteral("listening on http://127\\.0\\.0\\.1:(\\d+)/"));
    QByteArray out;
    QElapsedTimer timer;
    timer.start();
    // Seeding takes seconds under the sanitizers and much longer on a machine busy with other
    // tests: the limit only stops a server that will never start.
    while (timer.elapsed() < kHangGuardMs) {
        // The output is gathered over all reads, since the line may come in pieces. The short wait
        // lets the loop look at the time limit and the process state even when the server prints
        // nothing.
        process_->waitForReadyRead(200);
        out += process_->readAllStandardOutput();
        const auto m = listening.match(QString::fromUtf8(out));
        if (m.hasMatch()) {
            port_ = static_cast<quint16>(m.captured(1).toUInt());
            break;
        }
        // Checked after the read, so what a server printed before it ended still reaches the
        // message below.
        if (process_->state() != QProcess::Running)
            break;
    }
    if (port_ == 0) {
        std::fprintf(stderr, "SampleServer: did not start: %s\n", out.constData());
        std::abort();
    }
}

// This body runs before the members are destroyed, so the process is stopped before the temporary
// folder is removed. It gets five seconds to end by itself before it is killed.
SampleServer::~SampleServer()
{
    if (process_ && process_->state() == QProcess::Running) {
        process_->terminate();
        if (!process_->waitForFinished(5000)) {
            process_->kill();
            process_->waitForFinished(2000);
        }
    }
}

QString localRoot(quint16 port)
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(port);
}

quint16 closedPort()
{
    // Without a port number listen() lets the system choose a free one. The probe closes as it
    // goes out of scope, after its port was read; 0 means that it could not listen.
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost))
        return 0;
    return probe.serverPort();
}

QString SampleServer::root() const
{
    return localRoot(port_);
}

Value SampleServer::control(const QString& method, const QString& path, const Value& params) const
{
    HttpTransport::Request request;
    request.url = QUrl(root() + path);
    request.idleTimeoutMilliseconds = kHangGuardMs;
    request.totalTimeoutMilliseconds = kHangGuardMs;
    request.keepsFailureBody = true;
    if (method != u"GET") {
        request.method = "POST";
        request.headers = {{"Content-Type", "application/x-www-form-urlencoded; charset=utf-8"}};
        request.body = params.isAbsent() ? QByteArray() : formEncode(params);
    }
    // The nested loop delivers the thread's other events too, so timers and callbacks of the code
    // under test may run before this returns.
    QEventLoop loop;
    QByteArray body;
    bool done = false;
    HttpTransport::shared().start(std::move(request), nullptr, [&](HttpTransport::Reply reply) {
        body = std::move(reply.body);
        done = true;
        loop.quit();
    });
    // A callback run within start() would have called quit() before the loop ran, where it has no
    // effect; exec() would then never return.
    if (!done)
        loop.exec();
    return Value::fromJson(body, Value::JsonFragments::Allow);
}

void SampleServer::injectFault(const QString& path, Fault fault, int times, double seconds, const QString& message)
{
    control(QStringLiteral("POST"), QStringLiteral("__test__/fault"),
            Value::dictionary({{QStringLiteral("path"), path},
                               {QStringLiteral("kind"), faultName(fault)},
                               {QStringLiteral("times"), times},
                               {QStringLiteral("seconds"), seconds},
                               {QStringLiteral("message"), message}}));
}

void SampleServer::injectReply(const QString& path, const Value& reply, int times, qsizetype paddingBytes)
{
    control(QStringLiteral("POST"), QStringLiteral("__test__/fault"),
            Value::dictionary({{QStringLiteral("path"), path},
                               {QStringLiteral("kind"), QStringLiteral("reply")},
                               {QStringLiteral("times"), times},
                               {QStringLiteral("reply"), QString::fromUtf8(reply.toJson())},
                               {QStringLiteral("padding"), static_cast<qint64>(paddingBytes)}}));
}

double SampleServer::advanceClock(double seconds)
{
    const Value answer = control(QStringLiteral("POST"), QStringLiteral("__test__/clock"),
                                 Value::dictionary({{QStringLiteral("advance"), seconds}}));
    return answer[QStringLiteral("data")][QStringLiteral("now")].doubleValue();
}

void SampleServer::reset()
{
    control(QStringLiteral("POST"), QStringLiteral("__test__/reset"), Value::dictionary());
}

Value SampleServer::requests() const
{
    return control(QStringLiteral("GET"), QStringLiteral("__test__/requests"), Value());
}

Value SampleServer::lastRequest(const QString& path) const
{
    const Value all = requests();
    // The log is oldest first, so the first hit from the back is the newest. The index is signed:
    // an empty log starts it at -1 and the loop is skipped.
    for (qsizetype i = all.count() - 1; i >= 0; --i) {
        if (all.at(i)[QStringLiteral("path")].toString().endsWith(path))
            return all.at(i);
    }
    return Value();
}

Value SampleServer::call(const QString& path, const Value& params) const
{
    return control(QStringLiteral("POST"), path, params.isAbsent() ? Value::dictionary() : params);
}

}  // namespace kit::testing

/*
 * Runs a prosody server through two external scripts and hands tests the configs, accounts and
 * peers they need to talk to it. shared() adopts the server named by the environment or starts one
 * for the whole process, while own() ties a server's life to the returned object. Both set state_
 * and port_ first, because the scripts, config() and the certificate paths are built from them.
 * The client helpers pump the event loop until the client is online or has failed, so callers
 * check the outcome afterwards.
 */
#include "ProsodyTestServer.h"

#include "kit/testing/BuildPaths.h"
#include "kit/testing/Pump.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace xmpptest {

namespace {

QString script(const QString& name)
{
    return QString::fromUtf8(kit::testing::sourceDirectory()) + QStringLiteral("/scripts/prosody/") + name;
}

bool runScript(const QString& name, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(script(name), args);
    // False both when the script cannot be started and when it outlives the guard time; in the
    // second case p's destructor kills it.
    if (!p.waitForFinished(kit::testing::kHangGuardMs))
        return false;
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

ProsodyTestServer& ProsodyTestServer::shared()
{
    // The lambda runs on the first call, and later calls in the same process get the same object.
    static ProsodyTestServer* server = [] {
        auto* s = new ProsodyTestServer();
        if (!qEnvironmentVariableIsEmpty("QUVAN_PROSODY_STATE")) {
            s->state_ = qEnvironmentVariable("QUVAN_PROSODY_STATE");
            s->port_ = static_cast<quint16>(qEnvironmentVariableIntValue("QUVAN_PROSODY_PORT"));
            if (!qEnvironmentVariableIsEmpty("QUVAN_CHAT_HOST"))
                s->host_ = qEnvironmentVariable("QUVAN_CHAT_HOST");
            // Taken as running without a probe. owned_ stays false, so this object would not stop
            // a server that ctest started.
            s->running_ = true;
        } else {
            // Binaries running side by side get ports from 30000 to 49999 by process id: 123456 %
            // 20000 is 3456, which gives port 33456.
            const quint16 port = static_cast<quint16>(30000 + QCoreApplication::applicationPid() % 20000);
            s->ownState_ = std::make_unique<QTemporaryDir>();
            s->state_ = s->ownState_->path();
            s->port_ = port;
            s->owned_ = true;
            s->start();
        }
        return s;
    }();
    return *server;
}

std::unique_ptr<ProsodyTestServer> ProsodyTestServer::own(quint16 port)
{
    // The constructor is private, so make_unique cannot reach it.
    std::unique_ptr<ProsodyTestServer> s(new ProsodyTestServer());
    s->ownState_ = std::make_unique<QTemporaryDir>();
    s->state_ = s->ownState_->path();
    s->port_ = port;
    s->owned_ = true;
    // The result is not passed on; callers ask isRunning().
    s->start();
    return s;
}

ProsodyTestServer::~ProsodyTestServer()
{
    // Runs before the members are destroyed, so the stop script still finds the directory that
    // ownState_ removes afterwards.
    if (owned_)
        stop();
}

bool ProsodyTestServer::start()
{
    // May be called again after stop(): the state directory and port are unchanged, so clients
    // find the server where it was.
    running_ = runScript(QStringLiteral("start"), {state_, QString::number(port_), host_});
    return running_;
}

bool ProsodyTestServer::stop()
{
    // Cleared first, so isRunning() is false even if the script fails.
    running_ = false;
    return runScript(QStringLiteral("stop"), {state_});
}

kit::xmpp::ClientConfig ProsodyTestServer::config(const QString& user, const QString& password,
                                                  const QString& resource) const
{
    kit::xmpp::ClientConfig c;
    c.jid = kit::xmpp::Jid(user, host_, resource);
    c.password = password;
    c.host = QStringLiteral("127.0.0.1");
    c.port = port_;
    c.caFile = caFile();
    return c;
}

QString ProsodyTestServer::uniqueUser(const QString& prefix)
{
    // The clock part repeats after about 28 hours, hence the random part: "bob" at 12345678 with
    // 42 gives "bob12345678x42".
    return QStringLiteral("%1%2x%3")
        .arg(prefix)
        .arg(QDateTime::currentMSecsSinceEpoch() % 100000000)
        .arg(QRandomGenerator::global()->bounded(100000));
}

bool ProsodyTestServer::registerAccount(const QString& user, const QString& password)
{
    kit::xmpp::ClientConfig c = config(user, password, QStringLiteral("reg"));
    c.registerAccount = true;
    kit::xmpp::Client client;
    client.setConfig(c);
    bool online = false;
    bool failed = false;
    QObject::connect(&client, &kit::xmpp::Client::sessionStarted, [&] { online = true; });
    // A refused login can leave the connection open, so waiting for disconnected alone could hang
    // until the guard time.
    QObject::connect(&client, &kit::xmpp::Client::notAuthenticated, [&] { failed = true; });
    QObject::connect(&client, &kit::xmpp::Client::disconnected, [&] { failed = true; });
    if (!client.connectToServer())
        return false;
    kit::testing::pumpUntil([&] { return online || failed; });
    client.disconnectFromServer();
    return online;
}

std::unique_ptr<kit::xmpp::Client> onlineClient(const kit::xmpp::ClientConfig& config)
{
    auto client = std::make_unique<kit::xmpp::Client>();
    kit::xmpp::ClientConfig c = config;
    // Set for new and existing accounts alike; tests also pass users that are already registered.
    c.registerAccount = true;
    client->setConfig(c);
    client->connectToServer();
    kit::testing::pumpUntil([&] { return client->isOnline() || client->isDisconnected(); });
    return client;
}

bool roundTrip(kit::xmpp::Client& client)
{
    kit::xmpp::Element iq(QStringLiteral("iq"), kit::xmpp::ns::client);
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("get"));
    iq.setAttribute(QStringLiteral("to"), client.boundJid().domain());
    iq.addChild(kit::xmpp::Element(QStringLiteral("query"), QStringLiteral("http://jabber.org/protocol/disco#info")));
    // Shared with the callback, because an answer may come after the wait has given up and this
    // function has returned.
    auto answered = std::make_shared<bool>(false);
    if (!client.sendIq(iq, [answered](const kit::xmpp::Element&) { *answered = true; }))
        return false;
    return kit::testing::pumpUntil([answered] { return *answered; });
}

}  // namespace xmpptest

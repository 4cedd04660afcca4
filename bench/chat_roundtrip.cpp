// chat_roundtrip: 2,000 chat messages between two accounts through a prosody of our own, sent
// by our XMPP client and, in the same run, by a reference client on libstrophe doing the same:
// one at a time with an echo (the median round trip) and all at once (throughput, until the
// receiver has them all), in alternating rounds. Prints the medians and the ratios.
#include "ProsodyTestServer.h"

#include "kit/testing/Pump.h"
#include "kit/xmpp/Client.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <strophe.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using kit::xmpp::Element;

namespace {

constexpr int kMessages = 2000;

// The result of one round. Both figures are filled in only after both phases have succeeded, so a
// round that stops early reports zeros with complete still false.
struct Figures {
    double throughput = 0;  // messages per second
    double medianRtt = 0;  // milliseconds
    bool complete = false;
};

// Sorts its own copy, so the caller's order survives. With an even count it takes the upper of the
// two middle values: 1, 2, 3, 4 gives 3. An empty list gives 0.
double median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Runs Qt's event loop until done() holds. The condition is tested before the clock, so a result
// that arrives in the last pass still counts even if the time has just run out.
bool spin(const std::function<bool()>& done, int timeoutMs)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
    return true;
}

Element chat(const QString& to, const QString& body)
{
    Element m(QStringLiteral("message"), kit::xmpp::ns::client);
    m.setAttribute(QStringLiteral("type"), QStringLiteral("chat")).setAttribute(QStringLiteral("to"), to);
    m.addTextChild(QStringLiteral("body"), body);
    return m;
}

// One round with our client: first the round trips, then the burst. strophe() below follows the
// same phases, counts and timeouts, so a change to one belongs in the other too.
Figures ours(xmpptest::ProsodyTestServer& server, const QString& a, const QString& b)
{
    Figures f;
    auto sender = xmpptest::onlineClient(server.config(a, QStringLiteral("bench")));
    auto receiver = xmpptest::onlineClient(server.config(b, QStringLiteral("bench")));
    if (!sender->isOnline() || !receiver->isOnline())
        return f;
    const Element available(QStringLiteral("presence"), kit::xmpp::ns::client);
    sender->send(available);
    receiver->send(available);
    // The full address includes the resource, which is settled only when the session is bound, so
    // it is read after the online check.
    const QString aJid = sender->boundJid().full();
    const QString bJid = receiver->boundJid().full();
    // One receiver handler serves both phases: it answers while this is true and only counts once
    // it is false.
    bool echo = true;
    int received = 0;
    QString lastEcho;
    QObject::connect(receiver.get(), &kit::xmpp::Client::messageReceived, [&](const Element& m) {
        ++received;
        if (echo)
            receiver->send(chat(aJid, m.childText(QStringLiteral("body"))));
    });
    QObject::connect(sender.get(), &kit::xmpp::Client::messageReceived,
                     [&](const Element& m) { lastEcho = m.childText(QStringLiteral("body")); });

    std::vector<double> rtts;
    QElapsedTimer t;
    // The next message waits for the echo of the last, so the samples hold no queueing behind our
    // own messages. The number in the body tells echoes apart: while waiting for "7", lastEcho
    // still holds "6".
    for (int i = 0; i < kMessages; ++i) {
        const QString body = QString::number(i);
        t.start();
        sender->send(chat(bJid, body));
        if (!spin([&] { return lastEcho == body; }, 10000))
            return f;
        rtts.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
    }
    echo = false;
    // The first phase has already counted 2,000 messages here. Without the reset the wait below
    // would be satisfied before the burst had arrived.
    received = 0;
    t.start();
    for (int i = 0; i < kMessages; ++i)
        sender->send(chat(bJid, QStringLiteral("burst %1").arg(i)));
    if (!spin([&] { return received == kMessages; }, 60000))
        return f;
    // The clock covers sending as well as delivery: 2,000 messages in 0.5 s make 4,000 per second.
    f.throughput = kMessages / (static_cast<double>(t.nsecsElapsed()) / 1e9);
    f.medianRtt = median(rtts);
    f.complete = true;
    sender->disconnectFromServer();
    receiver->disconnectFromServer();
    return f;
}

// The reference: the same two roles on libstrophe, in one context run by hand.
struct StropheSide {
    // Created and released by strophe(). The callbacks receive a pointer to this struct, so it has
    // to outlive the connection.
    xmpp_conn_t* conn = nullptr;
    bool online = false;
    // Set on any connection event other than a successful connect, which includes a disconnect; it
    // ends the waiting loops early.
    bool failed = false;
    bool echo = true;
    int received = 0;
    std::string lastBody;
    // The address to echo to. While it is empty, nothing is echoed.
    std::string peer;
};

// Plays both roles: the receiver echoes the body, the sender merely records it. Returning 1 keeps
// the handler installed for the next message; 0 would remove it.
int onMessage(xmpp_conn_t* conn, xmpp_stanza_t* stanza, void* data)
{
    auto* side = static_cast<StropheSide*>(data);
    xmpp_ctx_t* ctx = xmpp_conn_get_context(conn);
    char* body = xmpp_message_get_body(stanza);
    if (!body)
        return 1;
    ++side->received;
    // A copy, because the body belongs to libstrophe's allocator and is freed below.
    side->lastBody = body;
    if (side->echo && !side->peer.empty()) {
        xmpp_stanza_t* reply = xmpp_message_new(ctx, "chat", side->peer.c_str(), nullptr);
        xmpp_message_set_body(reply, body);
        xmpp_send(conn, reply);
        // Sending does not take over our reference to the stanza, so it is released here, as after
        // the other sends.
        xmpp_stanza_release(reply);
    }
    xmpp_free(ctx, body);
    return 1;
}

void onConnection(xmpp_conn_t* conn, xmpp_conn_event_t status, int, xmpp_stream_error_t*, void* data)
{
    auto* side = static_cast<StropheSide*>(data);
    if (status == XMPP_CONN_CONNECT) {
        xmpp_ctx_t* ctx = xmpp_conn_get_context(conn);
        // Installed before the presence goes out and before online is set, so no measured message
        // can arrive without a handler.
        xmpp_handler_add(conn, onMessage, nullptr, "message", nullptr, data);
        xmpp_stanza_t* presence = xmpp_presence_new(ctx);
        xmpp_send(conn, presence);
        xmpp_stanza_release(presence);
        side->online = true;
    } else {
        side->failed = true;
    }
}

Figures strophe(xmpptest::ProsodyTestServer& server, const QString& a, const QString& b)
{
    Figures f;
    xmpp_initialize();
    xmpp_ctx_t* ctx = xmpp_ctx_new(nullptr, nullptr);
    StropheSide sender;
    StropheSide receiver;
    const std::string ca = server.caFile().toStdString();
    const std::string aJid = (a + QStringLiteral("@localhost/strophe")).toStdString();
    const std::string bJid = (b + QStringLiteral("@localhost/strophe")).toStdString();
    // Only starts the connection; the handshake and the login proceed inside run(). The host and
    // port are given outright, so the domain in the address is not looked up.
    auto open = [&](StropheSide& side, const std::string& jid) {
        side.conn = xmpp_conn_new(ctx);
        xmpp_conn_set_flags(side.conn, XMPP_CONN_FLAG_MANDATORY_TLS);
        xmpp_conn_set_jid(side.conn, jid.c_str());
        xmpp_conn_set_pass(side.conn, "bench");
        // Lets libstrophe verify the test server's certificate against the authority that the
        // server object names.
        xmpp_conn_set_cafile(side.conn, ca.c_str());
        xmpp_connect_client(side.conn, "127.0.0.1", server.port(), onConnection, &side);
    };
    open(sender, aJid);
    open(receiver, bJid);
    // The counterpart of spin() for libstrophe, which does its network work only inside
    // xmpp_run_once. It also stops when either side fails, and asks done() once more so that the
    // answer reflects the state and not the reason for stopping.
    auto run = [&](const std::function<bool()>& done, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < timeoutMs && !sender.failed && !receiver.failed)
            xmpp_run_once(ctx, 1);
        return done();
    };
    if (run([&] { return sender.online && receiver.online; }, 15000)) {
        // Only the receiver gets a peer, and the sender's echo is switched off: two echoing sides
        // would bounce one message back and forth without end.
        receiver.peer = aJid;
        sender.echo = false;
        std::vector<double> rtts;
        QElapsedTimer t;
        bool ok = true;
        for (int i = 0; i < kMessages && ok; ++i) {
            const std::string body = std::to_string(i);
            t.start();
            xmpp_stanza_t* m = xmpp_message_new(ctx, "chat", bJid.c_str(), nullptr);
            xmpp_message_set_body(m, body.c_str());
            xmpp_send(sender.conn, m);
            xmpp_stanza_release(m);
            // A timeout or a lost connection ends the loop. The sample is still added below, but
            // the samples are used only if every round trip succeeded.
            ok = run([&] { return sender.lastBody == body; }, 10000);
            rtts.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
        if (ok) {
            receiver.echo = false;
            receiver.received = 0;
            t.start();
            for (int i = 0; i < kMessages; ++i) {
                xmpp_stanza_t* m = xmpp_message_new(ctx, "chat", bJid.c_str(), nullptr);
                xmpp_message_set_body(m, ("burst " + std::to_string(i)).c_str());
                xmpp_send(sender.conn, m);
                xmpp_stanza_release(m);
            }
            if (run([&] { return receiver.received == kMessages; }, 60000)) {
                f.throughput = kMessages / (static_cast<double>(t.nsecsElapsed()) / 1e9);
                f.medianRtt = median(rtts);
                f.complete = true;
            }
        }
    }
    for (StropheSide* side : {&sender, &receiver}) {
        if (side->online)
            xmpp_disconnect(side->conn);
    }
    // The condition is never true, so this simply turns the loop for up to 200 ms to let the
    // stream endings go out.
    run([&] { return false; }, 200);
    // Connections go before the context they were made in, and the context before the library's
    // shutdown.
    xmpp_conn_release(sender.conn);
    xmpp_conn_release(receiver.conn);
    xmpp_ctx_free(ctx);
    xmpp_shutdown();
    return f;
}

}  // namespace

int main(int argc, char** argv)
{
    // Qt's own event dispatcher unless asked otherwise (QT_NO_GLIB=0 measures with GLib's main
    // loop, which costs our side some 15-30% of its throughput here): the figure is the XMPP
    // client's, not the main loop's.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB"))
        qputenv("QT_NO_GLIB", "1");
    // Qt picks its event dispatcher while this object is constructed, so the variable above has to
    // be set first.
    QCoreApplication app(argc, argv);
    // Without the variable the port falls between 27000 and 27999 by process id, so runs side by
    // side rarely meet: process 12345 uses 27345.
    const quint16 port = static_cast<quint16>(qEnvironmentVariableIsSet("QUVAN_BENCH_CHAT_PORT")
                                                  ? qEnvironmentVariableIntValue("QUVAN_BENCH_CHAT_PORT")
                                                  : 27000 + QCoreApplication::applicationPid() % 1000);
    std::unique_ptr<xmpptest::ProsodyTestServer> server = xmpptest::ProsodyTestServer::own(port);
    if (!server->isRunning()) {
        std::fprintf(stderr, "chat_roundtrip: prosody did not start on port %u\n", unsigned(port));
        return 1;
    }
    QStringList users;
    // The order matters: the rounds below take users 0 and 1 for our client and 2 and 3 for
    // libstrophe.
    for (const char* prefix : {"ours_a", "ours_b", "strophe_a", "strophe_b"}) {
        users << xmpptest::ProsodyTestServer::uniqueUser(QString::fromLatin1(prefix));
        if (!server->registerAccount(users.back(), QStringLiteral("bench"))) {
            std::fprintf(stderr, "chat_roundtrip: cannot make the account %s\n", qPrintable(users.back()));
            return 1;
        }
    }
    // prosody's pace drifts from one run to the next, so the two clients take turns, each going first in
    // every other round, and the medians of the rounds are compared.
    constexpr int kRounds = 5;
    std::vector<Figures> mine, reference;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0) {
            reference.push_back(strophe(*server, users[2], users[3]));
            mine.push_back(ours(*server, users[0], users[1]));
        } else {
            mine.push_back(ours(*server, users[0], users[1]));
            reference.push_back(strophe(*server, users[2], users[3]));
        }
    }
    const auto complete = [](const std::vector<Figures>& runs) {
        return std::all_of(runs.begin(), runs.end(), [](const Figures& f) { return f.complete; });
    };
    // Incomplete rounds take part as zeros: 0, 0, 3900, 4000, 4100 gives 3900. That is why the
    // printed lines carry an "(incomplete)" mark.
    const auto medianOf = [](const std::vector<Figures>& runs, double Figures::*field) {
        std::vector<double> values;
        values.reserve(runs.size());
        for (const Figures& f : runs)
            values.push_back(f.*field);
        return median(values);
    };
    // Compares the two runs of the same round, which met the server at nearly the same time. A
    // reference round without a figure is left out to avoid dividing by zero.
    std::vector<double> ratios;
    for (int round = 0; round < kRounds; ++round)
        if (reference[round].throughput > 0)
            ratios.push_back(mine[round].throughput / reference[round].throughput);
    const bool done = complete(mine) && complete(reference);
    std::printf(
        "chat_roundtrip: %d messages between two accounts through prosody (TLS, loopback), median of %d rounds\n",
        kMessages, kRounds);
    std::printf("  kit::xmpp   %s throughput %8.0f msg/s   median round trip %6.3f ms\n",
                complete(mine) ? "" : "(incomplete)", medianOf(mine, &Figures::throughput),
                medianOf(mine, &Figures::medianRtt));
    std::printf("  libstrophe  %s throughput %8.0f msg/s   median round trip %6.3f ms\n",
                complete(reference) ? "" : "(incomplete)", medianOf(reference, &Figures::throughput),
                medianOf(reference, &Figures::medianRtt));
    // With all rounds complete, ratios has an entry per round, so the minimum and maximum below
    // have something to point at. The main ratio divides the two medians, 4400 by 4000 giving
    // 1.10, and the rounds show only the spread.
    if (done) {
        std::printf(
            "  ratio (ours / libstrophe): throughput %.2f (rounds %.2f to %.2f), round trip %.2f (lower is better)\n",
            medianOf(mine, &Figures::throughput) / medianOf(reference, &Figures::throughput),
            *std::min_element(ratios.begin(), ratios.end()), *std::max_element(ratios.begin(), ratios.end()),
            medianOf(mine, &Figures::medianRtt) / medianOf(reference, &Figures::medianRtt));
    }
    // A single incomplete round on either side makes the program exit with 1, though the figures
    // are still printed.
    return done ? 0 : 1;
}

#pragma once

#include "kit/xmpp/Client.h"

#include <QString>

#include <memory>

class QTemporaryDir;

namespace xmpptest {

// A prosody on loopback for chat tests. ctest starts one for every test that needs it and
// passes QUVAN_PROSODY_PORT / QUVAN_PROSODY_STATE / QUVAN_CHAT_HOST; a binary run on its own
// starts a private one the first time it is asked. own() starts a private one in any case (for
// tests that stop and start it).
class ProsodyTestServer {
public:
    static ProsodyTestServer& shared();
    static std::unique_ptr<ProsodyTestServer> own(quint16 port);
    ~ProsodyTestServer();

    bool isRunning() const { return running_; }
    quint16 port() const { return port_; }
    QString host() const { return host_; }
    QString state() const { return state_; }
    QString caFile() const { return state_ + QStringLiteral("/certs/ca.crt"); }
    QString otherCaFile() const { return state_ + QStringLiteral("/certs/otherca.crt"); }

    bool stop();
    bool start();

    // A config for `user` with `password` against this server (TLS trusted through our CA).
    kit::xmpp::ClientConfig config(const QString& user, const QString& password,
                                   const QString& resource = QStringLiteral("test")) const;
    // A user name no earlier run of this server has used.
    static QString uniqueUser(const QString& prefix);
    // Makes the account (in-band registration) and waits; true when it exists afterwards.
    bool registerAccount(const QString& user, const QString& password);

private:
    ProsodyTestServer() = default;
    std::unique_ptr<QTemporaryDir> ownState_;
    QString state_;
    QString host_ = QStringLiteral("localhost");
    quint16 port_ = 0;
    bool running_ = false;
    bool owned_ = false;
};

// A client that is online (registered, connected, authenticated, bound), for the tests' peers.
std::unique_ptr<kit::xmpp::Client> onlineClient(const kit::xmpp::ClientConfig& config);

// Asks the server something and waits for the answer. The server handles one stream's stanzas in
// order, so by then everything the client sent before has been handled (routed, stored for an
// absent user) and everything the server had sent the client before has been read: a test that
// checks that nothing more arrives waits for this instead of for a while.
bool roundTrip(kit::xmpp::Client& client);

}  // namespace xmpptest

#pragma once

#include "Element.h"
#include "Jid.h"

#include <QObject>
#include <QPointer>
#include <QSslSocket>
#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace kit::xmpp {

class StreamParser;
class Sasl;

namespace ns {
inline const QString client = QStringLiteral("jabber:client");
inline const QString stream = QStringLiteral("http://etherx.jabber.org/streams");
inline const QString tls = QStringLiteral("urn:ietf:params:xml:ns:xmpp-tls");
inline const QString sasl = QStringLiteral("urn:ietf:params:xml:ns:xmpp-sasl");
inline const QString bind = QStringLiteral("urn:ietf:params:xml:ns:xmpp-bind");
inline const QString session = QStringLiteral("urn:ietf:params:xml:ns:xmpp-session");
inline const QString stanzas = QStringLiteral("urn:ietf:params:xml:ns:xmpp-stanzas");
inline const QString roster = QStringLiteral("jabber:iq:roster");
inline const QString registration = QStringLiteral("jabber:iq:register");
inline const QString vcard = QStringLiteral("vcard-temp");
inline const QString vcardUpdate = QStringLiteral("vcard-temp:x:update");
inline const QString caps = QStringLiteral("http://jabber.org/protocol/caps");
inline const QString discoInfo = QStringLiteral("http://jabber.org/protocol/disco#info");
inline const QString delay = QStringLiteral("urn:xmpp:delay");
}  // namespace ns

struct ClientConfig {
    Jid jid;  // node@domain/resource; the resource is asked for at binding
    QString password;
    QString host;  // where to connect; empty: the domain
    quint16 port = 5222;
    QString caFile;  // PEM certificates trusted beside the system's store
    bool registerAccount = false;  // make the account in-band first (an existing one is fine)
};

// One client-to-server XMPP stream over TCP: STARTTLS (required: nothing is authenticated on a
// stream the server's certificate has not secured), SASL, resource binding and the session;
// then stanzas both ways. It lives on the thread that made it (the main thread) and reports
// there through its signals; socket I/O never blocks that thread.
//
// Trust: the server's certificate chain must lead to the system's trust store or to the
// configured CA file, and name the domain. Anything else ends the stream before the first
// credential is written.
class Client : public QObject {
    Q_OBJECT

public:
    explicit Client(QObject* parent = nullptr);
    ~Client() override;

    void setConfig(const ClientConfig& config) { config_ = config; }
    const ClientConfig& config() const { return config_; }

    // Starts connecting; false when the address or the password is missing or a connection is
    // already open or opening (the outcome comes later through the signals).
    bool connectToServer();
    // Ends the stream (an unavailable presence first when online). Not an error: no reconnect.
    void disconnectFromServer();

    bool isDisconnected() const { return state_ == State::Disconnected; }
    bool isSecure() const { return secure_; }
    bool isAuthenticated() const { return authenticated_; }
    bool isOnline() const { return state_ == State::Online; }
    // The address the server bound (with its resource), once online.
    const Jid& boundJid() const { return boundJid_; }
    // Why the last stream ended ("" for a disconnection asked for).
    const QString& lastError() const { return lastError_; }
    bool lastErrorWasTrust() const { return trustRefused_; }
    // The stream ended because another session of the account took its resource ("conflict").
    bool lastErrorWasConflict() const { return conflict_; }

    // Sends a stanza; false (nothing sent) unless online.
    bool send(const Element& stanza);
    // Sends an iq and calls `done` once with its answer (a result or an error), or with a null
    // element when the stream ends first. Assigns the id.
    bool sendIq(Element iq, std::function<void(const Element& answer)> done);
    // Handlers for incoming iq get/set; the first that answers true has handled it. Unhandled
    // ones are answered "service-unavailable" (and reported through iqReceived).
    using IqHandler = std::function<bool(const Element& iq)>;
    void addIqHandler(IqHandler handler) { iqHandlers_.push_back(std::move(handler)); }

    // Filters every outgoing stanza passes through before it is written (modules add to
    // presences this way).
    void addOutgoingFilter(std::function<void(Element&)> filter) { outgoingFilters_.push_back(std::move(filter)); }

    // Every byte written and read (tests, diagnostics).
    std::function<void(bool incoming, const QByteArray& data)> trafficObserver;

    QString nextId();
    static Element errorReply(const Element& request, const QString& type, const QString& condition);

Q_SIGNALS:
    void socketConnected();
    void willSecure();
    void secured();
    void trustRefused(const QString& reason);
    void connected();
    void authenticated();
    void notAuthenticated(const QString& condition);
    void sessionStarted();
    void messageReceived(const kit::xmpp::Element& message);
    void presenceReceived(const kit::xmpp::Element& presence);
    void iqReceived(const kit::xmpp::Element& iq);
    void stanzaSent(const kit::xmpp::Element& stanza);
    void streamError(const kit::xmpp::Element& error);
    void registrationFailed(const QString& condition);
    // The stream ended; `error` is empty when it was asked for.
    void disconnected(const QString& error);

private:
    enum class State { Disconnected, Connecting, Negotiating, Online };

    void openStream();
    void write(const QString& xml);
    void writeStanza(const Element& stanza);
    void onReadyRead();
    void onStanza(const Element& stanza);
    void onFeatures(const Element& features);
    void onSaslAnswer(const Element& answer);
    void startAuthentication(const Element& features);
    void bindResource(bool withSession);
    void handleIq(const Element& iq);
    void finish(const QString& error);

    ClientConfig config_;
    QSslSocket* socket_ = nullptr;
    std::unique_ptr<StreamParser> parser_;
    std::unique_ptr<Sasl> sasl_;
    State state_ = State::Disconnected;
    bool secure_ = false;
    bool authenticated_ = false;
    bool registered_ = false;
    bool trustRefused_ = false;
    bool conflict_ = false;
    bool closing_ = false;
    QString lastError_;
    Jid boundJid_;
    unsigned idCounter_ = 0;
    std::map<QString, std::function<void(const Element&)>> pendingIqs_;
    std::vector<IqHandler> iqHandlers_;
    std::vector<std::function<void(Element&)>> outgoingFilters_;
};

}  // namespace kit::xmpp

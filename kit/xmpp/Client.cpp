#include "Client.h"

#include "Sasl.h"
#include "StreamParser.h"

#include "kit/foundation/Log.h"

#include <QSslConfiguration>

namespace kit::xmpp {

Client::Client(QObject* parent) : QObject(parent) {}

Client::~Client()
{
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        delete socket_;
    }
}

QString Client::nextId()
{
    return QStringLiteral("q%1").arg(++idCounter_);
}

bool Client::connectToServer()
{
    if (state_ != State::Disconnected)
        return false;
    if (!config_.jid.isValid() || config_.jid.node().isEmpty() || config_.password.isEmpty()) {
        lastError_ = QStringLiteral("no address or password");
        return false;
    }
    if (socket_) {
        socket_->disconnect(this);
        socket_->abort();
        socket_->deleteLater();
    }
    socket_ = new QSslSocket(this);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = QSslConfiguration::systemCaCertificates();
    if (!config_.caFile.isEmpty()) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(config_.caFile, QSsl::Pem);
        if (extra.isEmpty())
            kit::logWarning(QStringLiteral("xmpp: no certificate in CA file %1").arg(config_.caFile));
        authorities += extra;
    }
    tls.setCaCertificates(authorities);
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    tls.setProtocol(QSsl::TlsV1_2OrLater);
    socket_->setSslConfiguration(tls);
    socket_->setPeerVerifyName(config_.jid.domain());

    connect(socket_, &QSslSocket::connected, this, [this] {
        Q_EMIT socketConnected();
        openStream();
    });
    connect(socket_, &QSslSocket::readyRead, this, &Client::onReadyRead);
    connect(socket_, &QSslSocket::encrypted, this, [this] {
        secure_ = true;
        Q_EMIT secured();
        openStream();
    });
    connect(socket_, &QSslSocket::sslErrors, this, [this](const QList<QSslError>& errors) {
        // Not ignored: the handshake fails and the stream ends before any credential is sent.
        QStringList reasons;
        for (const QSslError& e : errors)
            reasons << e.errorString();
        trustRefused_ = true;
        const QString reason = reasons.join(QLatin1String("; "));
        kit::logWarning(QStringLiteral("xmpp: server certificate refused: %1").arg(reason));
        Q_EMIT trustRefused(reason);
    });
    connect(socket_, &QSslSocket::disconnected, this,
            [this] { finish(closing_ ? QString() : QStringLiteral("connection closed")); });
    connect(socket_, &QSslSocket::errorOccurred, this, [this](QAbstractSocket::SocketError) {
        if (closing_ && socket_->error() == QAbstractSocket::RemoteHostClosedError)
            return finish(QString());
        finish(trustRefused_ ? QStringLiteral("server certificate refused") : socket_->errorString());
    });

    parser_ = std::make_unique<StreamParser>();
    parser_->onStreamStart = [](const Element&) {};
    parser_->onStanza = [this](const Element& stanza) { onStanza(stanza); };
    parser_->onStreamEnd = [this] {
        if (!closing_)
            write(QStringLiteral("</stream:stream>"));
        finish(closing_ ? QString() : QStringLiteral("stream closed by the server"));
    };
    parser_->onError = [this](const QString& message) {
        write(QStringLiteral("<stream:error><not-well-formed xmlns='urn:ietf:params:xml:ns:xmpp-streams'/>"
                             "</stream:error></stream:stream>"));
        finish(QStringLiteral("bad XML from the server: %1").arg(message));
    };

    state_ = State::Connecting;
    secure_ = authenticated_ = registered_ = trustRefused_ = conflict_ = closing_ = false;
    lastError_.clear();
    boundJid_ = Jid();
    socket_->connectToHost(config_.host.isEmpty() ? config_.jid.domain() : config_.host, config_.port);
    return true;
}

void Client::disconnectFromServer()
{
    if (state_ == State::Disconnected || !socket_)
        return;
    closing_ = true;
    if (state_ == State::Online) {
        Element presence(QStringLiteral("presence"), ns::client);
        presence.setAttribute(QStringLiteral("type"), QStringLiteral("unavailable"));
        writeStanza(presence);
    }
    if (socket_->state() == QAbstractSocket::ConnectedState) {
        write(QStringLiteral("</stream:stream>"));
        socket_->disconnectFromHost();
    } else {
        socket_->abort();
    }
    finish(QString());
}

void Client::finish(const QString& error)
{
    if (state_ == State::Disconnected)
        return;
    state_ = State::Disconnected;
    authenticated_ = false;
    lastError_ = error;
    if (socket_ && socket_->state() != QAbstractSocket::UnconnectedState && !closing_)
        socket_->abort();
    if (parser_)
        parser_->reset();
    sasl_.reset();
    auto pending = std::move(pendingIqs_);
    pendingIqs_.clear();
    for (auto& [id, done] : pending)
        if (done)
            done(Element());
    if (!error.isEmpty())
        kit::logWarning(QStringLiteral("xmpp: stream ended: %1").arg(error));
    Q_EMIT disconnected(error);
}

void Client::openStream()
{
    if (parser_)
        parser_->reset();
    state_ = State::Negotiating;
    write(QStringLiteral("<?xml version='1.0'?><stream:stream to='%1' version='1.0' xml:lang='en' "
                         "xmlns='jabber:client' xmlns:stream='http://etherx.jabber.org/streams'>")
              .arg(Element::escape(config_.jid.domain(), true)));
}

void Client::write(const QString& xml)
{
    if (!socket_ || socket_->state() != QAbstractSocket::ConnectedState)
        return;
    const QByteArray bytes = xml.toUtf8();
    if (trafficObserver)
        trafficObserver(false, bytes);
    socket_->write(bytes);
}

void Client::writeStanza(const Element& stanza)
{
    write(stanza.toXml(ns::client));
}

bool Client::send(const Element& stanza)
{
    if (state_ != State::Online)
        return false;
    if (outgoingFilters_.empty()) {
        writeStanza(stanza);
        Q_EMIT stanzaSent(stanza);
        return true;
    }
    Element out = stanza;
    for (const auto& filter : outgoingFilters_)
        filter(out);
    writeStanza(out);
    Q_EMIT stanzaSent(out);
    return true;
}

bool Client::sendIq(Element iq, std::function<void(const Element&)> done)
{
    if (state_ != State::Online)
        return false;
    const QString id = nextId();
    iq.setAttribute(QStringLiteral("id"), id);
    pendingIqs_[id] = std::move(done);
    writeStanza(iq);
    return true;
}

Element Client::errorReply(const Element& request, const QString& type, const QString& condition)
{
    Element reply(request.name(), ns::client);
    reply.setAttribute(QStringLiteral("type"), QStringLiteral("error"));
    if (request.hasAttribute(QStringLiteral("id")))
        reply.setAttribute(QStringLiteral("id"), request.attribute(QStringLiteral("id")));
    if (request.hasAttribute(QStringLiteral("from")))
        reply.setAttribute(QStringLiteral("to"), request.attribute(QStringLiteral("from")));
    Element& error = reply.addChild(Element(QStringLiteral("error"), ns::client));
    error.setAttribute(QStringLiteral("type"), type);
    error.addChild(Element(condition, ns::stanzas));
    return reply;
}

void Client::onReadyRead()
{
    // A handler below may end the stream; keep the socket alive while reading its data.
    QPointer<QSslSocket> socket = socket_;
    while (socket && socket == socket_ && socket->bytesAvailable() > 0 && state_ != State::Disconnected) {
        const QByteArray data = socket->read(64 * 1024);
        if (trafficObserver)
            trafficObserver(true, data);
        parser_->feed(data);
    }
}

void Client::onStanza(const Element& stanza)
{
    const QString& name = stanza.name();
    if (state_ != State::Online) {
        if (name == QLatin1String("features"))
            return onFeatures(stanza);
        if (stanza.xmlns() == ns::tls) {
            if (name == QLatin1String("proceed")) {
                Q_EMIT willSecure();
                socket_->startClientEncryption();
            } else {
                finish(QStringLiteral("the server refused STARTTLS"));
            }
            return;
        }
        if (stanza.xmlns() == ns::sasl)
            return onSaslAnswer(stanza);
    }
    if (name == QLatin1String("error") && stanza.xmlns() == ns::stream) {
        conflict_ = stanza.findChild(QStringLiteral("conflict")) != nullptr;
        Q_EMIT streamError(stanza);
        return finish(QStringLiteral("stream error: %1")
                          .arg(stanza.children().empty() ? QString() : stanza.children().front().name()));
    }
    if (name == QLatin1String("iq"))
        return handleIq(stanza);
    if (state_ != State::Online)
        return;
    if (name == QLatin1String("message"))
        Q_EMIT messageReceived(stanza);
    else if (name == QLatin1String("presence"))
        Q_EMIT presenceReceived(stanza);
}

void Client::onFeatures(const Element& features)
{
    if (!secure_) {
        if (!features.findChild(QStringLiteral("starttls"), ns::tls))
            return finish(QStringLiteral("the server offers no TLS"));
        write(QStringLiteral("<starttls xmlns='urn:ietf:params:xml:ns:xmpp-tls'/>"));
        return;
    }
    if (!authenticated_) {
        Q_EMIT connected();
        if (state_ == State::Disconnected)
            return;
        if (config_.registerAccount && !registered_) {
            registered_ = true;
            Element iq(QStringLiteral("iq"), ns::client);
            const QString id = nextId();
            iq.setAttribute(QStringLiteral("type"), QStringLiteral("set")).setAttribute(QStringLiteral("id"), id);
            Element& query = iq.addChild(Element(QStringLiteral("query"), ns::registration));
            query.addTextChild(QStringLiteral("username"), config_.jid.node());
            query.addTextChild(QStringLiteral("password"), config_.password);
            pendingIqs_[id] = [this, features](const Element& answer) {
                const QString type = answer.attribute(QStringLiteral("type"));
                const Element error = answer.child(QStringLiteral("error"));
                // An account that already exists is what we wanted.
                if (type == QLatin1String("result") || error.findChild(QStringLiteral("conflict")))
                    return startAuthentication(features);
                const QString condition =
                    error.children().empty() ? QStringLiteral("no answer") : error.children().front().name();
                Q_EMIT registrationFailed(condition);
                startAuthentication(features);
            };
            writeStanza(iq);
            return;
        }
        return startAuthentication(features);
    }
    const bool needsSession = [&] {
        const Element* session = features.findChild(QStringLiteral("session"), ns::session);
        return session && !session->findChild(QStringLiteral("optional"));
    }();
    if (features.findChild(QStringLiteral("bind"), ns::bind))
        bindResource(needsSession);
    else
        finish(QStringLiteral("the server offers no resource binding"));
}

void Client::startAuthentication(const Element& features)
{
    if (state_ == State::Disconnected)
        return;
    QStringList offered;
    for (const Element& m :
         features.child(QStringLiteral("mechanisms"), ns::sasl).childrenNamed(QStringLiteral("mechanism")))
        offered << m.text().trimmed();
    const QString mechanism = Sasl::choose(offered, secure_);
    sasl_ = std::make_unique<Sasl>();
    if (mechanism.isEmpty() || !sasl_->start(mechanism, config_.jid.node(), config_.password)) {
        Q_EMIT notAuthenticated(QStringLiteral("invalid-mechanism"));
        return;
    }
    QByteArray initial;
    if (sasl_->step(QByteArray(), initial) == Sasl::Step::Failed) {
        Q_EMIT notAuthenticated(QStringLiteral("temporary-auth-failure"));
        return;
    }
    write(QStringLiteral("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='%1'>%2</auth>")
              .arg(mechanism, initial.isEmpty() ? QStringLiteral("=") : QString::fromLatin1(initial)));
}

void Client::onSaslAnswer(const Element& answer)
{
    if (!sasl_)
        return;
    const QByteArray data = answer.text().trimmed().toLatin1();
    if (answer.name() == QLatin1String("challenge")) {
        QByteArray reply;
        if (sasl_->step(data, reply) == Sasl::Step::Failed) {
            write(QStringLiteral("<abort xmlns='urn:ietf:params:xml:ns:xmpp-sasl'/>"));
            return;
        }
        write(QStringLiteral("<response xmlns='urn:ietf:params:xml:ns:xmpp-sasl'>%1</response>")
                  .arg(reply.isEmpty() ? QString() : QString::fromLatin1(reply)));
        return;
    }
    if (answer.name() == QLatin1String("success")) {
        // SCRAM's last server message proves the server knew the password; a success that does
        // not verify is not one.
        if (!data.isEmpty() && data != "=") {
            QByteArray reply;
            if (sasl_->step(data, reply) != Sasl::Step::Done) {
                sasl_.reset();
                Q_EMIT notAuthenticated(QStringLiteral("server-signature-mismatch"));
                return finish(QStringLiteral("the server's SASL signature did not verify"));
            }
        }
        sasl_.reset();
        authenticated_ = true;
        openStream();
        Q_EMIT authenticated();
        return;
    }
    if (answer.name() == QLatin1String("failure")) {
        sasl_.reset();
        const QString condition =
            answer.children().empty() ? QStringLiteral("not-authorized") : answer.children().front().name();
        // The stream stays open and unauthenticated; what to do next is the owner's choice.
        Q_EMIT notAuthenticated(condition);
    }
}

void Client::bindResource(bool withSession)
{
    Element iq(QStringLiteral("iq"), ns::client);
    const QString id = nextId();
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("set")).setAttribute(QStringLiteral("id"), id);
    Element& bind = iq.addChild(Element(QStringLiteral("bind"), ns::bind));
    if (!config_.jid.resource().isEmpty())
        bind.addTextChild(QStringLiteral("resource"), config_.jid.resource());
    pendingIqs_[id] = [this, withSession](const Element& answer) {
        const Jid bound(answer.child(QStringLiteral("bind"), ns::bind).childText(QStringLiteral("jid")));
        if (answer.attribute(QStringLiteral("type")) != QLatin1String("result") || !bound.isValid())
            return finish(QStringLiteral("resource binding refused"));
        boundJid_ = bound;
        auto online = [this] {
            state_ = State::Online;
            Q_EMIT sessionStarted();
        };
        if (!withSession)
            return online();
        Element session(QStringLiteral("iq"), ns::client);
        const QString sid = nextId();
        session.setAttribute(QStringLiteral("type"), QStringLiteral("set")).setAttribute(QStringLiteral("id"), sid);
        session.addChild(Element(QStringLiteral("session"), ns::session));
        pendingIqs_[sid] = [this, online](const Element& reply) {
            if (reply.attribute(QStringLiteral("type")) != QLatin1String("result"))
                return finish(QStringLiteral("session refused"));
            online();
        };
        writeStanza(session);
    };
    writeStanza(iq);
}

void Client::handleIq(const Element& iq)
{
    const QString type = iq.attribute(QStringLiteral("type"));
    const QString id = iq.attribute(QStringLiteral("id"));
    if (type == QLatin1String("result") || type == QLatin1String("error")) {
        auto it = pendingIqs_.find(id);
        if (it == pendingIqs_.end())
            return;
        // Answers come from the address asked, or from our own server for our own account.
        auto done = std::move(it->second);
        pendingIqs_.erase(it);
        if (done)
            done(iq);
        return;
    }
    if (state_ != State::Online || (type != QLatin1String("get") && type != QLatin1String("set")))
        return;
    for (const IqHandler& handler : iqHandlers_)
        if (handler(iq))
            return;
    Q_EMIT iqReceived(iq);
    writeStanza(errorReply(iq, QStringLiteral("cancel"), QStringLiteral("service-unavailable")));
}

}  // namespace kit::xmpp

#pragma once

#include "Client.h"
#include "Stores.h"

#include <QObject>

#include <set>

namespace kit::xmpp {

// Entity capabilities (XEP-0115): advertises ours in every available presence and answers
// disco#info for it; learns contacts' from their presences, asking once per verification
// string and keeping only answers whose hash verifies.
class Capabilities : public QObject {
    Q_OBJECT

public:
    Capabilities(Client& client, CapabilitiesStore& store, QObject* parent = nullptr);

    bool autoFetchHashedCapabilities = true;
    bool autoFetchNonHashedCapabilities = false;

    QString node = QStringLiteral("https://quvan.app/caps");
    QString identityCategory = QStringLiteral("client");
    QString identityType = QStringLiteral("phone");
    QString identityName = QStringLiteral("Quvan");
    QStringList features;

    // Our disco#info answer and its verification string.
    Element ownInfo() const;
    QString ownVer() const;
    // The stored capabilities of a full address (a disco#info query), or a null element.
    Element capabilitiesForJid(const Jid& jid) const;

    // The SHA-1 verification string of a disco#info query (identities, features, forms).
    static QString verificationString(const Element& query);

Q_SIGNALS:
    void capabilitiesReceived(const kit::xmpp::Jid& jid, const kit::xmpp::Element& query);

private:
    void onPresence(const Element& presence);
    bool answerDisco(const Element& iq);

    Client& client_;
    CapabilitiesStore& store_;
    std::set<QString> asking_;
};

}  // namespace kit::xmpp

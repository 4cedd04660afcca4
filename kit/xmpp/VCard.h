#pragma once

#include "Client.h"
#include "Stores.h"

#include <QObject>

#include <set>

namespace kit::xmpp {

// vcard-temp: fetches contacts' vCards into a VCardStore and publishes our own.
class VCardTemp : public QObject {
    Q_OBJECT

public:
    VCardTemp(Client& client, VCardStore& store, QObject* parent = nullptr);

    // Asks the server for `jid`'s vCard (one request per address at a time).
    void fetchvCard(const Jid& jid);
    // The stored vCard of `jid`; when there is none and `shouldFetch`, asks for it.
    Element vCardForJid(const Jid& jid, bool shouldFetch);
    // Publishes our vCard (a "vCard" element of vcard-temp); `done` hears whether it was stored.
    void updateMyvCard(const Element& vcard, const std::function<void(bool)>& done = nullptr);

    VCardStore& store() { return store_; }
    Client& client() { return client_; }

    static Element photoVCard(const QString& fullName, const QByteArray& photo, const QString& type);

Q_SIGNALS:
    void vCardReceived(const kit::xmpp::Jid& jid, const kit::xmpp::Element& vcard);

private:
    Client& client_;
    VCardStore& store_;
    std::set<QString> fetching_;
};

// Contacts' photos, from their vCards: answers the stored photo and refetches a vCard when a
// contact's presence announces a photo hash other than the stored one.
class VCardAvatar : public QObject {
    Q_OBJECT

public:
    explicit VCardAvatar(VCardTemp& vcards, QObject* parent = nullptr);

    // The photo of `jid` (its bare address), or nothing; asks for the vCard when none is stored.
    QByteArray photoDataForJID(const Jid& jid);

Q_SIGNALS:
    void avatarChanged(const kit::xmpp::Jid& jid, const QByteArray& photo);

private:
    VCardTemp& vcards_;
};

}  // namespace kit::xmpp

#pragma once

#include "Client.h"
#include "Stores.h"

#include <QObject>

namespace kit::xmpp {

// The contact list and presence subscriptions of the signed-in account, kept in a RosterStore.
// Talks only to the session.
class Roster : public QObject {
    Q_OBJECT

public:
    Roster(Client& client, RosterStore& store, QObject* parent = nullptr);

    bool autoFetchRoster = true;  // once the session starts
    bool autoAcceptKnownPresenceSubscriptionRequests = true;  // from contacts already listed

    void fetchRoster();
    // Approves `jid`'s request to see our presence; with `andAddToRoster` also lists it and asks
    // for its presence in return.
    void acceptPresenceSubscriptionRequest(const Jid& jid, bool andAddToRoster);
    void rejectPresenceSubscriptionRequest(const Jid& jid);
    void addUser(const Jid& jid, const QString& nickname = QString());
    void subscribePresence(const Jid& jid);
    void removeUser(const Jid& jid);

    std::vector<RosterItem> items() const;
    std::optional<RosterItem> item(const Jid& jid) const;

Q_SIGNALS:
    void populationBegan();
    void itemReceived(const kit::xmpp::Element& item);
    void populationEnded();
    void rosterPush(const kit::xmpp::Element& iq);
    void subscriptionRequest(const kit::xmpp::Element& presence);

private:
    bool handlePush(const Element& iq);
    void onPresence(const Element& presence);
    static RosterItem itemOf(const Element& element);
    Jid owner() const { return client_.boundJid().bare(); }

    Client& client_;
    RosterStore& store_;
};

}  // namespace kit::xmpp

/*
 * Keeps the account's contact list in step with the server and handles requests to see its
 * presence. The start of a session triggers a fetch that replaces the stored list, and later
 * pushes change single rows. Changes asked for locally go out as stanzas only; the store follows
 * when the server pushes the result back. Rows are filed under owner(), read from the client's
 * bound address at each use.
 */
#include "Roster.h"

namespace kit::xmpp {

Roster::Roster(Client& client, RosterStore& store, QObject* parent) : QObject(parent), client_(client), store_(store)
{
    connect(&client_, &Client::sessionStarted, this, [this] {
        if (autoFetchRoster)
            fetchRoster();
    });
    connect(&client_, &Client::presenceReceived, this, &Roster::onPresence);
    client_.addIqHandler([this](const Element& iq) { return handlePush(iq); });
}

RosterItem Roster::itemOf(const Element& element)
{
    RosterItem item;
    item.jid = Jid(element.attribute(QStringLiteral("jid"))).bare();
    item.name = element.attribute(QStringLiteral("name"));
    item.subscription = element.attribute(QStringLiteral("subscription"));
    if (item.subscription.isEmpty())
        item.subscription = QStringLiteral("none");
    item.ask = element.attribute(QStringLiteral("ask"));
    for (const Element& g : element.childrenNamed(QStringLiteral("group")))
        item.groups << g.text();
    return item;
}

void Roster::fetchRoster()
{
    Element iq(QStringLiteral("iq"), ns::client);
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("get"));
    iq.addChild(Element(QStringLiteral("query"), ns::roster));
    client_.sendIq(iq, [this](const Element& answer) {
        if (answer.attribute(QStringLiteral("type")) != QLatin1String("result"))
            return;
        Q_EMIT populationBegan();
        std::vector<RosterItem> items;
        for (const Element& e :
             answer.child(QStringLiteral("query"), ns::roster).childrenNamed(QStringLiteral("item"))) {
            RosterItem item = itemOf(e);
            if (!item.jid.isValid())
                continue;
            items.push_back(item);
            Q_EMIT itemReceived(e);
        }
        // The list is written after the loop, so a slot on itemReceived still reads the old rows
        // through items(), while one on populationEnded runs after the write. An empty answer
        // clears the owner's rows.
        store_.replaceAll(owner(), items);
        Q_EMIT populationEnded();
    });
}

// False means the iq was no roster push and got no answer here. A refused push returns true,
// because the error reply has already answered it.
bool Roster::handlePush(const Element& iq)
{
    const Element query = iq.child(QStringLiteral("query"), ns::roster);
    if (query.isNull() || iq.attribute(QStringLiteral("type")) != QLatin1String("set"))
        return false;
    // Only our own server speaks for our roster: a push from anyone else is refused.
    const QString from = iq.attribute(QStringLiteral("from"));
    if (!from.isEmpty() && Jid(from).bare() != owner()) {
        client_.send(Client::errorReply(iq, QStringLiteral("cancel"), QStringLiteral("service-unavailable")));
        return true;
    }
    for (const Element& e : query.childrenNamed(QStringLiteral("item"))) {
        const RosterItem item = itemOf(e);
        if (!item.jid.isValid())
            continue;
        if (item.subscription == QLatin1String("remove"))
            store_.remove(owner(), item.jid);
        else
            store_.put(owner(), item);
    }
    // The acknowledgement repeats the push's id so the server can match it. rosterPush comes last,
    // after the rows have been changed.
    Element result(QStringLiteral("iq"), ns::client);
    result.setAttribute(QStringLiteral("type"), QStringLiteral("result"))
        .setAttribute(QStringLiteral("id"), iq.attribute(QStringLiteral("id")));
    client_.send(result);
    Q_EMIT rosterPush(iq);
    return true;
}

void Roster::onPresence(const Element& presence)
{
    if (presence.attribute(QStringLiteral("type")) != QLatin1String("subscribe"))
        return;
    const Jid from(presence.attribute(QStringLiteral("from")));
    if (!from.isValid())
        return;
    // A listed contact is approved at once, whatever its subscription state; false is passed
    // because it needs no adding. Other requests wait for whoever handles the signal to accept or
    // reject them.
    if (autoAcceptKnownPresenceSubscriptionRequests && store_.item(owner(), from))
        return acceptPresenceSubscriptionRequest(from.bare(), false);
    Q_EMIT subscriptionRequest(presence);
}

// Subscriptions concern the account, not one device, so the resource is dropped from the address.
static Element presenceOfType(const Jid& to, const QString& type)
{
    Element p(QStringLiteral("presence"), ns::client);
    p.setAttribute(QStringLiteral("to"), to.bareString()).setAttribute(QStringLiteral("type"), type);
    return p;
}

void Roster::acceptPresenceSubscriptionRequest(const Jid& jid, bool andAddToRoster)
{
    if (!jid.isValid())
        return;
    // With `andAddToRoster` three stanzas leave in this order: "subscribed", the roster set, then
    // "subscribe".
    client_.send(presenceOfType(jid, QStringLiteral("subscribed")));
    if (andAddToRoster)
        addUser(jid);
}

void Roster::rejectPresenceSubscriptionRequest(const Jid& jid)
{
    if (jid.isValid())
        client_.send(presenceOfType(jid, QStringLiteral("unsubscribed")));
}

void Roster::addUser(const Jid& jid, const QString& nickname)
{
    if (!jid.isValid())
        return;
    Element iq(QStringLiteral("iq"), ns::client);
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("set"));
    Element& item = iq.addChild(Element(QStringLiteral("query"), ns::roster)).addChild(Element(QStringLiteral("item")));
    item.setAttribute(QStringLiteral("jid"), jid.bareString());
    if (!nickname.isEmpty())
        item.setAttribute(QStringLiteral("name"), nickname);
    // The answer is not looked at: a successful set comes back as a push, and handlePush writes
    // the row.
    client_.sendIq(iq, nullptr);
    subscribePresence(jid);
}

void Roster::subscribePresence(const Jid& jid)
{
    if (jid.isValid())
        client_.send(presenceOfType(jid, QStringLiteral("subscribe")));
}

void Roster::removeUser(const Jid& jid)
{
    if (!jid.isValid())
        return;
    Element iq(QStringLiteral("iq"), ns::client);
    iq.setAttribute(QStringLiteral("type"), QStringLiteral("set"));
    Element& item = iq.addChild(Element(QStringLiteral("query"), ns::roster)).addChild(Element(QStringLiteral("item")));
    // XMPP servers take "remove" as deleting the contact and ending the subscriptions both ways.
    // The local row goes when the push arrives.
    item.setAttribute(QStringLiteral("jid"), jid.bareString())
        .setAttribute(QStringLiteral("subscription"), QStringLiteral("remove"));
    client_.sendIq(iq, nullptr);
}

std::vector<RosterItem> Roster::items() const
{
    return store_.items(owner());
}
std::optional<RosterItem> Roster::item(const Jid& jid) const
{
    return store_.item(owner(), jid);
}

}  // namespace kit::xmpp

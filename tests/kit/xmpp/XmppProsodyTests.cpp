/*
 * Drives the real client and its modules against a running prosody: connecting, signing in,
 * refusing bad certificates, roster, capabilities, photos and reconnecting. The tests share one
 * pattern: connect signals to local variables, start something, pump the event loop until a
 * condition holds, then check what was recorded. Most share one server whose accounts persist
 * between tests, so the accounts they register get unique names. The restart test runs a server of
 * its own, because stopping the shared one would break the others.
 */
#include "ProsodyTestServer.h"

#include "kit/testing/Pump.h"
#include "kit/xmpp/Capabilities.h"
#include "kit/xmpp/Client.h"
#include "kit/xmpp/Reconnect.h"
#include "kit/xmpp/Roster.h"
#include "kit/xmpp/Sasl.h"
#include "kit/xmpp/VCard.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kit::xmpp;
using kit::testing::pumpUntil;
using xmpptest::ProsodyTestServer;

namespace {

// A presence without a type means "available".
Element availablePresence()
{
    return Element(QStringLiteral("presence"), ns::client);
}

// Addressed to the bare address, so the server picks the session. The receiver must have sent its
// presence first, or the message is stored or refused instead of delivered.
Element chat(const Jid& to, const QString& body)
{
    Element m(QStringLiteral("message"), ns::client);
    m.setAttribute(QStringLiteral("type"), QStringLiteral("chat")).setAttribute(QStringLiteral("to"), to.bareString());
    m.addTextChild(QStringLiteral("body"), body);
    return m;
}

// One account with every module on stores of its own.
struct Account {
    explicit Account(const ClientConfig& config)
        : roster(client, rosterStore), vcards(client, vcardStore), avatars(vcards), caps(client, capsStore)
    {
        // The account is registered on the first connection, so tests can use a fresh user name
        // without calling registerAccount().
        ClientConfig c = config;
        c.registerAccount = true;
        client.setConfig(c);
    }
    // Presence goes out last, once the session is bound: only then does the server pass
    // subscription requests and messages to this session. False when signing in fails, when the
    // wait runs out or when the presence cannot be sent.
    bool goOnline()
    {
        client.connectToServer();
        pumpUntil([&] { return client.isOnline() || client.isDisconnected(); });
        return client.isOnline() && client.send(availablePresence());
    }
    // The order of these members matters. They are constructed from top to bottom, so the
    // directory exists before the stores open files in it, and the client and stores exist before
    // the modules that use them. Destruction runs the other way and removes the directory last,
    // after the stores are gone.
    QTemporaryDir dir;
    Client client;
    RosterStore rosterStore{dir.filePath(QStringLiteral("roster.sqlite"))};
    VCardStore vcardStore{dir.filePath(QStringLiteral("vcard.sqlite"))};
    CapabilitiesStore capsStore{dir.filePath(QStringLiteral("caps.sqlite"))};
    Roster roster;
    VCardTemp vcards;
    VCardAvatar avatars;
    Capabilities caps;
};

}  // namespace

TEST(XmppProsody, ConnectsOverVerifiedTlsAuthenticatesAndBinds)
{
    ProsodyTestServer& server = ProsodyTestServer::shared();
    ASSERT_TRUE(server.isRunning());
    const QString user = ProsodyTestServer::uniqueUser(QStringLiteral("alice"));
    // Made by a separate client beforehand, so the event list below holds the signals of the
    // tested client alone.
    ASSERT_TRUE(server.registerAccount(user, QStringLiteral("pw1")));

    Client client;
    client.setConfig(server.config(user, QStringLiteral("pw1"), QStringLiteral("IOS客户端")));
    QStringList events;
    // All handlers are in place before connecting, so no early signal is missed. The list checks
    // the order as well as the presence of the events: in particular, "secured" must come before
    // "authenticated".
    QObject::connect(&client, &Client::socketConnected, [&] { events << QStringLiteral("socket"); });
    QObject::connect(&client, &Client::secured, [&] { events << QStringLiteral("secured"); });
    QObject::connect(&client, &Client::connected, [&] { events << QStringLiteral("connected"); });
    QObject::connect(&client, &Client::authenticated, [&] { events << QStringLiteral("authenticated"); });
    QObject::connect(&client, &Client::sessionStarted, [&] { events << QStringLiteral("online"); });
    ASSERT_TRUE(client.connectToServer());
    EXPECT_FALSE(client.connectToServer());  // already opening
    // Ends on a disconnection too, so a failed login shows up at once and not after the guard
    // time.
    ASSERT_TRUE(pumpUntil([&] { return client.isOnline() || client.isDisconnected(); }));
    EXPECT_EQ(events, (QStringList{"socket", "secured", "connected", "authenticated", "online"}));
    EXPECT_TRUE(client.isSecure());
    // The server could assign another resource; this shows that the one asked for was bound,
    // Chinese letters included.
    EXPECT_EQ(client.boundJid().full(), user + QStringLiteral("@localhost/IOS客户端"));

    // A start value no disconnection would report. Finding it replaced by an empty string proves
    // both that the signal came and that a requested end carries no error.
    QString disconnectError = QStringLiteral("none");
    QObject::connect(&client, &Client::disconnected, [&](const QString& e) { disconnectError = e; });
    client.disconnectFromServer();
    // Checked without pumping: the client must count as disconnected as soon as the call returns.
    EXPECT_TRUE(client.isDisconnected());
    EXPECT_EQ(disconnectError, QString());
    // Sending without a stream reports failure and does not queue the stanza for later.
    EXPECT_FALSE(client.send(availablePresence()));
}

TEST(XmppProsody, WrongPasswordIsNotAuthenticatedAndStaysConnected)
{
    ProsodyTestServer& server = ProsodyTestServer::shared();
    const QString user = ProsodyTestServer::uniqueUser(QStringLiteral("bob"));
    // The account must exist, so that it is the password that gets refused and not an unknown
    // user.
    ASSERT_TRUE(server.registerAccount(user, QStringLiteral("right")));
    Client client;
    client.setConfig(server.config(user, QStringLiteral("wrong")));
    QString condition;
    QObject::connect(&client, &Client::notAuthenticated, [&](const QString& c) { condition = c; });
    ASSERT_TRUE(client.connectToServer());
    // The condition has to be watched here, since a refused login does not close the stream, as
    // the last check confirms.
    ASSERT_TRUE(pumpUntil([&] { return !condition.isEmpty() || client.isDisconnected(); }));
    EXPECT_EQ(condition, QStringLiteral("not-authorized"));
    EXPECT_FALSE(client.isAuthenticated());
    EXPECT_FALSE(client.isDisconnected());
}

TEST(XmppProsody, ScramSha256IsPreferredAndSignsInWhereItIsAllThatIsOffered)
{
    // What the client picks of a server's offer, this GNU SASL permitting.
    struct Offer {
        QStringList mechanisms;
        bool encrypted;
        const char* chosen;
    };
    // The order of the offer must not matter: SCRAM-SHA-1 stands first in one list and PLAIN in
    // another, yet the stronger one is chosen. A "-PLUS" name is not mistaken for its plain
    // variant, which leaves PLAIN in that list. PLAIN without encryption gives an empty choice, as
    // does a list with nothing usable.
    for (const Offer& o :
         {Offer{{"SCRAM-SHA-1", "SCRAM-SHA-256", "PLAIN"}, true, "SCRAM-SHA-256"},
          Offer{{"SCRAM-SHA-512", "SCRAM-SHA-256"}, true, "SCRAM-SHA-256"},
          Offer{{"PLAIN", "SCRAM-SHA-1"}, true, "SCRAM-SHA-1"}, Offer{{"SCRAM-SHA-256-PLUS", "PLAIN"}, true, "PLAIN"},
          Offer{{"PLAIN"}, false, ""}, Offer{{"SCRAM-SHA-512", "DIGEST-MD5"}, true, ""}})
        EXPECT_EQ(Sasl::choose(o.mechanisms, o.encrypted), QLatin1String(o.chosen))
            << o.mechanisms.join(u' ').toStdString();

    // A domain of our prosody that keeps its passwords for SCRAM-SHA-256 and offers nothing else.
    ProsodyTestServer& server = ProsodyTestServer::shared();
    ASSERT_TRUE(server.isRunning());
    const QString user = ProsodyTestServer::uniqueUser(QStringLiteral("sha256"));
    // Just the domain of the address changes. Host and port still lead to the same server, which
    // picks the virtual host by the domain the stream names.
    const auto configFor = [&](const QString& password) {
        ClientConfig c = server.config(user, password);
        c.jid = Jid(user, QStringLiteral("scram256.test"), QStringLiteral("test"));
        return c;
    };
    {
        Client client;
        ClientConfig c = configFor(QStringLiteral("pw-256"));
        // registerAccount() of the server would make the account on the default domain, so this
        // client registers for itself.
        c.registerAccount = true;
        client.setConfig(c);
        QByteArray read, written;
        // Sorts the traffic by direction, so the server's offer and the client's choice can be
        // checked separately.
        client.trafficObserver = [&](bool incoming, const QByteArray& data) { (incoming ? read : written) += data; };
        ASSERT_TRUE(client.connectToServer());
        ASSERT_TRUE(pumpUntil([&] { return client.isOnline() || client.isDisconnected(); }));
        EXPECT_TRUE(client.isOnline());
        EXPECT_TRUE(read.contains("<mechanism>SCRAM-SHA-256</mechanism>"));
        // With the weaker mechanisms absent from the offer, being online can only mean that the
        // SHA-256 exchange worked.
        EXPECT_FALSE(read.contains("<mechanism>SCRAM-SHA-1</mechanism>"));
        EXPECT_FALSE(read.contains("<mechanism>PLAIN</mechanism>"));
        EXPECT_TRUE(written.contains("mechanism='SCRAM-SHA-256'"));
        client.disconnectFromServer();
    }
    {
        Client client;
        // Uses the account registered in the block above, so the refusal is about the password.
        client.setConfig(configFor(QStringLiteral("wrong")));
        QString condition;
        QObject::connect(&client, &Client::notAuthenticated, [&](const QString& c) { condition = c; });
        ASSERT_TRUE(client.connectToServer());
        ASSERT_TRUE(pumpUntil([&] { return !condition.isEmpty() || client.isDisconnected(); }));
        EXPECT_EQ(condition, QStringLiteral("not-authorized"));
        EXPECT_FALSE(client.isAuthenticated());
    }
}

TEST(XmppProsody, UntrustedCertificateIsRefusedBeforeAnyCredential)
{
    ProsodyTestServer& server = ProsodyTestServer::shared();
    struct Case {
        const char* name;
        ClientConfig config;
    };
    // Each of the three configs differs from a working one in a single respect, so a refusal can
    // be traced to that. The user need not exist, since no login may be tried.
    ClientConfig otherCa = server.config(QStringLiteral("victim"), QStringLiteral("secret-password"));
    otherCa.caFile = server.otherCaFile();
    ClientConfig noCa = server.config(QStringLiteral("victim"), QStringLiteral("secret-password"));
    // Without a CA file the system store decides, and the test server's own CA is not in it.
    noCa.caFile.clear();
    // prosody shows the chat host's certificate for this domain: right CA, wrong name.
    ClientConfig otherName = server.config(QStringLiteral("victim"), QStringLiteral("secret-password"));
    otherName.jid = Jid(QStringLiteral("victim"), QStringLiteral("mismatch.test"), QStringLiteral("r"));
    for (const Case& c :
         {Case{"another CA", otherCa}, Case{"system store only", noCa}, Case{"another host name", otherName}}) {
        Client client;
        client.setConfig(c.config);
        QByteArray written;
        // Only what the client sends counts here: the question is what it gave away before it
        // refused.
        client.trafficObserver = [&](bool incoming, const QByteArray& data) {
            if (!incoming)
                written += data;
        };
        bool refused = false;
        bool authenticated = false;
        QObject::connect(&client, &Client::trustRefused, [&] { refused = true; });
        QObject::connect(&client, &Client::authenticated, [&] { authenticated = true; });
        ASSERT_TRUE(client.connectToServer()) << c.name;
        // Nothing asks for a disconnection, so the client must end the connection by itself when
        // it refuses the certificate.
        ASSERT_TRUE(pumpUntil([&] { return client.isDisconnected(); })) << c.name;
        EXPECT_TRUE(refused) << c.name;
        // Keeps the reason available after the signal has passed, apart from other connection
        // errors.
        EXPECT_TRUE(client.lastErrorWasTrust()) << c.name;
        EXPECT_FALSE(authenticated) << c.name;
        // Shows that the observer was recording and that the client got as far as asking for TLS.
        // Without this, the two checks below would also pass on an empty record.
        EXPECT_TRUE(written.contains("<starttls")) << c.name;
        // PLAIN carries the password in Base64, which a search for the clear text would miss, so
        // the authentication element itself must be absent.
        EXPECT_FALSE(written.contains("<auth")) << c.name;
        EXPECT_FALSE(written.contains("secret-password")) << c.name;
    }
}

TEST(XmppProsody, RosterPushesSubscriptionsAndCapabilities)
{
    ProsodyTestServer& server = ProsodyTestServer::shared();
    const QString a = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
    const QString b = ProsodyTestServer::uniqueUser(QStringLiteral("consultant"));
    Account alice(server.config(a, QStringLiteral("pa")));
    Account bob(server.config(b, QStringLiteral("pb")));
    std::vector<Element> pushes;
    std::vector<Element> requests;
    QObject::connect(&alice.roster, &Roster::rosterPush, [&](const Element& iq) { pushes.push_back(iq); });
    QObject::connect(&bob.roster, &Roster::subscriptionRequest, [&](const Element& p) { requests.push_back(p); });
    bool alicePopulated = false;
    // Connected before going online, as the roster may arrive while goOnline() is still pumping.
    QObject::connect(&alice.roster, &Roster::populationEnded, [&] { alicePopulated = true; });
    ASSERT_TRUE(alice.goOnline());
    ASSERT_TRUE(bob.goOnline());
    // The first roster has to be complete before anything is added; otherwise the empty list below
    // could just mean that it had not come yet.
    ASSERT_TRUE(pumpUntil([&] { return alicePopulated; }));
    EXPECT_TRUE(alice.roster.items().empty());

    // Alice lists Bob and asks for his presence: her server pushes the item to her.
    alice.roster.addUser(bob.client.boundJid().bare(), QStringLiteral("顾问"));
    // Waits for both effects of the one call: the push to Alice herself and the request that
    // reaches Bob.
    ASSERT_TRUE(pumpUntil([&] { return !pushes.empty() && requests.size() == 1; }));
    const Element item = pushes.front().child(QStringLiteral("query"), ns::roster).child(QStringLiteral("item"));
    EXPECT_EQ(Jid(item.attribute(QStringLiteral("jid"))), bob.client.boundJid().bare());
    // The request is compared by bare address, because a subscription belongs to the account and
    // not to one of its sessions.
    EXPECT_EQ(Jid(requests.front().attribute(QStringLiteral("from"))).bare(), alice.client.boundJid().bare());

    // Bob agrees and asks back; Alice knows him, so her side accepts by itself.
    bob.roster.acceptPresenceSubscriptionRequest(alice.client.boundJid().bare(), true);
    // Each side learns of the new state through a push from its own server, in no fixed order, so
    // the wait covers both rosters. The lookups pass full addresses and still find the contacts.
    ASSERT_TRUE(pumpUntil([&] {
        const auto mine = alice.roster.item(bob.client.boundJid());
        const auto his = bob.roster.item(alice.client.boundJid());
        return mine && mine->subscription == QLatin1String("both") && his && his->subscription == QLatin1String("both");
    }));
    // The pushes for the changed subscription must not lose the name Alice gave.
    EXPECT_EQ(alice.roster.item(bob.client.boundJid())->name, QStringLiteral("顾问"));
    EXPECT_EQ(requests.size(), 1u);  // no question to Bob's user the second time round

    // Bob's presence now reaches Alice with his capabilities, which she asks for once and keeps.
    Jid capsFrom;
    QObject::connect(&alice.caps, &Capabilities::capabilitiesReceived,
                     [&](const Jid& j, const Element&) { capsFrom = j; });
    // The server now counts Alice as a subscriber, so a presence Bob broadcasts also goes to her.
    bob.client.send(availablePresence());
    ASSERT_TRUE(pumpUntil([&] { return capsFrom.isValid(); }));
    EXPECT_EQ(capsFrom, bob.client.boundJid());
    const Element info = alice.caps.capabilitiesForJid(bob.client.boundJid());
    // Hashes the features Alice received and compares the result with the string Bob advertises,
    // so what he announces and what he answers when asked must agree.
    EXPECT_EQ(Capabilities::verificationString(info), bob.caps.ownVer());

    // A second Alice store (the next launch) still knows the contact.
    RosterStore reopened(alice.dir.filePath(QStringLiteral("roster.sqlite")));
    EXPECT_EQ(reopened.items(alice.client.boundJid().bare()).size(), 1u);
}

TEST(XmppProsody, ConsultantPhotoComesFromTheVCard)
{
    ProsodyTestServer& server = ProsodyTestServer::shared();
    Account buyer(server.config(ProsodyTestServer::uniqueUser(QStringLiteral("buyer")), QStringLiteral("p")));
    Account consultant(server.config(ProsodyTestServer::uniqueUser(QStringLiteral("consultant")), QStringLiteral("p")));
    ASSERT_TRUE(buyer.goOnline());
    ASSERT_TRUE(consultant.goOnline());
    // These 308 bytes are compared but never shown as a picture, so filler is enough after the
    // first eight.
    const QByteArray photo = QByteArray::fromHex("89504e470d0a1a0a") + QByteArray(300, 'x');
    bool stored = false;
    consultant.vcards.updateMyvCard(VCardTemp::photoVCard(QStringLiteral("王顾问"), photo, QStringLiteral("image/png")),
                                    [&](bool ok) { stored = ok; });
    // The vCard must be on the server before the buyer asks, or the answer would come without a
    // photo.
    ASSERT_TRUE(pumpUntil([&] { return stored; }));

    const Jid who = consultant.client.boundJid().bare();
    QByteArray changed;
    // The signal names the contact it concerns, and photos of other addresses are ignored.
    QObject::connect(&buyer.avatars, &VCardAvatar::avatarChanged, [&](const Jid& j, const QByteArray& data) {
        if (j == who)
            changed = data;
    });
    // The call does not block: it returns nothing and starts the request, whose result arrives
    // through avatarChanged.
    EXPECT_TRUE(buyer.avatars.photoDataForJID(who).isEmpty());  // not known yet: asked for
    ASSERT_TRUE(pumpUntil([&] { return !changed.isEmpty(); }));
    EXPECT_EQ(changed, photo);
    // The photo belongs to the account, so any resource finds it, even one that was never bound.
    EXPECT_EQ(buyer.avatars.photoDataForJID(Jid(who.bareString() + QStringLiteral("/QuvanIOS客户端"))), photo);
    EXPECT_EQ(buyer.vcards.vCardForJid(who, false).childText(QStringLiteral("FN")), QStringLiteral("王顾问"));
    // Someone without a photo: the vCard comes back without one.
    Jid none(buyer.client.boundJid().bare());
    // The buyer has not published a vCard. Empty here just means that nothing is known yet.
    EXPECT_TRUE(consultant.avatars.photoDataForJID(none).isEmpty());
    // A vCard without a photo is stored too, so the wait ends on the entry itself; no photo will
    // ever arrive to wait for.
    ASSERT_TRUE(pumpUntil([&] { return consultant.vcardStore.vcard(none).has_value(); }));
    // The same empty result as before, but now from a stored answer.
    EXPECT_TRUE(consultant.avatars.photoDataForJID(none).isEmpty());
}

TEST(XmppProsody, ReconnectsAfterTheServerRestartsAndReceivesAgain)
{
    // Next to the shared server's port, which may be in use at the same time.
    const quint16 port = static_cast<quint16>(ProsodyTestServer::shared().port() + 1);
    std::unique_ptr<ProsodyTestServer> server = ProsodyTestServer::own(port);
    ASSERT_TRUE(server->isRunning());
    const QString a = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
    const QString b = ProsodyTestServer::uniqueUser(QStringLiteral("consultant"));
    // Registered before the restart and used after it.
    ASSERT_TRUE(server->registerAccount(b, QStringLiteral("pb")));
    auto client = xmpptest::onlineClient(server->config(a, QStringLiteral("pa")));
    ASSERT_TRUE(client->isOnline());
    // Attached to a client that is already online, so the first thing it has to react to is the
    // loss of the connection.
    Reconnect reconnect(*client);
    // Short, so that three growing delays pass quickly.
    reconnect.initialDelay = 0.2;
    std::vector<double> delays;
    QObject::connect(&reconnect, &Reconnect::willReconnect, [&](double seconds) { delays.push_back(seconds); });
    // The client's first session began before the handler below was connected, so the count is 1
    // after reconnecting, not 2.
    int sessions = 0;
    std::vector<QString> bodies;
    QObject::connect(client.get(), &Client::sessionStarted, [&] {
        ++sessions;
        // A new session starts without presence. If it were not sent again, the consultant's
        // messages to the bare address would not be delivered to this client.
        client->send(availablePresence());
    });
    QObject::connect(client.get(), &Client::messageReceived,
                     [&](const Element& m) { bodies.push_back(m.childText(QStringLiteral("body"))); });

    ASSERT_TRUE(server->stop());
    ASSERT_TRUE(pumpUntil([&] { return client->isDisconnected(); }));
    // An error text is what tells a lost connection from one the user ended.
    EXPECT_FALSE(client->lastError().isEmpty());
    // Attempts fail while it is down, each waiting twice as long as the one before.
    ASSERT_TRUE(pumpUntil([&] { return delays.size() >= 3; }));
    // A third delay is announced only once two attempts have been made and have failed.
    EXPECT_GE(reconnect.attempts(), 2);
    EXPECT_DOUBLE_EQ(delays[0], 0.2);
    EXPECT_DOUBLE_EQ(delays[1], 0.4);
    EXPECT_DOUBLE_EQ(delays[2], 0.8);
    // Same port and state directory, so the client's unchanged config leads it back to its
    // account.
    ASSERT_TRUE(server->start());
    ASSERT_TRUE(pumpUntil([&] { return sessions == 1; }));

    auto consultant = xmpptest::onlineClient(server->config(b, QStringLiteral("pb")));
    ASSERT_TRUE(consultant->isOnline());
    consultant->send(chat(client->boundJid(), QStringLiteral("after the restart")));
    ASSERT_TRUE(pumpUntil([&] { return !bodies.empty(); }));
    // The consultant's next message comes behind any second copy of the first.
    consultant->send(chat(client->boundJid(), QStringLiteral("and again")));
    ASSERT_TRUE(pumpUntil([&] { return bodies.size() >= 2; }));
    // Compares the whole list: had the first message come twice, its copy would stand in second
    // place and the comparison would fail.
    EXPECT_EQ(bodies, (std::vector<QString>{QStringLiteral("after the restart"), QStringLiteral("and again")}));

    // A disconnection asked for is not undone.
    const std::size_t planned = delays.size();
    client->disconnectFromServer();
    ASSERT_TRUE(pumpUntil([&] { return client->isDisconnected(); }));
    ASSERT_TRUE(kit::testing::settle());  // an attempt would be planned as the stream ends
    EXPECT_EQ(delays.size(), planned);
    EXPECT_TRUE(client->isDisconnected());
}

// Another session that binds the same resource ends this one with a "conflict": taking it back
// would end that one in turn, so the reconnect module leaves it.
TEST(XmppProsody, AStreamAnotherSessionReplacedIsNotTakenBack)
{
    ProsodyTestServer& server = ProsodyTestServer::shared();
    const QString user = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
    ASSERT_TRUE(server.registerAccount(user, QStringLiteral("pw")));
    // Both clients use this config with the same resource, which is what makes them collide on the
    // server.
    const ClientConfig config = server.config(user, QStringLiteral("pw"), QStringLiteral("phone"));
    auto first = xmpptest::onlineClient(config);
    ASSERT_TRUE(first->isOnline());
    Reconnect reconnect(*first);
    // Small enough that an unwanted attempt would soon be seen.
    reconnect.initialDelay = 0.05;
    int planned = 0;
    QObject::connect(&reconnect, &Reconnect::willReconnect, [&](double) { ++planned; });

    auto second = xmpptest::onlineClient(config);
    ASSERT_TRUE(second->isOnline());
    // The first client learns of its replacement through its own stream, which may be later than
    // the second one being online.
    ASSERT_TRUE(pumpUntil([&] { return first->isDisconnected(); }));
    // The reason has to be kept, as it is what sets this end apart from a lost connection that
    // should be restored.
    EXPECT_TRUE(first->lastError().contains(QStringLiteral("conflict"))) << first->lastError().toStdString();
    ASSERT_TRUE(kit::testing::settle());  // an attempt would be planned as the stream ends
    EXPECT_EQ(planned, 0);
    EXPECT_TRUE(first->isDisconnected());
    // The online state alone could be out of date. An answer from the server proves that the
    // second session is still served and was not thrown out in turn.
    ASSERT_TRUE(xmpptest::roundTrip(*second));
    EXPECT_TRUE(second->isOnline());
}

#include "ProsodyTestServer.h"

#include "IMChat/QVXMPPManager.h"
#include "kit/db/Sqlite.h"
#include "kit/testing/Pump.h"
#include "kit/xmpp/Stores.h"
#include "kit/xmpp/VCard.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::testing::pumpUntil;
using kit::xmpp::Element;
using kit::xmpp::Jid;
using xmpptest::ProsodyTestServer;

// The sample server given the chat (--chat): it makes the users' accounts with their password
// hash and its consultant answers a buyer.
TEST(ServerChat, UsersGetAccountsAndTheConsultantAnswers)
{
    ProsodyTestServer& prosody = ProsodyTestServer::shared();
    QTemporaryDir data;
    QProcess server;
    server.start(QStringLiteral(QUVAN_SERVER_BINARY),
                 {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data.path(),
                  QStringLiteral("--chat"), QStringLiteral("%1:%2").arg(prosody.host()).arg(prosody.port()),
                  QStringLiteral("--chat-ca"), prosody.caFile()});
    ASSERT_TRUE(pumpUntil([&] { return server.readAllStandardOutput().contains("listening on"); }, 60000));

    auto db = kit::Sqlite::open(data.filePath(QStringLiteral("quvan.db")));
    ASSERT_TRUE(db);
    const kit::ValueArray advisers =
        db->query(QStringLiteral("select username, nickname from users where isadviser = 1"));
    const kit::ValueArray buyers =
        db->query(QStringLiteral("select username, password from users where isadviser = 0 order by userid"));
    ASSERT_FALSE(advisers.empty());
    ASSERT_FALSE(buyers.empty());
    const QString adviser = advisers.front()["username"].toString();
    const QString buyer = buyers.front()["username"].toString();

    // The buyer's account exists with the stored hash (no registration from this side).
    kit::xmpp::Client client;
    client.setConfig(prosody.config(buyer, buyers.front()["password"].toString()));
    // Until the server has made it, each attempt ends refused; the next starts when one has ended.
    ASSERT_TRUE(pumpUntil(
        [&] {
            if (client.isDisconnected() && client.connectToServer())
                pumpUntil([&] { return client.isOnline() || client.isDisconnected(); });
            return client.isOnline();
        },
        30000));
    client.send(Element(QStringLiteral("presence"), kit::xmpp::ns::client));  // answers go to available resources
    std::vector<Element> answers;
    QObject::connect(&client, &kit::xmpp::Client::messageReceived, [&](const Element& m) { answers.push_back(m); });
    kit::xmpp::VCardStore store(data.filePath(QStringLiteral("buyer-vcards.sqlite")));
    kit::xmpp::VCardTemp vcards(client, store);
    kit::xmpp::VCardAvatar avatars(vcards);
    const Jid adviserJid(adviser, prosody.host());

    // The consultant's account is made and its desk goes online while the buyers' accounts are
    // made; a question sent before then is bounced (no such account) or waits offline. Its
    // face is published once it is online, so the question waits for the face.
    // Each question is answered before the next is asked: the round trip after it ends once its
    // answer is in.
    ASSERT_TRUE(pumpUntil(
        [&] {
            if (store.photo(adviserJid).isEmpty()) {
                vcards.fetchvCard(adviserJid);
                xmpptest::roundTrip(client);
            }
            return !store.photo(adviserJid).isEmpty();
        },
        30000))
        << server.readAllStandardError().toStdString();
    EXPECT_FALSE(avatars.photoDataForJID(adviserJid).isEmpty());

    client.send(QVXMPPManager::chatMessageStanza(buyer, adviser, QStringLiteral("这个楼盘还有三居吗"),
                                                 QStringLiteral("2026-03-01 10:00:00")));
    ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }, 30000)) << server.readAllStandardError().toStdString();
    const Element& answer = answers.front();
    EXPECT_EQ(answer.attribute(QStringLiteral("type")), QStringLiteral("chat")) << answer.toXml().toStdString();
    EXPECT_EQ(Jid(answer.attribute(QStringLiteral("from"))).bare(), adviserJid);
    EXPECT_TRUE(answer.childText(QStringLiteral("body")).contains(QStringLiteral("这个楼盘还有三居吗")));
    EXPECT_EQ(answer.childText(QStringLiteral("thread")), QStringLiteral("sdscF3"));
    EXPECT_FALSE(QVXMPPManager::sendTimeOfMessage(answer).isEmpty());

    server.terminate();
    EXPECT_TRUE(server.waitForFinished(10000));
}

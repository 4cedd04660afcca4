#include "ProsodyTestServer.h"

#include "IMChat/QVXMPPManager.h"
#include "User/Account/AccountForms.h"
#include "kit/db/Sqlite.h"
#include "kit/testing/BuildPaths.h"
#include "kit/testing/Pump.h"
#include "kit/xmpp/Roster.h"
#include "kit/xmpp/Stores.h"
#include "kit/xmpp/VCard.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using kit::testing::pumpUntil;
using kit::xmpp::Element;
using kit::xmpp::Jid;
using xmpptest::ProsodyTestServer;

// The sample server given the chat (--chat): it makes the users' accounts with their password
// hash (the app's text, which the server's database does not keep; prosody keeps only its own
// salted keys of it) and its consultant answers a buyer.
TEST(ServerChat, UsersGetAccountsAndTheConsultantAnswers)
{
    ProsodyTestServer& prosody = ProsodyTestServer::shared();
    QTemporaryDir data;
    QProcess server;
    // The server's log is read as it comes: left in the pipe, it fills it and stops the server
    // in its next write. What it printed is shown when the test fails.
    QByteArray out;
    QByteArray err;
    QObject::connect(&server, &QProcess::readyReadStandardOutput, [&] { out += server.readAllStandardOutput(); });
    QObject::connect(&server, &QProcess::readyReadStandardError, [&] { err += server.readAllStandardError(); });
    server.start(QString::fromUtf8(kit::testing::serverBinary()),
                 {QStringLiteral("--port"), QStringLiteral("0"), QStringLiteral("--data"), data.path(),
                  QStringLiteral("--chat"), QStringLiteral("%1:%2").arg(prosody.host()).arg(prosody.port()),
                  QStringLiteral("--chat-ca"), prosody.caFile()});
    ASSERT_TRUE(pumpUntil([&] { return out.contains("listening on") || server.state() == QProcess::NotRunning; }));
    ASSERT_TRUE(out.contains("listening on")) << err.toStdString();

    auto db = kit::Sqlite::open(data.filePath(QStringLiteral("quvan.db")));
    ASSERT_TRUE(db);
    const kit::ValueArray advisers =
        db->query(QStringLiteral("select username, nickname from users where isadviser = 1"));
    const kit::ValueArray buyers =
        db->query(QStringLiteral("select username from users where isadviser = 0 order by userid"));
    ASSERT_FALSE(advisers.empty());
    ASSERT_GE(buyers.size(), 2u);
    const QString adviser = advisers.front()["username"].toString();
    // Not the first buyer, whom the chat screen's tests sign in as on the same chat server, maybe
    // at the same time: the desk's answer goes to every place an account is online, and one kept
    // for it while it was away comes at its next sign-in.
    const QString buyer = buyers.at(1)["username"].toString();

    // The buyer's account exists with the app's password hash (no registration from this side).
    const QString password = AccountForms::passwordHash(QStringLiteral("123456"));
    kit::xmpp::Client client;
    client.setConfig(prosody.config(buyer, password));
    // Until the server has made it, each attempt ends refused; the next starts when one has ended.
    ASSERT_TRUE(pumpUntil([&] {
        if (client.isDisconnected() && client.connectToServer())
            pumpUntil([&] { return client.isOnline() || client.isDisconnected(); });
        return client.isOnline();
    }));
    // Prosody keeps the account as salted SCRAM keys, not the password. Its file names escape
    // every character but letters and digits as %xx.
    const auto escaped = [](const QString& name) {
        QString file;
        for (const char c : name.toUtf8())
            file += QChar::isLetterOrNumber(static_cast<uchar>(c)) && static_cast<uchar>(c) < 0x80
                ? QString(QLatin1Char(c))
                : QStringLiteral("%%1").arg(static_cast<uchar>(c), 2, 16, QLatin1Char('0'));
        return file;
    };
    QFile account(prosody.state() + QStringLiteral("/data/") + escaped(prosody.host()) + QStringLiteral("/accounts/") +
                  escaped(buyer) + QStringLiteral(".dat"));
    ASSERT_TRUE(account.open(QIODevice::ReadOnly)) << account.fileName().toStdString();
    const QByteArray kept = account.readAll();
    EXPECT_TRUE(kept.contains("stored_key") && kept.contains("salt")) << kept.constData();
    EXPECT_FALSE(kept.contains("\"password\"") || kept.contains(password.toLatin1())) << kept.constData();
    std::vector<Element> answers;
    std::vector<Element> others;
    QObject::connect(&client, &kit::xmpp::Client::messageReceived, [&](const Element& m) {
        // Only the desk's chat answer counts; an error bounce or a notice is kept for the failure text.
        (m.attribute(QStringLiteral("type")) == QLatin1String("chat") && !m.childText(QStringLiteral("body")).isEmpty()
             ? answers
             : others)
            .push_back(m);
    });
    const Jid adviserJid(adviser, prosody.host());
    bool deskOnline = false;
    QObject::connect(&client, &kit::xmpp::Client::presenceReceived, [&](const Element& p) {
        if (Jid(p.attribute(QStringLiteral("from"))).bare() == adviserJid && !p.hasAttribute(QStringLiteral("type")))
            deskOnline = true;
    });
    kit::xmpp::RosterStore rosterStore(data.filePath(QStringLiteral("buyer-roster.sqlite")));
    kit::xmpp::Roster roster(client, rosterStore);
    kit::xmpp::VCardStore store(data.filePath(QStringLiteral("buyer-vcards.sqlite")));
    kit::xmpp::VCardTemp vcards(client, store);
    kit::xmpp::VCardAvatar avatars(vcards);

    // The consultant's desk comes online once the sample server has made the accounts. Its
    // account and face may already be on this chat server from an earlier run, so neither says
    // the desk is there: its presence does. The desk grants the subscription as soon as it is
    // online (a request made earlier waits on the chat server for it), and its presence follows.
    client.send(Element(QStringLiteral("presence"), kit::xmpp::ns::client));  // answers go to available resources
    roster.subscribePresence(adviserJid);
    ASSERT_TRUE(pumpUntil([&] { return deskOnline; })) << err.toStdString();
    vcards.fetchvCard(adviserJid);
    ASSERT_TRUE(pumpUntil([&] { return !store.photo(adviserJid).isEmpty(); })) << err.toStdString();
    EXPECT_FALSE(avatars.photoDataForJID(adviserJid).isEmpty());
    // The buyer's own picture is the photo of the buyer's vCard, as the consultant's is.
    const Jid buyerJid(buyer, prosody.host());
    ASSERT_TRUE(pumpUntil([&] {
        if (store.photo(buyerJid).isEmpty())
            vcards.fetchvCard(buyerJid);
        return !store.photo(buyerJid).isEmpty();
    })) << err.toStdString();
    EXPECT_FALSE(QImage::fromData(store.photo(buyerJid)).isNull());

    client.send(QVXMPPManager::chatMessageStanza(buyer, adviser, QStringLiteral("这个楼盘还有三居吗"),
                                                 QStringLiteral("2026-03-01 10:00:00")));
    ASSERT_TRUE(pumpUntil([&] { return !answers.empty(); }))
        << err.toStdString() << (others.empty() ? std::string() : others.front().toXml().toStdString());
    const Element& answer = answers.front();
    EXPECT_EQ(answer.attribute(QStringLiteral("type")), QStringLiteral("chat")) << answer.toXml().toStdString();
    EXPECT_EQ(Jid(answer.attribute(QStringLiteral("from"))).bare(), adviserJid);
    EXPECT_TRUE(answer.childText(QStringLiteral("body")).contains(QStringLiteral("这个楼盘还有三居吗")));
    EXPECT_EQ(answer.childText(QStringLiteral("thread")), QStringLiteral("sdscF3"));
    EXPECT_FALSE(QVXMPPManager::sendTimeOfMessage(answer).isEmpty());

    server.terminate();
    EXPECT_TRUE(pumpUntil([&] { return server.state() == QProcess::NotRunning; })) << err.toStdString();
    EXPECT_EQ(server.exitStatus(), QProcess::NormalExit);
}

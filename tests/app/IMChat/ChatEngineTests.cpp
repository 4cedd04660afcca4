/*
 * Runs the shared QVXMPPManager over real XMPP streams to a test server and checks what reaches
 * the open chat, the history, the notifications and the badge. The account is read from the
 * settings, so these are written before the engine is first asked for, or chatDidSignIn() is
 * called afterwards. A second client plays the consultant; its stanzas pass from the engine
 * through Tap and AppDelegate to OpenChat. Network events need a running event loop, so tests wait
 * with pumpUntil(), and history writes finish later on a queue of their own.
 */
#include "ProsodyTestServer.h"

#include "Start/AppDelegate.h"
#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "ChatTestSupport.h"
#include "IMChat/ChatConfig.h"
#include "IMChat/IMmessageDao.h"
#include "IMChat/IMreciveMessage.h"
#include "IMChat/QVXMPPManager.h"
#include "kit/db/Sqlite.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/testing/Pump.h"
#include "kit/ui/Alert.h"
#include "kit/ui/Application.h"

#include <QFileInfo>

#include <functional>

#include "../AppShell/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using kit::testing::pumpUntil;
using kit::xmpp::Element;
using kit::xmpp::Jid;
using xmpptest::ProsodyTestServer;

namespace {

// The open chat screen, as far as the delegate sees it.
struct OpenChat : IMreciveMessage {
    // Records stay in order of arrival, and their number is what most tests wait for.
    void reciveIMmessage(const IMmessage& m) override { received.push_back(m); }
    std::vector<IMmessage> received;
};

// Sits between the engine and the application delegate to see the stanzas themselves.
struct Tap : QVChatMesDelegate {
    explicit Tap(std::shared_ptr<AppDelegate> app) : app(std::move(app)) {}
    void getNewMessage(QVXMPPManager& sender, const Element& message) override
    {
        // Recorded before it is passed on, so once a message shows in OpenChat its stanza is
        // already here.
        stanzas.push_back(message);
        app->getNewMessage(sender, message);
    }
    std::shared_ptr<AppDelegate> app;
    std::vector<Element> stanzas;
};

// Makes a file unwritable for the scope: the immutable flag (which binds root too) where the
// file system has one, else its permissions.
class Unwritable {
public:
    explicit Unwritable(const QString& path) : path_(QFile::encodeName(path))
    {
        // Reading and setting the flags needs only a descriptor, not write access. It stays open
        // because the destructor clears the flag through it.
        fd_ = ::open(path_.constData(), O_RDONLY);
        int flags = 0;
        // The present flags are read first and one bit is added, as setting replaces the whole
        // set. An ordinary user may not set this bit; immutable_ then stays false and the
        // permissions are tried.
        if (fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags |= FS_IMMUTABLE_FL;
            immutable_ = ::ioctl(fd_, FS_IOC_SETFLAGS, &flags) == 0;
        }
        // Permission bits do not hold root back, so for root this step would promise a lock that
        // is none. Both members then stay false and ok() reports it.
        if (!immutable_ && ::geteuid() != 0)
            chmodded_ = ::chmod(path_.constData(), 0444) == 0;
    }
    // Undoes only what the constructor managed to do. The flag is cleared before the descriptor is
    // closed, because clearing it goes through the descriptor.
    ~Unwritable()
    {
        int flags = 0;
        // Reads the flags again rather than keeping the old ones, so only the immutable bit
        // changes.
        if (immutable_ && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags) == 0) {
            flags &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags);
        }
        if (chmodded_)
            ::chmod(path_.constData(), 0644);
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would lift the lock at the end of its own scope and close the same descriptor a
    // second time.
    Unwritable(const Unwritable&) = delete;
    Unwritable& operator=(const Unwritable&) = delete;
    // Must be asked before relying on the lock: without the right to set the flag, and as root,
    // the file stays writable.
    bool ok() const { return immutable_ || chmodded_; }

private:
    QByteArray path_;
    int fd_ = -1;
    bool immutable_ = false;
    bool chmodded_ = false;
};

// Gives each test a fresh engine, delegate and open chat around settings and an application object
// that outlive the test. Nobody is signed in at the start; most tests call signedInBuyer() first
// and then consultant().
class ChatEngine : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An engine left from before would keep its old server and account, so it goes before
        // either is set anew.
        QVXMPPManager::teardownSharedInstance();
        useServer(ProsodyTestServer::shared());
        signIn(QString(), QString());
        app = std::make_shared<AppDelegate>();
        chat = std::make_shared<OpenChat>();
        app->imMessageDelegate = chat;
        // The tap is only built here. It sees stanzas once a test makes it the engine's delegate,
        // and until then the application delegate can be reached without it.
        tap = std::make_shared<Tap>(app);
    }
    void TearDown() override
    {
        QVXMPPManager::teardownSharedInstance();
        for (kit::Alert* alert : kit::Alert::visibleAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        // The application object is shared by all tests, and some make it active, which decides
        // whether a message raises a notification.
        kit::Application::shared().resignActive();
    }
    // The server's address, port and certificate reach the app through the environment, so this
    // has to run before the engine connects. A test with its own server calls it again after
    // SetUp().
    static void useServer(const ProsodyTestServer& server)
    {
        qputenv("QUVAN_CHAT_HOST", server.host().toUtf8());
        qputenv("QUVAN_CHAT_PORT", QByteArray::number(server.port()));
        qputenv("QUVAN_CHAT_CA", server.caFile().toUtf8());
    }
    static void signIn(const QString& user, const QString& password)
    {
        // An empty user means signed out: the keys are removed rather than stored as empty
        // strings.
        if (user.isEmpty()) {
            kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::username);
            kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::password);
            return;
        }
        UserDefaults::writeUserDefaultObjectValue(user, UserDefaultKey::username);
        UserDefaults::writeUserDefaultObjectValue(password, UserDefaultKey::password);
    }
    // A buyer account on the server, signed in on the device, the chat online.
    QString signedInBuyer(ProsodyTestServer& server = ProsodyTestServer::shared())
    {
        // Tests share one server, so a new name keeps messages and histories of other tests out of
        // this one.
        QString user = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
        // An EXPECT, since the ASSERT macros return without a value and cannot stand in a function
        // that returns one.
        EXPECT_TRUE(server.registerAccount(user, kPassword));
        signIn(user, kPassword);
        QVXMPPManager& engine = QVXMPPManager::sharedInstance();
        // Set before the event loop runs for the first time, so no stanza can pass the tap unseen.
        // The engine has begun to connect by itself, as an account is in the settings.
        engine.setChatDelegate(tap);
        EXPECT_TRUE(pumpUntil([&] { return engine.xmppStream().isOnline(); }));
        return user;
    }
    // The caller owns the client and keeps it for as long as the consultant should be online;
    // destroying it ends the stream.
    std::unique_ptr<kit::xmpp::Client> consultant(const QString& name,
                                                  ProsodyTestServer& server = ProsodyTestServer::shared())
    {
        auto client = xmpptest::onlineClient(server.config(name, QStringLiteral("pc")));
        EXPECT_TRUE(client->isOnline());
        // Until a client sends its presence the server does not count it as available, and
        // messages to the account's plain address would be kept instead of delivered.
        client->send(Element(QStringLiteral("presence"), kit::xmpp::ns::client));
        return client;
    }
    // The account is given twice, first to choose the database and then as one side of the
    // conversation. The read waits for writes queued before it, so no extra wait is needed after a
    // message has arrived.
    static std::vector<IMmessage> history(const QString& user, const QString& peer)
    {
        return IMmessageDao().selectMsgsWithDboName(user, user, peer);
    }

    const QString kPassword = QStringLiteral("0ffe1a7ffbaa78514a9991fd1af4663a");  // a password hash, as stored
    std::shared_ptr<AppDelegate> app;
    std::shared_ptr<OpenChat> chat;
    std::shared_ptr<Tap> tap;
};

}  // namespace

TEST_F(ChatEngine, NobodySignedInAlertsOnceAndASignInLaterConnects)
{
    app->chatDidSignIn();  // a sign-out before any chat: no engine, no alert
    ASSERT_TRUE(kit::testing::settle());
    EXPECT_FALSE(QVXMPPManager::hasSharedInstance());
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());

    // The first call builds the engine. With no account in the settings it does not connect, and
    // its alert comes from the event loop rather than from inside this call.
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    EXPECT_TRUE(engine.xmppStream().isDisconnected());
    EXPECT_TRUE(kit::Alert::visibleAlerts().empty());  // after the current turn
    ASSERT_TRUE(pumpUntil([] { return !kit::Alert::visibleAlerts().empty(); }));
    EXPECT_EQ(kit::Alert::visibleAlerts().back()->title(), QStringLiteral("服务器连接失败"));
    EXPECT_EQ(kit::Alert::visibleAlerts().back()->message(), QStringLiteral("ps:服务"));
    engine.login();  // still nobody: nothing
    EXPECT_TRUE(engine.xmppStream().isDisconnected());

    const QString user = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
    ASSERT_TRUE(ProsodyTestServer::shared().registerAccount(user, kPassword));
    signIn(user, kPassword);
    // The engine already exists and is not built again; this call makes it read the settings and
    // connect.
    app->chatDidSignIn();
    ASSERT_TRUE(pumpUntil([&] { return engine.xmppStream().isOnline(); }));
    EXPECT_TRUE(engine.isLogined());
    EXPECT_TRUE(engine.isXmppConnected());
    // A resource of the device's own, so that another device on the account does not take it.
    EXPECT_EQ(engine.xmppStream().boundJid().full(), user + QStringLiteral("@localhost/") + ChatConfig::chatResource());
    EXPECT_TRUE(ChatConfig::chatResource().startsWith(QStringLiteral("IOS客户端-")));
    // The prefix alone would be the same on every device, so something has to follow it.
    EXPECT_GT(ChatConfig::chatResource().size(), QStringLiteral("IOS客户端-").size());
    // Nothing in this test set a delegate: chatDidSignIn() makes the application delegate the
    // receiver.
    EXPECT_EQ(engine.chatDelegate(), app);

    // Signing out ends the stream.
    signIn(QString(), QString());
    // The same call serves signing in and signing out; what it does depends on whether the
    // settings hold an account.
    app->chatDidSignIn();
    EXPECT_TRUE(engine.xmppStream().isDisconnected());
    EXPECT_FALSE(engine.isLogined());
}

TEST_F(ChatEngine, OneToOneMessagesCarryThreadAndSendTimeBothWays)
{
    const QString buyer = signedInBuyer();
    const QString wang = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    auto consultant = this->consultant(wang);
    std::vector<Element> atConsultant;
    QObject::connect(consultant.get(), &kit::xmpp::Client::messageReceived,
                     [&](const Element& m) { atConsultant.push_back(m); });
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();

    // The stanza goes out through the engine's own stream, so this half checks what another client
    // gets to read.
    ASSERT_TRUE(engine.xmppStream().send(QVXMPPManager::chatMessageStanza(
        buyer, wang, QStringLiteral("请问还有房吗[001"), QStringLiteral("2026-03-01 10:00:00"))));
    ASSERT_TRUE(pumpUntil([&] { return !atConsultant.empty(); }));
    const Element& sent = atConsultant.front();
    EXPECT_EQ(sent.childText(QStringLiteral("body")), QStringLiteral("请问还有房吗[001"));
    EXPECT_EQ(sent.childText(QStringLiteral("thread")), QStringLiteral("sdscF3"));
    EXPECT_FALSE(
        sent.child(QStringLiteral("properties"), QStringLiteral("urn:quvan:xmpp:message-properties")).isNull());
    // The time travels inside the stanza, so the receiver shows when it was written and not when
    // it arrived.
    EXPECT_EQ(QVXMPPManager::sendTimeOfMessage(sent), QStringLiteral("2026-03-01 10:00:00"));
    EXPECT_EQ(QVXMPPManager::userOfAddress(sent.attribute(QStringLiteral("from"))), buyer);

    kit::Application& application = kit::Application::shared();
    application.becomeActive();
    // Presented notifications add up over the tests in one process, so later checks compare with
    // this number instead of zero.
    const size_t shown = application.presentedLocalNotifications().size();
    consultant->send(QVXMPPManager::chatMessageStanza(wang, buyer, QStringLiteral("有的[002"),
                                                      QStringLiteral("2026-03-01 10:01:00")));
    ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 1; }));
    const IMmessage& record = chat->received.front();
    EXPECT_EQ(record.content, QStringLiteral("有的[002"));
    EXPECT_EQ(record.msg_from, wang);
    EXPECT_EQ(record.msg_to, buyer);
    // A received record has status 1, whereas a record made for sending starts at 0.
    EXPECT_EQ(record.status, 1);
    EXPECT_EQ(record.msg_type, 3);
    EXPECT_EQ(record.content_type, 1);
    // The time is read from the stanza the tap recorded, so it is the sender's 10:01:00 that came
    // through.
    EXPECT_EQ(QVXMPPManager::sendTimeOfMessage(tap->stanzas.front()), QStringLiteral("2026-03-01 10:01:00"));
    EXPECT_EQ(contents(history(buyer, wang)), QStringList{QStringLiteral("有的[002")});
    ASSERT_EQ(application.presentedLocalNotifications().size(), shown + 1);
    const kit::LocalNotification note = application.presentedLocalNotifications().back();
    EXPECT_EQ(note.alertBody, QStringLiteral("来自Quvan消息: %1\n\n有的[002").arg(wang));
    EXPECT_EQ(note.alertAction, QStringLiteral("收到新消息"));
    EXPECT_EQ(note.applicationIconBadgeNumber, 1);

    // In the background: stored and passed on, but no notification, and the count waits.
    application.enterBackground();
    consultant->send(
        QVXMPPManager::chatMessageStanza(wang, buyer, QStringLiteral("在吗"), QStringLiteral("2026-03-01 10:02:00")));
    ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 2; }));
    EXPECT_EQ(application.presentedLocalNotifications().size(), shown + 1);
    EXPECT_EQ(engine.newMessageCount(), 1);
}

TEST_F(ChatEngine, AStanzaWithoutTextRaisesNothing)
{
    const QString buyer = signedInBuyer();
    const QString wang = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    auto consultant = this->consultant(wang);
    kit::Application& application = kit::Application::shared();
    application.becomeActive();
    const size_t shown = application.presentedLocalNotifications().size();

    // Built only to borrow its address, so that the stanzas below go to the buyer exactly as the
    // app's own messages do.
    const QString to =
        QVXMPPManager::chatMessageStanza(wang, buyer, QString(), QString()).attribute(QStringLiteral("to"));
    // Each stanza is a valid chat message to the buyer; fill adds the one child that makes the
    // difference.
    auto stanza = [&](const std::function<void(Element&)>& fill) {
        Element m(QStringLiteral("message"), kit::xmpp::ns::client);
        m.setAttribute(QStringLiteral("type"), QStringLiteral("chat"));
        m.setAttribute(QStringLiteral("to"), to);
        fill(m);
        consultant->send(m);
    };
    // Another client's typing notice, then bodies with nothing to read, then a message.
    stanza([](Element& m) {
        m.addChild(Element(QStringLiteral("composing"), QStringLiteral("http://jabber.org/protocol/chatstates")));
    });
    stanza([](Element& m) { m.addChild(Element(QStringLiteral("body"), kit::xmpp::ns::client)); });
    // A body of blanks and a line break counts as empty, although its text has three characters.
    stanza([](Element& m) { m.addTextChild(QStringLiteral("body"), QStringLiteral(" \n ")); });
    stanza([](Element& m) { m.addTextChild(QStringLiteral("body"), QStringLiteral("好的")); });

    // One stream keeps the order: when the message is in, the stanzas before it have been handled.
    ASSERT_TRUE(pumpUntil([&] { return !chat->received.empty(); }));
    EXPECT_EQ(contents(chat->received), QStringList{QStringLiteral("好的")});
    // The tap stands before the application delegate, so a single stanza here means the engine
    // itself held the other three back.
    EXPECT_EQ(tap->stanzas.size(), 1u);
    EXPECT_EQ(contents(history(buyer, wang)), QStringList{QStringLiteral("好的")});
    ASSERT_EQ(application.presentedLocalNotifications().size(), shown + 1);
    EXPECT_EQ(application.presentedLocalNotifications().back().alertBody,
              QStringLiteral("来自Quvan消息: %1\n\n好的").arg(wang));
    // The count rises for the readable message alone; the three before it must not show on the
    // badge.
    EXPECT_EQ(QVXMPPManager::sharedInstance().newMessageCount(), 1);
}

TEST_F(ChatEngine, ASecondAccountGetsItsOfflineMessagesAndTheFirstNoLongerReceives)
{
    const QString first = signedInBuyer();
    const QString second = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
    ASSERT_TRUE(ProsodyTestServer::shared().registerAccount(second, kPassword));
    const QString wang = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    auto consultant = this->consultant(wang);

    // Written while the second buyer is away: the server keeps it.
    consultant->send(
        QVXMPPManager::chatMessageStanza(wang, second, QStringLiteral("留言"), QStringLiteral("2026-03-01 09:00:00")));
    // The server answers after it has handled what came earlier on the stream, so the message is
    // stored before the second buyer connects. Otherwise it could arrive live and carry no delay.
    ASSERT_TRUE(xmpptest::roundTrip(*consultant));  // kept for the absent buyer
    signIn(second, kPassword);
    // The engine is online for the first buyer; this call has to end that stream and open one for
    // the second.
    app->chatDidSignIn();
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    EXPECT_EQ(engine.chatDelegate(), app);
    // chatDidSignIn() has put the application delegate back, as the line above shows. The tap is
    // set again before the event loop runs, or the offline message would pass it by.
    engine.setChatDelegate(tap);  // to see the stanza itself
    ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 1; }));
    EXPECT_EQ(engine.xmppStream().boundJid().node(), second);
    ASSERT_EQ(tap->stanzas.size(), 1u);
    // The server marks a message it kept with a delay element, which shows that this one came from
    // its store.
    EXPECT_FALSE(tap->stanzas.front().child(QStringLiteral("delay"), kit::xmpp::ns::delay).isNull());
    EXPECT_EQ(contents(history(second, wang)), QStringList{QStringLiteral("留言")});

    // The first account is off the device: its messages stay with the server, in nobody's file here.
    consultant->send(QVXMPPManager::chatMessageStanza(wang, first, QStringLiteral("给第一位"),
                                                      QStringLiteral("2026-03-01 09:05:00")));
    consultant->send(QVXMPPManager::chatMessageStanza(wang, second, QStringLiteral("给第二位"),
                                                      QStringLiteral("2026-03-01 09:05:01")));
    ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 2; }));
    // The server wrote the first buyer's message before the second's: had this device still
    // been listening for the first, it would be read by now.
    ASSERT_TRUE(kit::testing::settle());
    EXPECT_EQ(chat->received.back().content, QStringLiteral("给第二位"));
    // The histories are separate for each account, so a message for the first buyer would show
    // here if the device had still taken it.
    EXPECT_TRUE(history(first, wang).empty());
    EXPECT_EQ(contents(history(second, wang)), (QStringList{QStringLiteral("留言"), QStringLiteral("给第二位")}));
}

TEST_F(ChatEngine, DelayedGroupMessagesAreDroppedAndLiveOnesDelivered)
{
    const QString buyer = signedInBuyer();
    const QString room = ProsodyTestServer::uniqueUser(QStringLiteral("room"));
    const QString roomJid = room + QStringLiteral("@conference.localhost");
    auto consultant = this->consultant(ProsodyTestServer::uniqueUser(QStringLiteral("wang")));
    // A presence sent to the room's address with a nickname as resource enters the room; the child
    // element says that the client speaks the group chat protocol.
    auto join = [&](kit::xmpp::Client& client, const QString& nick) {
        Element presence(QStringLiteral("presence"), kit::xmpp::ns::client);
        presence.setAttribute(QStringLiteral("to"), roomJid + QLatin1Char('/') + nick);
        presence.addChild(Element(QStringLiteral("x"), QStringLiteral("http://jabber.org/protocol/muc")));
        client.send(presence);
    };
    auto say = [&](const QString& text) {
        Element m(QStringLiteral("message"), kit::xmpp::ns::client);
        m.setAttribute(QStringLiteral("type"), QStringLiteral("groupchat")).setAttribute(QStringLiteral("to"), roomJid);
        m.addTextChild(QStringLiteral("body"), text);
        consultant->send(m);
    };
    // The room answers a join with the newcomer's own presence, and passes a message to every
    // occupant, the sender too.
    std::vector<Element> atConsultant;
    QObject::connect(consultant.get(), &kit::xmpp::Client::presenceReceived,
                     [&](const Element& p) { atConsultant.push_back(p); });
    QObject::connect(consultant.get(), &kit::xmpp::Client::messageReceived,
                     [&](const Element& m) { atConsultant.push_back(m); });
    // Looks for a stanza from the room by its name and body. A presence has no body, so an empty
    // text finds the answer to a join.
    const auto consultantSaw = [&](const QString& name, const QString& body) {
        return std::any_of(atConsultant.begin(), atConsultant.end(), [&](const Element& e) {
            return e.name() == name && e.attribute(QStringLiteral("from")).startsWith(roomJid) &&
                e.childText(QStringLiteral("body")) == body;
        });
    };
    join(*consultant, QStringLiteral("wang"));
    // A room takes messages from its occupants only, so nothing is said until the join is
    // confirmed.
    ASSERT_TRUE(pumpUntil([&] { return consultantSaw(QStringLiteral("presence"), QString()); }));
    say(QStringLiteral("earlier"));
    // Once the room has returned the message it is part of the room's history, and the buyer who
    // joins next gets it as a delayed one.
    ASSERT_TRUE(pumpUntil([&] { return consultantSaw(QStringLiteral("message"), QStringLiteral("earlier")); }));

    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    std::vector<Element> arrived;
    // Listens at the stream, ahead of the engine's filter. It proves that "earlier" did reach the
    // device, so its absence from the chat means that it was dropped.
    QObject::connect(&engine.xmppStream(), &kit::xmpp::Client::messageReceived,
                     [&](const Element& m) { arrived.push_back(m); });
    join(engine.xmppStream(), QStringLiteral("buyer"));
    ASSERT_TRUE(pumpUntil([&] {
        return std::any_of(arrived.begin(), arrived.end(), [](const Element& m) {
            return m.childText(QStringLiteral("body")) == QLatin1String("earlier");
        });
    }));
    say(QStringLiteral("now"));
    ASSERT_TRUE(pumpUntil([&] { return contents(chat->received).contains(QStringLiteral("now")); }));
    EXPECT_FALSE(contents(chat->received).contains(QStringLiteral("earlier")));
    // Checks the rule on what came through: none of the stanzas handed to the delegate is one the
    // engine says it drops.
    for (const Element& m : tap->stanzas)
        EXPECT_FALSE(QVXMPPManager::isDroppedMessage(m));
    const QStringList stored = contents(IMmessageDao().selectHistoryGroupMsgsWithDboName(buyer, buyer));
    EXPECT_EQ(stored, QStringList{QStringLiteral("now")});
}

TEST_F(ChatEngine, ReconnectsAfterTheServerRestartsAndStoresEachMessageOnce)
{
    // This test stops its server, which would cut the streams of whatever else uses the shared
    // one, so it starts another on a port of its own.
    std::unique_ptr<ProsodyTestServer> server =
        ProsodyTestServer::own(static_cast<quint16>(ProsodyTestServer::shared().port() + 2));
    ASSERT_TRUE(server->isRunning());
    useServer(*server);
    const QString buyer = signedInBuyer(*server);
    const QString wang = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    auto consultant = this->consultant(wang, *server);
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    // A short first delay keeps the wait after the restart short. It has to be set before the
    // server stops, since the retry is planned when the stream ends.
    engine.xmppReconnect().initialDelay = 0.3;
    consultant->send(
        QVXMPPManager::chatMessageStanza(wang, buyer, QStringLiteral("before"), QStringLiteral("2026-03-01 09:00:00")));
    ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 1; }));

    ASSERT_TRUE(server->stop());
    ASSERT_TRUE(pumpUntil([&] { return engine.xmppStream().isDisconnected(); }));
    ASSERT_TRUE(server->start());
    // Nothing in the test signs in again: the engine has to come back online by its own reconnect.
    ASSERT_TRUE(pumpUntil([&] { return engine.xmppStream().isOnline(); }));
    EXPECT_TRUE(engine.isLogined());

    // The consultant's stream ended with the server too, and a plain client does not take part in
    // the engine's reconnect, so a new one replaces it.
    consultant = this->consultant(wang, *server);
    consultant->send(
        QVXMPPManager::chatMessageStanza(wang, buyer, QStringLiteral("after"), QStringLiteral("2026-03-01 09:10:00")));
    ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 2; }));
    // A message sent after them arrives after them: a second copy of either would be in first.
    consultant->send(
        QVXMPPManager::chatMessageStanza(wang, buyer, QStringLiteral("last"), QStringLiteral("2026-03-01 09:11:00")));
    ASSERT_TRUE(pumpUntil([&] { return contents(chat->received).contains(QStringLiteral("last")); }));
    EXPECT_EQ(contents(history(buyer, wang)),
              (QStringList{QStringLiteral("before"), QStringLiteral("after"), QStringLiteral("last")}));
    EXPECT_EQ(chat->received.size(), 3u);
}

TEST_F(ChatEngine, WrongPasswordIsReportedOnceAndNotRetried)
{
    const QString user = ProsodyTestServer::uniqueUser(QStringLiteral("buyer"));
    ASSERT_TRUE(ProsodyTestServer::shared().registerAccount(user, kPassword));
    signIn(user, QStringLiteral("not-the-hash"));
    int refusals = 0;
    QVXMPPManager& engine = QVXMPPManager::sharedInstance();
    // The connection makes progress only while the event loop runs, so a listener added right
    // after the engine is built misses no refusal.
    QObject::connect(&engine.xmppStream(), &kit::xmpp::Client::notAuthenticated, [&] { ++refusals; });
    int retries = 0;
    QObject::connect(&engine.xmppReconnect(), &kit::xmpp::Reconnect::willReconnect, [&] { ++retries; });
    // Waits for exactly one refusal; the check after settling would notice a second.
    ASSERT_TRUE(pumpUntil([&] { return refusals == 1; }));
    // The refused stream stays open, unauthenticated; a retry could only be planned once it
    // ended, and would be announced as it is planned.
    ASSERT_TRUE(kit::testing::settle());
    EXPECT_EQ(retries, 0);
    EXPECT_EQ(refusals, 1);
    EXPECT_FALSE(engine.isLogined());
    EXPECT_FALSE(engine.xmppStream().isAuthenticated());
    EXPECT_EQ(engine.xmppReconnect().attempts(), 0);
}

TEST_F(ChatEngine, ConsultantPhotoComesThroughTheAvatarModule)
{
    signedInBuyer();
    const QString wang = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    auto consultant = this->consultant(wang);
    // The consultant's cards have a store of their own, so the buyer's side cannot find the photo
    // locally and has to ask the server.
    kit::xmpp::VCardStore store(QStringLiteral("%1/consultant-vcards.sqlite").arg(kit::Paths::temporary()));
    kit::xmpp::VCardTemp vcards(*consultant, store);
    // Ten bytes and 500 of filler, 510 in all. The content does not matter as a picture, only that
    // it comes back byte for byte.
    const QByteArray photo = QByteArray::fromHex("ffd8ffe000104a464946") + QByteArray(500, '\x7f');
    bool published = false;
    vcards.updateMyvCard(
        kit::xmpp::VCardTemp::photoVCard(QStringLiteral("王顾问"), photo, QStringLiteral("image/jpeg")),
        [&](bool ok) { published = ok; });
    // The card has to be on the server before the buyer asks, or the answer would be a card
    // without a photo.
    ASSERT_TRUE(pumpUntil([&] { return published; }));

    kit::xmpp::VCardAvatar& avatars = QVXMPPManager::sharedInstance().xmppvCardAvatarModule();
    // The resource named here is not the "pc" given to the consultant's client; the photo belongs
    // to the account and is found all the same.
    const Jid address(QStringLiteral("%1@localhost/QuvanIOS客户端").arg(wang));
    // The first request finds nothing at hand and returns empty while the card is fetched. Asking
    // again, as the wait below does, returns the photo once it is in.
    EXPECT_TRUE(avatars.photoDataForJID(address).isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return !avatars.photoDataForJID(address).isEmpty(); }));
    EXPECT_EQ(avatars.photoDataForJID(address), photo);
}

TEST_F(ChatEngine, ReadingAChatLeavesTheHousekeeperCountersOnTheBadge)
{
    UserDefaults::writeUserDefaultObjectValue(kit::Value(2), UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
    UserDefaults::writeUserDefaultObjectValue(kit::Value(1), UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
    // The 9 must be replaced and not adjusted: the result is the sum of the two counters, 2 + 1 =
    // 3.
    kit::Application::shared().setApplicationIconBadgeNumber(9);
    QVXMPPManager::setBadgeAfterChatRead();
    EXPECT_EQ(kit::Application::shared().applicationIconBadgeNumber(), 3);
    // The settings outlive the test and SetUp() clears only the account, so the counters are
    // removed here.
    kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY);
    kit::SettingsFile::standard().removeObjectForKey(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY);
}

TEST_F(ChatEngine, AHistoryThatCannotBeWrittenStillPassesMessagesOnAndSaysSoOnce)
{
    const QString buyer = signedInBuyer();
    const QString wang = ProsodyTestServer::uniqueUser(QStringLiteral("wang"));
    auto consultant = this->consultant(wang);
    auto say = [&](const QString& text) {
        consultant->send(QVXMPPManager::chatMessageStanza(wang, buyer, text, QStringLiteral("2026-03-01 10:00:00")));
    };
    say(QStringLiteral("kept"));
    ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 1; }));
    IMmessageDao::queue(buyer).waitForWrites();  // kept before the file turns read-only
    {
        Unwritable locked(IMmessageDao::databasePath(buyer));
        if (!locked.ok())
            GTEST_SKIP() << "cannot make a file unwritable here";
        LogCapture log;
        for (const char* text : {"one", "two", "three"})
            say(QString::fromUtf8(text));
        // The three messages reach the open chat although none can be stored: passing on does not
        // depend on the write.
        ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 4; }));
        EXPECT_EQ(contents(chat->received), (QStringList{"kept", "one", "two", "three"}));
        // The history tries them on its queue, while the file is still read-only.
        IMmessageDao::queue(buyer).waitForWrites();
        const QStringList said = log.lines().filter(QStringLiteral("cannot keep messages"));
        // Three writes fail but one line is logged; the others are only counted until the file
        // takes messages again.
        ASSERT_EQ(said.size(), 1);
        EXPECT_TRUE(said.front().contains(QStringLiteral("readonly"))) << said.front().toStdString();
        EXPECT_TRUE(said.front().contains(wang));
        EXPECT_FALSE(log.contains(QStringLiteral("Err ")));
    }
    // The lock ended with the block above, and this second capture holds only what is logged from
    // now on.
    LogCapture log;
    say(QStringLiteral("again"));
    ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 5; }));
    IMmessageDao::queue(buyer).waitForWrites();
    // The 3 stands for "one", "two" and "three". The note comes with the first write that succeeds
    // and not when the file becomes writable.
    EXPECT_EQ(log.count(QStringLiteral("takes messages again; 3 received meanwhile were not kept")), 1);
    // Messages that failed are not tried again later, so the history goes from "kept" straight to
    // "again".
    EXPECT_EQ(contents(history(buyer, wang)), (QStringList{"kept", "again"}));
}

TEST_F(ChatEngine, TheHistoryKeepsMessagesOnItsQueueInTheOrderTheyCame)
{
    const QString buyer = signedInBuyer();
    const QString li = ProsodyTestServer::uniqueUser(QStringLiteral("li"));
    auto consultant = this->consultant(li);
    const QStringList said{"first", "second", "third"};
    {
        // With the history's queue held, the messages still reach the open chat: the main thread
        // does not wait for the file.
        QueueGate gate(IMmessageDao::queue(buyer));
        for (const QString& text : said)
            consultant->send(QVXMPPManager::chatMessageStanza(li, buyer, text, QStringLiteral("2026-03-01 10:00:00")));
        // Arrival at the chat is awaited while the gate is still closed, so this would time out if
        // passing on waited for the write.
        ASSERT_TRUE(pumpUntil([&] { return chat->received.size() == 3; }));
        EXPECT_EQ(contents(chat->received), said);
        EXPECT_TRUE(IMmessageDao::queue(buyer).isBusy());
        // Nothing is on disk yet (read around the queue, which the store's own reads wait for).
        const QString path = IMmessageDao::databasePath(buyer);
        // With no write done yet the account's file may not exist, and that is as good a proof as
        // an empty table.
        if (QFileInfo::exists(path)) {
            auto raw = kit::Sqlite::open(path);
            ASSERT_TRUE(raw);
            // The file may exist without its table. The query then fails, which is expected here
            // and so not reported, and leaves no rows.
            const kit::ValueArray rows =
                raw->query(QStringLiteral("select count(*) as n from im_msg_his"), {}, kit::SqliteReport::Quiet);
            EXPECT_TRUE(rows.empty() || rows.front()["n"].intValue() == 0);
        }
    }
    // The store's reads wait for what was queued before them; same-second messages keep their order.
    EXPECT_EQ(contents(history(buyer, li)), said);
}

/*
 * Runs the XMPP chat session of the signed-in user. setupStream() builds the client with its
 * roster, vCard and capability modules, wires their signals to the handlers here and calls
 * connect(), which signs in with the stored credentials. Once authenticated and bound to a
 * session, the manager announces presence and fetches the roster. Incoming messages are filtered,
 * have hidden characters written out, may raise a banner and then go to the chat delegate. The
 * signal handlers keep flags about the connection, which unavailable() turns into the reason the
 * chat cannot be used.
 */
#include "QVXMPPManager.h"

#include "IMreciveMessage.h"

#include "ChatConfig.h"

#include "AppShell/Stores/UserDefaultKeys.h"
#include "AppShell/Stores/UserDefaults.h"
#include "kit/foundation/Dispatch.h"
#include "kit/foundation/HiddenText.h"
#include "kit/foundation/Log.h"
#include "kit/foundation/Paths.h"
#include "kit/foundation/SettingsFile.h"
#include "kit/ui/Application.h"

#include <algorithm>
#include <optional>

using kit::xmpp::Element;
using kit::xmpp::Jid;

namespace {

// Tells the friend request alert from the others in clickedButtonAtIndex(), so its answer alone
// can approve a subscription.
constexpr int kSubscriptionAlertTag = 101;

// Gives a reference to the pointer itself, so that sharedInstance() can fill the slot and
// teardownSharedInstance() can empty it for a new start.
QVXMPPManager*& instanceSlot()
{
    static QVXMPPManager* instance = nullptr;
    return instance;
}

}  // namespace

QVXMPPManager& QVXMPPManager::sharedInstance()
{
    // Made on the main thread, where every caller runs; the slot can be emptied by tests.
    QVXMPPManager*& instance = instanceSlot();
    if (!instance) {
        // The slot is filled before setupStream() runs, so code called during the setup that asks
        // for the shared instance gets this one instead of making a second.
        instance = new QVXMPPManager();
        instance->setupStream();
    }
    return *instance;
}

// Asks without creating: sharedInstance() would build the stream and try to connect.
bool QVXMPPManager::hasSharedInstance()
{
    return instanceSlot() != nullptr;
}

// Returns an empty text when nobody is signed in. Otherwise the user name of the stored sign-in
// record wins, and the name kept for the sign-in screen is used only when the record has none.
QString QVXMPPManager::signedInUserName()
{
    // The credentials the chat signs in with: a sign-out drops the password and keeps the name.
    if (UserDefaults::readText(UserDefaultKey::password).isEmpty())
        return QString();
    // A buyer may sign in with the phone number, which is then the name kept for the sign-in
    // screen; the chat account, its messages and its history go by the account's user name, which
    // the sign-in's record carries.
    const kit::Value account =
        UserDefaults::readUserDefaultObjectValueForKey(UserDefaultKey::loginData)[QStringLiteral("username")];
    // A user name made of digits may be stored as a number, so integers count too: 12345 gives
    // "12345".
    if ((account.isString() || account.isInteger()) && !account.description().isEmpty())
        return account.description();
    return UserDefaults::readText(UserDefaultKey::username);
}

void QVXMPPManager::teardownSharedInstance()
{
    delete instanceSlot();
    instanceSlot() = nullptr;
}

QVXMPPManager::QVXMPPManager() = default;

// The signals are cut before the stream is closed, so that the closing cannot call handlers of an
// object that is being destroyed.
QVXMPPManager::~QVXMPPManager()
{
    if (xmppStream_) {
        xmppStream_->QObject::disconnect(this);
        xmppStream_->disconnectFromServer();
    }
}

// The order of creation matters: each module takes a reference to the stream and, where it has
// one, to its store, so both must exist first. The signals are connected before connect() is
// called, so that no early event is missed.
void QVXMPPManager::setupStream()
{
    newMessageCount_ = 0;
    xmppStream_ = std::make_unique<kit::xmpp::Client>();
    xmppReconnect_ = std::make_unique<kit::xmpp::Reconnect>(*xmppStream_);

    const QString folder = kit::Paths::library() + QStringLiteral("/XMPP");
    xmppRosterStorage_ = std::make_unique<kit::xmpp::RosterStore>(folder + QStringLiteral("/roster.sqlite"));
    xmppRoster_ = std::make_unique<kit::xmpp::Roster>(*xmppStream_, *xmppRosterStorage_);
    xmppRoster_->autoFetchRoster = true;
    xmppRoster_->autoAcceptKnownPresenceSubscriptionRequests = true;

    vCardStorage_ = std::make_unique<kit::xmpp::VCardStore>(folder + QStringLiteral("/vcard.sqlite"));
    xmppvCardTempModule_ = std::make_unique<kit::xmpp::VCardTemp>(*xmppStream_, *vCardStorage_);
    xmppvCardAvatarModule_ = std::make_unique<kit::xmpp::VCardAvatar>(*xmppvCardTempModule_);

    xmppCapabilitiesStorage_ =
        std::make_unique<kit::xmpp::CapabilitiesStore>(folder + QStringLiteral("/capabilities.sqlite"));
    xmppCapabilities_ = std::make_unique<kit::xmpp::Capabilities>(*xmppStream_, *xmppCapabilitiesStorage_);
    xmppCapabilities_->autoFetchHashedCapabilities = true;
    xmppCapabilities_->autoFetchNonHashedCapabilities = false;

    using kit::xmpp::Client;
    QObject::connect(xmppStream_.get(), &Client::socketConnected, this,
                     [] { kit::log(QStringLiteral("xmpp: socket connected")); });
    QObject::connect(xmppStream_.get(), &Client::connected, this, [this] { isXmppConnected_ = true; });
    QObject::connect(xmppStream_.get(), &Client::authenticated, this, [this] { didAuthenticate(); });
    // A refused sign-in is only noted here; the flag stays set until the next connect() and lets
    // unavailable() report that there is no chat account.
    QObject::connect(xmppStream_.get(), &Client::notAuthenticated, this, [this] {
        authRefused_ = true;
        kit::log(QStringLiteral("用户名或者密码错误"));
    });
    // Another session took the account's resource: the reconnect module leaves it there.
    QObject::connect(xmppStream_.get(), &Client::streamError, this, [this](const Element& error) {
        if (error.findChild(QStringLiteral("conflict")))
            replaced_ = true;
    });
    QObject::connect(xmppStream_.get(), &Client::messageReceived, this, &QVXMPPManager::didReceiveMessage);
    QObject::connect(xmppStream_.get(), &Client::presenceReceived, this, &QVXMPPManager::didReceivePresence);
    QObject::connect(xmppStream_.get(), &Client::iqReceived, this,
                     [](const Element& iq) { kit::log(QStringLiteral("收到iq:%1").arg(iq.toXml())); });
    QObject::connect(xmppStream_.get(), &Client::stanzaSent, this, [](const Element& stanza) {
        if (stanza.name() == QLatin1String("message"))
            kit::log(QStringLiteral("didSendMessage:%1").arg(stanza.toXml()));
    });
    QObject::connect(xmppStream_.get(), &Client::disconnected, this, &QVXMPPManager::didDisconnect);
    QObject::connect(xmppRoster_.get(), &kit::xmpp::Roster::rosterPush, this, &QVXMPPManager::didReceiveRosterPush);
    QObject::connect(xmppRoster_.get(), &kit::xmpp::Roster::subscriptionRequest, this,
                     &QVXMPPManager::didReceiveSubscriptionRequest);
    QObject::connect(xmppRoster_.get(), &kit::xmpp::Roster::itemReceived, this,
                     [](const Element& item) { kit::log(item.toXml()); });

    customCertEvaluation_ = true;
    // connect() also answers false when no name or password is stored. The alert is handed to the
    // main dispatch queue instead of being shown in the middle of the setup.
    if (!connect()) {
        kit::dispatch::main(
            [] { showAlert(QStringLiteral("服务器连接失败"), QStringLiteral("ps:服务"), QStringLiteral("确定")); });
    }
}

// True means that the stream is open or being opened, not that the user is signed in; that result
// arrives later through the signals. False means no stream, no credentials or a connection that
// could not be started.
bool QVXMPPManager::connect()
{
    if (!xmppStream_)
        return false;
    // An open stream is left as it is, whatever account it uses; login() is the method that
    // notices a change of account.
    if (!xmppStream_->isDisconnected())
        return true;
    const QString user = signedInUserName();
    const QString password = UserDefaults::readText(UserDefaultKey::password);
    if (user.isEmpty() || password.isEmpty())
        return false;
    // Clears what the previous attempt left behind, so that unavailable() speaks about this one.
    authRefused_ = false;
    replaced_ = false;
    kit::xmpp::ClientConfig config;
    config.jid = Jid(user, ChatConfig::chatHost(), ChatConfig::chatResource());
    config.password = password;
    config.port = ChatConfig::chatPort();
    config.caFile = ChatConfig::chatCaFile();
    password_ = password;
    xmppStream_->setConfig(config);
    if (!xmppStream_->connectToServer()) {
        showAlert(QStringLiteral("连接失败"), QStringLiteral("查看详细错误信息。"), QStringLiteral("确定"));
        kit::log(QStringLiteral("Error connecting: %1").arg(xmppStream_->lastError()));
        return false;
    }
    return true;
}

// Can be called repeatedly: with the same account on an open stream it does nothing. With other
// credentials it closes the old session and connects with the new ones.
void QVXMPPManager::login()
{
    const QString user = signedInUserName();
    const QString password = UserDefaults::readText(UserDefaultKey::password);
    if (user.isEmpty() || password.isEmpty() || !xmppStream_)
        return;
    const kit::xmpp::ClientConfig& current = xmppStream_->config();
    // The password is compared as well, so a changed password leads to a new sign-in even though
    // the address is the same.
    const bool sameAccount =
        current.jid == Jid(user, ChatConfig::chatHost(), ChatConfig::chatResource()) && current.password == password;
    if (!xmppStream_->isDisconnected() && sameAccount)
        return;
    // connect() returns at once while the stream is open, so the old account's session has to be
    // closed first.
    if (!xmppStream_->isDisconnected())
        disconnect();
    // teardownStream() switches automatic reconnecting off; a new sign-in needs it on again.
    xmppReconnect_->setActive(true);
    connect();
}

// Ends the session but keeps the stream, its modules and the signal connections, so that login()
// can use them again.
void QVXMPPManager::logout()
{
    isLogined_ = false;
    if (xmppStream_ && !xmppStream_->isDisconnected())
        disconnect();
}

void QVXMPPManager::disconnect()
{
    if (!xmppStream_)
        return;
    // The "unavailable" presence has to go out while the stream is still open, so it comes before
    // the closing.
    goOffline();
    xmppStream_->disconnectFromServer();
}

void QVXMPPManager::goOnline()
{
    // In XMPP a presence without a type means "available".
    xmppStream_->send(Element(QStringLiteral("presence"), kit::xmpp::ns::client));
}

void QVXMPPManager::goOffline()
{
    Element presence(QStringLiteral("presence"), kit::xmpp::ns::client);
    presence.setAttribute(QStringLiteral("type"), QStringLiteral("unavailable"));
    xmppStream_->send(presence);
}

// Cuts the signals first, so that the closing reaches no handler, and stops the reconnect module
// before the stream closes, so that it does not open it again. The objects stay alive, but the
// handlers are attached again only by setupStream().
void QVXMPPManager::teardownStream()
{
    if (!xmppStream_)
        return;
    xmppStream_->QObject::disconnect(this);
    xmppReconnect_->setActive(false);
    xmppStream_->disconnectFromServer();
}

// Sets up a handler that runs once, for the session that follows this sign-in. Each sign-in adds
// its own, so without the removal a second one would send the presence and fetch the roster twice.
void QVXMPPManager::didAuthenticate()
{
    kit::log(QStringLiteral("身份验证成功"));
    isLogined_ = true;
    // Presence and the roster wait for the bound session the authentication leads to.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(xmppStream_.get(), &kit::xmpp::Client::sessionStarted, this, [this, connection] {
        QObject::disconnect(*connection);
        goOnline();
        xmppRoster_->fetchRoster();
    });
}

// The first test that fits decides, so the order is part of the result. After a conflict, for
// example, the stream is closed and replaced_ is set: the answer is SignedInElsewhere, because
// that test comes before the general Unreachable.
ChatUnavailable QVXMPPManager::unavailable() const
{
    if (signedInUserName().isEmpty())
        return ChatUnavailable::SignedOut;
    if (!xmppStream_)
        return ChatUnavailable::Unreachable;
    // Tested before the flags, so a session that works is reported as available whatever an
    // earlier event left set.
    if (xmppStream_->isOnline())
        return ChatUnavailable::None;
    // A refused password leaves the stream open and unauthenticated.
    if (authRefused_)
        return ChatUnavailable::NoChatAccount;
    if (!xmppStream_->isDisconnected())
        return ChatUnavailable::Connecting;
    if (replaced_)
        return ChatUnavailable::SignedInElsewhere;
    if (xmppStream_->lastErrorWasTrust())
        return ChatUnavailable::UntrustedServer;
    return ChatUnavailable::Unreachable;
}

// Only a failure to get connected is logged: a close without an error text, or one after the
// connected signal, passes in silence.
void QVXMPPManager::didDisconnect(const QString& error)
{
    if (!isXmppConnected_ && !error.isEmpty())
        kit::log(QStringLiteral("无法连接到服务器 %1: %2").arg(xmppStream_->config().jid.domain(), error));
}

// A "delay" child marks a message that was held back and delivered later, such as the history a
// group chat replays. Both conditions are needed: a delayed one-to-one message, sent while the
// user was offline, must still come through.
bool QVXMPPManager::isDroppedMessage(const Element& message)
{
    return message.findChild(QStringLiteral("delay")) &&
        message.attribute(QStringLiteral("type")) == QLatin1String("groupchat");
}

// "shop12@host/phone" gives "shop12". The resource is cut off first because it may contain an "@"
// itself: "host/a@b" gives "host", not "host/a". An address without "@" comes back whole, less its
// resource.
QString QVXMPPManager::userOfAddress(const QString& address)
{
    const qsizetype slash = address.indexOf(QLatin1Char('/'));
    const QString bare = slash < 0 ? address : address.left(slash);
    const qsizetype at = bare.indexOf(QLatin1Char('@'));
    return at < 0 ? bare : bare.left(at);
}

// Decides separately about the banner and the delivery: an open conversation or an inactive
// application suppresses only the banner, while the delegate still gets the message.
void QVXMPPManager::didReceiveMessage(const Element& received)
{
    if (isDroppedMessage(received))
        return;
    // Someone else's text, shown in the chat, kept in the history and put in the banner: its
    // hidden characters are written out here, once, so that none of them reorders what it shows.
    std::optional<Element> writtenOut;
    if (const Element* said = received.findChild(QStringLiteral("body"));
        said && kit::HiddenText::hasHidden(said->text())) {
        // The received stanza is const, so a copy is changed, and it is made only when the body
        // really has hidden characters.
        writtenOut = received;
        Element* body = writtenOut->findChild(QStringLiteral("body"));
        body->setText(kit::HiddenText::visible(body->text()));
    }
    // From here on the code must use message and not received, or the raw text would reach the
    // banner or the history.
    const Element& message = writtenOut ? *writtenOut : received;
    const Element* body = message.findChild(QStringLiteral("body"));
    // A stanza without text (another client's typing or read notice) says nothing to the buyer:
    // no banner, no count, nothing kept in the chat.
    if (!body || body->text().trimmed().isEmpty())
        return;
    const QString sender = userOfAddress(message.attribute(QStringLiteral("from")));
    // The conversation on screen shows the message itself: a banner over it would only repeat it.
    const auto screen = IMreciveMessage::shown().lock();
    // The record is built only to ask the screen which conversation it belongs to; no send time is
    // needed for that, so an empty text is passed.
    const bool shownThere = screen && screen->showsIncoming(incomingRecord(message, QString()));
    kit::Application& application = kit::Application::shared();
    if (application.applicationState() == kit::Application::State::Active && !shownThere) {
        kit::LocalNotification notification;
        // The count starts at 0 in setupStream() and grows only with messages that raise a banner.
        notification.applicationIconBadgeNumber = ++newMessageCount_;
        notification.soundName = QStringLiteral("default");
        notification.alertAction = QStringLiteral("收到新消息");
        // Sender and text go in with a single arg() call, so a "%1" typed in the message stays as
        // it is.
        notification.alertBody = QStringLiteral("来自Quvan消息: %1\n\n%2").arg(sender, body->text());
        application.presentLocalNotificationNow(notification);
    }
    if (auto delegate = chatDelegate())
        delegate->getNewMessage(*this, message);
}

void QVXMPPManager::didReceivePresence(const Element& presence)
{
    const QString type = presence.attribute(QStringLiteral("type"));
    // "subscribed" says that the other side agreed to our request; its own request is then
    // accepted in return, without asking the user.
    if (type == QLatin1String("subscribed")) {
        xmppRoster_->acceptPresenceSubscriptionRequest(Jid(presence.attribute(QStringLiteral("from"))), true);
        return;
    }
    kit::log(QStringLiteral("presenceType:%1").arg(type.isEmpty() ? QStringLiteral("available") : type));
    kit::log(QStringLiteral("用户:%1").arg(userOfAddress(presence.attribute(QStringLiteral("from")))));
}

void QVXMPPManager::didReceiveRosterPush(const Element& iq)
{
    const Element item = iq.child(QStringLiteral("query")).child(QStringLiteral("item"));
    // "both" means that each side sees the other's presence. One-sided states such as "to" or
    // "from" are steps on the way and show nothing.
    if (item.attribute(QStringLiteral("subscription")) == QLatin1String("both"))
        showAlert(QStringLiteral("添加成功"), QStringLiteral("双方已互为好友"), QStringLiteral("确定"));
}

void QVXMPPManager::didReceiveSubscriptionRequest(const Element& presence)
{
    // Approved only when the user agrees, and for the address that asked.
    showAlert(Jid(presence.attribute(QStringLiteral("from"))).full(), QStringLiteral("想加你为好友"),
              QStringLiteral("取消"), {QStringLiteral("同意并添加对方为好友")}, this, kSubscriptionAlertTag);
}

// The address to approve is read back from the alert's title, where
// didReceiveSubscriptionRequest() put it. Changing that title to a friendlier text would break the
// approval.
void QVXMPPManager::clickedButtonAtIndex(kit::Alert& alertView, int buttonIndex)
{
    if (alertView.tag() != kSubscriptionAlertTag || buttonIndex == alertView.cancelButtonIndex())
        return;
    xmppRoster_->acceptPresenceSubscriptionRequest(Jid(alertView.title()), true);
}

void QVXMPPManager::showAlert(const QString& title, const QString& message, const QString& cancel,
                              const QStringList& others, kit::AlertDelegate* delegate, int tag)
{
    auto* alert = new kit::Alert(title, message, delegate, cancel, others);
    alert->setTag(tag);
    alert->show();
}

// Unlike chatMessageStanza(), this stanza carries no send time, so sendTimeOfMessage() finds none
// in it.
void QVXMPPManager::sendMessage(const QString& message, const QString& toUser)
{
    Element stanza(QStringLiteral("message"), kit::xmpp::ns::client);
    stanza.setAttribute(QStringLiteral("type"), QStringLiteral("chat"));
    stanza.setAttribute(QStringLiteral("to"), QStringLiteral("%1@%2").arg(toUser, ChatConfig::chatHost()));
    const QString me = kit::SettingsFile::standard().objectForKey(QStringLiteral("myUserId")).toString();
    stanza.setAttribute(QStringLiteral("from"), QStringLiteral("%1@%2").arg(me, ChatConfig::chatHost()));
    stanza.addTextChild(QStringLiteral("body"), message);
    xmppStream_->send(stanza);
}

void QVXMPPManager::addFriendSubscribe(const QString& name)
{
    xmppRoster_->subscribePresence(Jid(name, ChatConfig::chatHost()));
    kit::log(QStringLiteral("正在添加好友....."));
    kit::log(QStringLiteral("你想要添加%1为好友!").arg(name));
}

void QVXMPPManager::removeBuddy(const QString& name)
{
    xmppRoster_->removeUser(Jid(name, ChatConfig::chatHost()));
}

// Builds the stanza without sending it. The send time travels as a "name" child followed directly
// by a "value" child, and sendTimeOfMessage() relies on exactly that order.
Element QVXMPPManager::chatMessageStanza(const QString& fromUser, const QString& toUser, const QString& text,
                                         const QString& time)
{
    Element message(QStringLiteral("message"), kit::xmpp::ns::client);
    message.setAttribute(QStringLiteral("type"), QStringLiteral("chat"));
    message.setAttribute(QStringLiteral("from"), QStringLiteral("%1@%2").arg(fromUser, ChatConfig::chatHost()));
    message.setAttribute(QStringLiteral("to"), QStringLiteral("%1@%2").arg(toUser, ChatConfig::chatHost()));
    message.addTextChild(QStringLiteral("body"), text);
    message.addTextChild(QStringLiteral("thread"), QStringLiteral("sdscF3"));
    message.addChild(Element(QStringLiteral("properties"), ChatConfig::messagePropertiesNamespace()));
    // Both go into the message itself, beside the "properties" element and not inside it; the
    // reading side looks only at the direct children.
    message.addTextChild(QStringLiteral("name"), QStringLiteral("immessage.time"));
    message.addTextChild(QStringLiteral("value"), time).setAttribute(QStringLiteral("type"), QStringLiteral("string"));
    return message;
}

// For a stanza from chatMessageStanza() the children are body, thread, properties, name and value:
// the match comes at index 3 and the text of index 4 is returned. A null text means that no send
// time was found.
QString QVXMPPManager::sendTimeOfMessage(const Element& message)
{
    const std::vector<Element>& children = message.children();
    // Written as i + 1 < size because size() is unsigned: with no children, size() - 1 would wrap
    // around to a huge number.
    for (size_t i = 0; i + 1 < children.size(); ++i)
        if (children[i].name() == QLatin1String("name") && children[i].text() == QLatin1String("immessage.time") &&
            children[i + 1].name() == QLatin1String("value"))
            return children[i + 1].text();
    return QString();
}

// Turns a stanza into the record form of the history, with both addresses reduced to user names
// and the last of the three numbers, the status, set to 1 for unread. The time is the caller's to
// supply.
IMmessage QVXMPPManager::incomingRecord(const Element& message, const QString& time)
{
    const Element* body = message.findChild(QStringLiteral("body"));
    // Empty but not null, so the history stores '' in these columns and not NULL.
    const QString empty = QStringLiteral("");
    return IMmessage(
        body ? body->text() : QString(), empty, empty, userOfAddress(message.attribute(QStringLiteral("from"))),
        userOfAddress(message.attribute(QStringLiteral("to"))), time, 3, 1, 1, empty, empty, empty, empty, empty);
}

// Adds up three stored counters that have nothing to do with chat messages but share the icon's
// badge with them.
int QVXMPPManager::housekeeperBadge()
{
    return static_cast<int>(UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_DELEGATION_KEY) +
                            UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_ASSISTANT_KEY) +
                            UserDefaults::readInteger(UserDefaultKey::SEARCH_HOUSE_REAPACKET_KEY));
}

// The icon shows one number, so setting the chat count alone would wipe out the other counters.
// With 4 from housekeeperBadge() and 2 unread messages it shows 6; a negative unread count is
// taken as 0 and leaves 4.
void QVXMPPManager::setBadgeAfterChatRead(int unreadChatMessages)
{
    kit::Application::shared().setApplicationIconBadgeNumber(housekeeperBadge() + std::max(unreadChatMessages, 0));
}

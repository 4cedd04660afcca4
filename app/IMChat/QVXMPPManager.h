#pragma once

#include "IMChat/ChatUnavailable.h"
#include "IMmessage.h"

#include "kit/ui/Alert.h"
#include "kit/xmpp/Capabilities.h"
#include "kit/xmpp/Client.h"
#include "kit/xmpp/Reconnect.h"
#include "kit/xmpp/Roster.h"
#include "kit/xmpp/Stores.h"
#include "kit/xmpp/VCard.h"

#include <QObject>

#include <memory>

class QVXMPPManager;

// Told of every incoming chat message with text (except a delayed group message), on the main
// thread.
class QVChatMesDelegate {
public:
    virtual ~QVChatMesDelegate() = default;
    virtual void getNewMessage(QVXMPPManager& sender, const kit::xmpp::Element& message)
    {
        (void)sender;
        (void)message;
    }
};

// The chat engine: the application's one XMPP stream with its modules (reconnect, roster,
// vCard, vCard avatar, capabilities), signed in as the stored user. One per process, made and
// connected on first use. It follows the account: login() connects the signed-in user (and
// leaves a stream of an earlier account first), logout() ends the stream, so no account's
// messages reach another's history.
class QVXMPPManager : public QObject, public kit::AlertDelegate {
    Q_OBJECT

public:
    static QVXMPPManager& sharedInstance();
    // Drops the engine (tests; the next sharedInstance makes a new one).
    static void teardownSharedInstance();
    // Whether the engine has been made in this run.
    static bool hasSharedInstance();
    // The signed-in account's user name (its sign-in record's, whichever name or phone number was
    // typed; else the stored one) while its credentials are kept; empty once signed out (when the
    // name stays only to fill the sign-in screen): the chat's "me".
    static QString signedInUserName();
    ~QVXMPPManager() override;

    // Not retained.
    void setChatDelegate(const std::weak_ptr<QVChatMesDelegate>& delegate) { chatDelegate_ = delegate; }
    std::shared_ptr<QVChatMesDelegate> chatDelegate() const { return chatDelegate_.lock(); }

    // Connects with the stored credentials unless the stream already carries that account.
    void login();
    // Ends the stream (an unavailable presence first) whenever one is open or opening.
    void logout();
    bool isLogined() const { return isLogined_; }
    void setIsLogined(bool logined) { isLogined_ = logined; }

    void setupStream();
    bool connect();
    void disconnect();
    void goOnline();
    void goOffline();
    // Stops the modules and the stream for good (the engine stays, unconnected).
    void teardownStream();

    // Why the stream cannot take a message now, as far as the engine knows.
    ChatUnavailable unavailable() const;

    bool isXmppConnected() const { return isXmppConnected_; }
    qint32 newMessageCount() const { return newMessageCount_; }
    const QString& password() const { return password_; }

    kit::xmpp::Client& xmppStream() { return *xmppStream_; }
    kit::xmpp::Reconnect& xmppReconnect() { return *xmppReconnect_; }
    kit::xmpp::Roster& xmppRoster() { return *xmppRoster_; }
    kit::xmpp::RosterStore& xmppRosterStorage() { return *xmppRosterStorage_; }
    kit::xmpp::VCardTemp& xmppvCardTempModule() { return *xmppvCardTempModule_; }
    kit::xmpp::VCardAvatar& xmppvCardAvatarModule() { return *xmppvCardAvatarModule_; }
    kit::xmpp::Capabilities& xmppCapabilities() { return *xmppCapabilities_; }
    kit::xmpp::CapabilitiesStore& xmppCapabilitiesStorage() { return *xmppCapabilitiesStorage_; }

    void sendMessage(const QString& message, const QString& toUser);
    void addFriendSubscribe(const QString& name);
    void removeBuddy(const QString& name);

    // The one-to-one stanza the chat screen sends: type "chat", from and to as user@domain,
    // then body, the fixed thread, the empty properties element and the send time as the
    // "name"/"value" pair beside it. No id.
    static kit::xmpp::Element chatMessageStanza(const QString& fromUser, const QString& toUser, const QString& text,
                                                const QString& time);
    // The send time a message carries ("immessage.time"), or a null text.
    static QString sendTimeOfMessage(const kit::xmpp::Element& message);
    // A delayed group message, which nobody is told of.
    static bool isDroppedMessage(const kit::xmpp::Element& message);
    // The bare address cut before its first "@" (the whole bare address without one).
    static QString userOfAddress(const QString& address);
    // The history record of an incoming message received at `time`.
    static IMmessage incomingRecord(const kit::xmpp::Element& message, const QString& time);
    // The icon badge once a chat has been read: the housekeeper's three unread counters, which
    // marking a chat read must not wipe, and the chat messages still unread (of other peers).
    static int housekeeperBadge();
    static void setBadgeAfterChatRead(int unreadChatMessages = 0);

    void clickedButtonAtIndex(kit::Alert& alertView, int buttonIndex) override;

private:
    QVXMPPManager();
    void didAuthenticate();
    void didReceiveMessage(const kit::xmpp::Element& received);
    void didReceivePresence(const kit::xmpp::Element& presence);
    void didReceiveRosterPush(const kit::xmpp::Element& iq);
    void didReceiveSubscriptionRequest(const kit::xmpp::Element& presence);
    void didDisconnect(const QString& error);
    static void showAlert(const QString& title, const QString& message, const QString& cancel,
                          const QStringList& others = {}, kit::AlertDelegate* delegate = nullptr, int tag = 0);

    std::unique_ptr<kit::xmpp::Client> xmppStream_;
    std::unique_ptr<kit::xmpp::Reconnect> xmppReconnect_;
    std::unique_ptr<kit::xmpp::RosterStore> xmppRosterStorage_;
    std::unique_ptr<kit::xmpp::Roster> xmppRoster_;
    std::unique_ptr<kit::xmpp::VCardStore> vCardStorage_;
    std::unique_ptr<kit::xmpp::VCardTemp> xmppvCardTempModule_;
    std::unique_ptr<kit::xmpp::VCardAvatar> xmppvCardAvatarModule_;
    std::unique_ptr<kit::xmpp::CapabilitiesStore> xmppCapabilitiesStorage_;
    std::unique_ptr<kit::xmpp::Capabilities> xmppCapabilities_;

    std::weak_ptr<QVChatMesDelegate> chatDelegate_;
    QString password_;
    bool customCertEvaluation_ = false;
    bool isXmppConnected_ = false;
    qint32 newMessageCount_ = 0;
    bool isLogined_ = false;
    bool authRefused_ = false;  // since the last connect
    bool replaced_ = false;  // since the last connect
};

#pragma once

#include "kit/xmpp/Client.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <deque>
#include <memory>
#include <vector>

namespace SQLite {
class Database;
}

namespace kit::xmpp {
class Reconnect;
class Roster;
class RosterStore;
class VCardStore;
class VCardTemp;
}  // namespace kit::xmpp

namespace quvan::server {

// The server's side of the chat, on the XMPP server it is given (--chat): it makes the accounts
// of the users (their password is the app's password hash text, which the server has in hand
// only while a request carries it: the database keeps its salted slow hash), one at a time and in
// the background, and keeps the consultants online so that a buyer who writes gets an answer.
// The XMPP server keeps its own salted keys of the passwords (prosody's internal_hashed).
// Nothing here waits on the XMPP server: when it is away, accounts wait in the queue and the
// consultants reconnect.
class ChatService : public QObject {
    Q_OBJECT

public:
    struct Options {
        QString host;
        quint16 port = 5222;
        QString caFile;
        QString stateDirectory;  // the consultants' rosters and vCards
        double retrySeconds = 10;
    };
    ChatService(SQLite::Database& db, const Options& options);
    ~ChatService() override;

    // The demo users that still have the demo password get their accounts, and those of them
    // who are consultants go online.
    void start();
    // Makes a user's account with this password, once a run (the routes call this through
    // passwordKnown()).
    void provision(const QString& username, const QString& passwordHash);
    // The running service, told of a user's password when a request has it right (sign-up and
    // sign-in); nothing when the server has no chat.
    static void passwordKnown(const QString& username, const QString& passwordHash);

    int pendingAccounts() const { return static_cast<int>(queue_.size()) + (current_ ? 1 : 0); }
    int onlineConsultants() const;

    // What a consultant answers to a buyer's text.
    static QString answerTo(const QString& consultantName, const QString& text);

private:
    struct Consultant;
    void provisionNext();
    // The buyer's picture as a square PNG for the vCard, or nothing when the buyer has none.
    QByteArray buyerPicture(const QString& username) const;
    // `photo`: the consultant's picture path on this server (users.headimg), shown as the vCard
    // photo; without one, a disc with the name's first character.
    void startConsultant(const QString& username, const QString& passwordHash, const QString& nickname,
                         const QString& photo);
    kit::xmpp::ClientConfig config(const QString& user, const QString& password, const QString& resource) const;

    SQLite::Database& db_;
    Options options_;
    std::deque<std::pair<QString, QString>> queue_;
    QSet<QString> provisioned_;
    std::unique_ptr<kit::xmpp::Client> current_;
    std::vector<std::unique_ptr<Consultant>> consultants_;
};

}  // namespace quvan::server

#pragma once

#include "kit/xmpp/Client.h"

#include <QObject>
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
// of the users (their password is the app's password hash text), one at a time and in the
// background, and keeps the consultants online so that a buyer who writes gets an answer.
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

    // Every user of the database gets an account; the consultants go online.
    void start();
    // A user who signed up (the sign-up route calls this through signedUp()).
    void provision(const QString& username, const QString& passwordHash);
    // The running service, told of sign-ups; nothing when the server has no chat.
    static void signedUp(const QString& username, const QString& passwordHash);

    int pendingAccounts() const { return static_cast<int>(queue_.size()) + (current_ ? 1 : 0); }
    int onlineConsultants() const;

    // What a consultant answers to a buyer's text.
    static QString answerTo(const QString& consultantName, const QString& text);

private:
    struct Consultant;
    void provisionNext();
    void startConsultant(const QString& username, const QString& passwordHash, const QString& nickname);
    kit::xmpp::ClientConfig config(const QString& user, const QString& password, const QString& resource) const;

    SQLite::Database& db_;
    Options options_;
    std::deque<std::pair<QString, QString>> queue_;
    std::unique_ptr<kit::xmpp::Client> current_;
    std::vector<std::unique_ptr<Consultant>> consultants_;
};

}  // namespace quvan::server

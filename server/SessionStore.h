#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

struct Session {
    // The stored row, or 0: an anonymous caller's session is not stored until something needs
    // it (signing in, SessionStore::bindUser).
    qint64 id = 0;
    std::optional<qint64> userId;  // set while the session is signed in
    // The anonymous codes this server handed out that the request offered: signing in keeps them
    // as codes of the session it stores, as it keeps the stored codes of a session it binds.
    QStringList anonymousCodes;

    bool stored() const { return id != 0; }
};

// Sessions with rolling codes. Every reply hands out a new code of the caller's session; the
// newest codes of a session stay valid, because screens keep the code they opened with and the
// app's shared client keeps the code it was made with for the life of the process. Callers run
// each request's calls inside one transaction.
//
// A caller that is signed in nowhere leaves nothing: its replies carry anonymous codes, which are
// signed under the data folder's key (ServerKeys) instead of stored, and which the server reads
// as an anonymous caller, as it reads any code it does not know. Only a session that signs in is
// stored, keeping the anonymous codes it signed in with. One that signs out stays stored (it may
// sign in again) as an anonymous session; those are forgotten after kAnonymousIdleSeconds unused
// and beyond the kAnonymousKept most recently used, at start-up and whenever one signs out.
class SessionStore {
public:
    static constexpr int kCodesKept = 50;
    static constexpr double kAnonymousIdleSeconds = 30.0 * 24 * 3600;
    static constexpr int kAnonymousKept = 2000;

    explicit SessionStore(SQLite::Database& db);

    // The session of the newest stored code among the offered ones; with none known, an anonymous
    // session that is not stored.
    Session resolve(const QStringList& offeredCodes);
    // A new code for the session: for a stored one, kept (the oldest codes beyond the kept number
    // stop working); for one not stored, an anonymous code.
    QString issueCode(const Session& session);
    // Signs the session in as `userId`, storing it first when it is not (and setting its id), or
    // signs it out.
    void bindUser(Session& session, std::optional<qint64> userId);
    // Forgets the anonymous sessions unused for the given time and all but the `kept` most
    // recently used (signed-in ones are kept); answers how many.
    int pruneAnonymous(double idleSeconds = kAnonymousIdleSeconds, int kept = kAnonymousKept);

    // Whether `code` is an anonymous code handed out under this data folder's key.
    bool isAnonymousCode(const QString& code);

private:
    static QString randomCode(int length);
    QString anonymousSignature(const QString& nonce);

    SQLite::Database& db_;
    QByteArray key_;  // the anonymous codes' key, read on first use
};

}  // namespace quvan::server

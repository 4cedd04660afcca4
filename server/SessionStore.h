#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

struct Session {
    qint64 id = 0;
    std::optional<qint64> userId;  // set while the session is signed in
    bool isNew = false;  // no offered code was known: the session started with this request
};

// Sessions with rolling codes. Every reply hands out a new code of the caller's session; the
// newest codes of a session stay valid, because screens keep the code they opened with and the
// app's shared client keeps the code it was made with for the life of the process. Callers run
// each request's calls inside one transaction.
class SessionStore {
public:
    static constexpr int kCodesKept = 50;

    explicit SessionStore(SQLite::Database& db);

    // The session of the newest known code among the offered ones; an unknown or missing code
    // starts a new anonymous session.
    Session resolve(const QStringList& offeredCodes);
    // A new code for the session; the oldest codes beyond the kept number stop working.
    QString issueCode(qint64 sessionId);
    void bindUser(qint64 sessionId, std::optional<qint64> userId);
    // Forgets anonymous sessions unused for the given time (signed-in ones are kept).
    int pruneAnonymous(double idleSeconds);

private:
    static QString newCode();
    SQLite::Database& db_;
};

}  // namespace quvan::server

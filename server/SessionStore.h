#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

struct Session {
    // The stored row, or 0: an anonymous caller's session is not stored until it signs in.
    qint64 id = 0;
    // The app that holds the session, as the server tells it apart (0 until a session of it is
    // stored): a sign-in starts a new session, on the device of the session it came from.
    qint64 device = 0;
    std::optional<qint64> userId;  // set while the session is signed in
    // The address the request comes from (AttemptLimits::addressOf), kept with a stored session.
    QString address;
    // Set by a sign-in: the code the reply hands out is the one the app keeps for its web pages,
    // so it stays valid as long as the session, beyond the rolling codes.
    bool pinNextCode = false;

    bool stored() const { return id != 0; }
};

// Sessions with rolling codes. Every reply hands out a new code of the caller's session; the
// newest codes of a session stay valid, because screens keep the code they opened with. Callers
// run each request's calls inside one transaction.
//
// A caller that is signed in nowhere leaves nothing: its replies carry random codes that are
// stored nowhere, which the server reads as an anonymous caller, as it reads any code it does not
// know. Only what a caller proves stores its session: a sign-in, or a phone's code (keep()).
//
// A sign-in starts a new stored session with codes of its own and ends the session it came from:
// no code the caller offered (which someone else may know) reads the account. The new session is
// on the same device as the one it ended, so that attempt limits still know the owner's phone
// (AttemptLimits). A session signed out stays stored (its device may sign in again) as an
// anonymous session.
//
// A session unused for kIdleSeconds is over: from that moment none of its codes reads anything,
// and a use does not bring it back (find() is the one place that says so). Its row goes later,
// at start-up and at every sign-in and sign-out. An account keeps its kSignedInPerAccount most
// recently used sessions (each sign-in prunes its account). The anonymous ones whose device is
// known to an account (AttemptLimits) are kept as long as they are used, as that standing is the
// owner's way past a guesser's waits, and there are only as many as the accounts know devices.
// The other anonymous ones are kept kAnonymousPerAddress to an address (the one each was last used
// from) and kAnonymousKept in all, the most recently used: one address's churn of sign-ins and
// sign-outs pushes out only its own.
class SessionStore {
public:
    static constexpr int kCodesKept = 50;
    static constexpr double kIdleSeconds = 30.0 * 24 * 3600;
    static constexpr int kAnonymousKept = 2000;
    // The phones behind one router or office network that signed out and have no standing.
    static constexpr int kAnonymousPerAddress = 50;
    // A person's phones and tablets, and a few browsers: beyond that the least recently used go.
    static constexpr int kSignedInPerAccount = 10;

    explicit SessionStore(SQLite::Database& db);

    // The session of the newest stored code among the offered ones, used now from `address`; with
    // none known, an anonymous session that is not stored.
    Session resolve(const QStringList& offeredCodes, const QString& address);
    // The user the offered codes' session is signed in as, read without using the session: for
    // the web pages, which show their viewer's marks.
    static std::optional<qint64> signedInUser(SQLite::Database& db, const QStringList& offeredCodes);
    // A new code for the session: for a stored one, kept (the oldest codes beyond the kept number
    // stop working, never the pinned one); for one not stored, an anonymous code.
    QString issueCode(Session& session);
    // Signs `userId` in on a new session, which `session` becomes; the stored session it was ends
    // with its codes.
    void signIn(Session& session, qint64 userId);
    // Stores the session of an anonymous caller that is not stored yet, as a device of its own, so
    // that what it has just proved (a phone's code) stays with the app that holds it.
    void keep(Session& session);
    // Signs the session out; it stays stored, anonymous.
    void signOut(Session& session);
    // Signs out every session of `userId` but the one `keep` (0: every one).
    void signOutOthers(qint64 userId, qint64 keep);
    // Forgets the sessions unused for `idleSeconds`, the anonymous ones without standing beyond
    // the `kept` most recently used and each account's beyond kSignedInPerAccount; answers how
    // many.
    int prune(double idleSeconds = kIdleSeconds, int kept = kAnonymousKept);

private:
    struct Found {
        qint64 code = -1;  // the newest offered code's row
        qint64 id = 0;
        qint64 device = 0;
        std::optional<qint64> userId;
    };
    static Found find(SQLite::Database& db, const QStringList& offeredCodes);
    static QString randomCode(int length);
    // Stores `session` anew, signed in as `userId` or anonymous, on its device or, for an app's
    // first stored session, on a device it names.
    void insert(Session& session, std::optional<qint64> userId);
    void pruneAccount(qint64 userId);
    // Forgets the anonymous sessions without standing beyond the `kept` most recently used, of
    // `address` or of all; answers how many.
    int pruneAnonymous(const std::optional<QString>& address, int kept);
    int pruneIdle(double idleSeconds);

    SQLite::Database& db_;
};

}  // namespace quvan::server

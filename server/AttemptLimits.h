#pragma once

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

class ApiRequest;
struct ApiCall;

// Limits on guessing that hold a guesser back without locking the owner out. Wrong passwords,
// pay passwords and verification codes are counted per account (for a code: the phone number or
// mailbox it went to).
//
// Passwords and codes: the wait falls on the source that guesses.
// - Per account and source (the address a request comes from, or a device known to the account,
//   see below): past a few free failures every further one makes that source wait before its
//   next attempt at that account: a minute, twice as long each time, at most a quarter of an
//   hour. Other sources are not held back by it.
// - Per account over all sources, with more free failures (passwords only): every wrong password
//   counts, but the wait falls only on sources not known to the account. A known source (an
//   address that signed in to the account, a device that did, a session signed in to it) is
//   still checked, so a stranger's guesses keep no owner out; its own failures still make it
//   wait. A known device is counted as itself, not as its address: the owner's phone is not held
//   back by a guesser sharing its network. An owner on a new phone and network gets in by the
//   phone's code, which resets the password (codes have no account-wide wait: a code dies after a
//   few tries and a phone gets few a day, VerificationCodes).
// - Per address over many accounts (guessing one common password at account after account),
//   since many honest people may share one address: past its free failures, once they fell on
//   several accounts, known names or not, the address waits before its next attempt at any
//   account, but for a device known to that account.
//
// Pay passwords: counted per account, whatever session, device or address sends them, since only
// someone signed in to the account can send one at all. A few wrong in a row hold every pay
// password of the account back for a day (what moves money waits); a right one in between starts
// the count again, and setting a new pay password with the phone's (or the proved mailbox's) code
// ends the hold.
//
// While a source waits, its attempts are refused unchecked with a message that says how long.
// The same wrong text sent again counts once (an app still sending an old password is not
// guessing); the texts are kept as digests under a key that lives only in the process's memory
// (PasswordHash::keyedDigest), so after a restart a repeated text counts once more. A count is
// forgotten a day after its last failure (a pay password's hold is that day). A success (the
// caller says which successes do: a sign-in, not every request that carries the credentials)
// clears the account's count and the succeeding source's, never another source's, and makes the
// address and the device known sources of the account for half a year. An account keeps its
// newest known sources, and learns only a few new devices a day, so that a run of sign-ins by
// whoever has the password pushes none of the owner's out.
//
// Standing ends as the owner takes the account back. A device that proved the account's phone by
// a code (registered, reset the password or the pay password with it) is the phone's own
// (Standing::Proved): it is kept before any other source, learned whatever the day's count, and
// keeps the last of the phone's codes for itself (VerificationCodes). A password reset by the
// phone's code ends the standing of every source but the device and address that made it; a
// password changed with the old one ends the standing of every source the password taught, but
// for the changer's own and the devices that proved the phone.
//
// Everything is kept in SQLite (attempt_counts, attempt_spread, known_sources), so a restart
// keeps the waits and the known sources; rows are bounded and pruned as they age, on the
// server's clock (ServerTime), so tests move the clock instead of waiting. The test hooks'
// reset clears them.
class AttemptLimits {
public:
    enum class Kind { Password, PayPassword, Code };

    // Where an attempt comes from: the address (addressOf), the device of the session the request
    // carries (0 for none stored), and the user that session is signed in as.
    struct Source {
        QString address;
        qint64 device = 0;
        std::optional<qint64> signedInAs;
    };

    static constexpr int kFreeForSource = 5;
    // Pay passwords in a row: a person's typos, never enough to guess six digits.
    static constexpr int kFreePayPasswords = 5;
    static constexpr double kPayPasswordHoldSeconds = 86'400;
    static constexpr int kFreeCodesForSource = 10;  // two codes' worth: a code dies after five anyway
    // Over all sources: four sources' worth, so that the owner's own typos on two devices never
    // make it wait.
    static constexpr int kFreeForAccount = 20;
    static constexpr int kFreeForAddress = 20;  // many people may share one address
    // The accounts an address's failures must fall on before it waits: fewer is one person's
    // guessing, which the per-source limits hold back.
    static constexpr int kSpreadForAddress = 4;
    static constexpr double kFirstWaitSeconds = 60;
    static constexpr double kLongestWaitSeconds = 900;
    static constexpr double kForgetSeconds = 86'400;
    // How long a source that signed in stays known, and how many an account keeps (the newest):
    // a person's phones, home and office, and the networks a phone roams over.
    static constexpr double kKnownSeconds = 183 * 86'400.0;
    static constexpr int kKnownPerAccount = 20;
    // New addresses, and new devices, an account learns a day: a new phone, a reinstall, a trip;
    // the rest of a run of sign-ins passes unremembered.
    static constexpr int kNewSourcesPerDay = 3;
    // The start of a device's source key ("device:<sessions.device>"), which SessionStore reads too.
    static constexpr const char* kDeviceSourcePrefix = "device:";

    // What a source is to an account, least first: nobody it knows; an address or device that
    // signed in to it, or a session signed in to it; a device that proved its phone by a code.
    enum class Standing { Stranger = 0, Known = 1, Proved = 2 };

    // The keys of what is counted: an account by its id; a name that no account has by itself, so
    // that guessing at it answers as at an account; the phone number or mailbox of a code.
    static QString forUser(qint64 userid);
    static QString forLogin(const QString& login);
    static QString forTarget(const QString& target);
    // The address a request comes from, as counted: an IPv4 address, or an IPv6 address's /64
    // network (one machine often holds a whole one).
    static QString addressOf(const ApiRequest& request);
    // The request's address and its session.
    static Source sourceOf(const ApiCall& call);
    static Standing standingOf(SQLite::Database& db, const QString& account, const Source& source);
    // The source proved the account's phone by a code: its device becomes the phone's own to the
    // account, however many devices the account learned today.
    static void provedPhone(SQLite::Database& db, const QString& account, const Source& source);
    // Ends the standing of every source of the account but the device and address of `source`;
    // with `keepProved`, the devices that proved the phone keep theirs.
    static void forgetOthers(SQLite::Database& db, const QString& account, const Source& source, bool keepProved);

    // A password or pay password `sent` for `account` against its stored string (empty when no
    // account has the name): nothing when right, else the refusal: `wrong`, or, while the source
    // waits, how long. A text not in the app's form is refused as wrong and not counted: the app
    // never sends one.
    static std::optional<QString> check(SQLite::Database& db, Kind kind, const QString& account, const Source& source,
                                        const QString& sent, const QString& stored, const QString& wrong);

    // The same in parts, for codes. The refusal while the source waits for this account.
    static std::optional<QString> waiting(SQLite::Database& db, Kind kind, const QString& account,
                                          const Source& source);
    // Counts a wrong `guess`; the refusal that tells the wait when this failure starts one.
    static std::optional<QString> failed(SQLite::Database& db, Kind kind, const QString& account, const Source& source,
                                         const QString& guess);
    static void succeeded(SQLite::Database& db, Kind kind, const QString& account, const Source& source);

    static void clear(SQLite::Database& db);
};

}  // namespace quvan::server

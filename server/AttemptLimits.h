#pragma once

#include <QString>

#include <optional>

namespace quvan::server {

class ApiRequest;

// Limits on guessing. Wrong passwords, pay passwords and verification codes are counted per
// account (for a code: the phone number or mailbox it went to) and per address the requests come
// from. Past a few free failures every further one makes the account wait before its next attempt
// of that kind: a minute, twice as long each time, at most a quarter of an hour. While it waits,
// attempts are refused unchecked with a message that says how long.
//
// An address waits too, but only for failures spread over many accounts (guessing one common
// password at account after account), since many honest people may share one address. Its wait
// holds back only the accounts its failures fell on: an attempt at another account from there is
// still checked, and a right text passes, so that a sprayer on the same network locks out none
// of its neighbours; a wrong one is counted and answered with the wait, and that account gets no
// further checked attempt from the address until the wait is over.
//
// The same wrong text sent again for an account counts once (an app still sending an old password
// is not guessing). A count is forgotten a day after its last failure; a success clears the
// account's count (the caller says which successes do: a sign-in, not every request that carries
// the credentials), never the address's. The counts are kept in memory on the server's clock
// (ServerTime), so tests move the clock instead of waiting; the test hooks' reset clears them.
class AttemptLimits {
public:
    enum class Kind { Password, PayPassword, Code };

    static constexpr int kFreeForAccount = 5;
    static constexpr int kFreeCodesForAccount = 10;  // two codes' worth: a code dies after five anyway
    static constexpr int kFreeForAddress = 20;  // many people may share one address
    // The accounts an address's failures must fall on before it waits: fewer is one person's
    // guessing, which the accounts' own limits hold back.
    static constexpr int kSpreadForAddress = 4;
    static constexpr double kFirstWaitSeconds = 60;
    static constexpr double kLongestWaitSeconds = 900;
    static constexpr double kForgetSeconds = 86'400;

    // The keys of what is counted: an account by its id; a name that no account has by itself, so
    // that guessing at it answers as at an account; the phone number or mailbox of a code.
    static QString forUser(qint64 userid);
    static QString forLogin(const QString& login);
    static QString forTarget(const QString& target);
    // The address a request comes from, as counted: an IPv4 address, or an IPv6 address's /64
    // network (one machine often holds a whole one).
    static QString addressOf(const ApiRequest& request);

    // A password or pay password `sent` for `account` against its stored string (empty when no
    // account has the name): nothing when right, else the refusal: `wrong`, or, while the account
    // or the address waits, how long. A text already found right for the account passes even
    // then (PasswordHash::remembered): the wait stops guesses, not the account's owner. A text
    // not in the app's form is refused as wrong and not counted: the app never sends one.
    static std::optional<QString> check(Kind kind, const QString& account, const QString& address, const QString& sent,
                                        const QString& stored, const QString& wrong);

    // The same in parts, for codes. The refusal while the account waits, or while the address
    // waits and its failures fell on this account.
    static std::optional<QString> waiting(Kind kind, const QString& account, const QString& address);
    // Counts a wrong `guess`; the refusal that tells the wait when this failure starts one.
    static std::optional<QString> failed(Kind kind, const QString& account, const QString& address,
                                         const QString& guess);
    static void succeeded(Kind kind, const QString& account);

    static void clear();
};

}  // namespace quvan::server

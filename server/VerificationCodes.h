#pragma once

#include "AttemptLimits.h"
#include "MessageOutbox.h"

#include <QString>

#include <optional>

namespace SQLite {
class Database;
}

namespace quvan::server {

// Six-digit codes sent by text message or e-mail to prove that the user holds a phone number or
// a mailbox. A code serves one purpose for one address (and, when issued for an account, that
// account only); only the newest code of a purpose and address counts; it works once, for ten
// minutes and five tries. A new code for the same purpose and address waits a minute, and a
// phone number or mailbox gets so many codes a day, whoever asks: nobody floods someone else's
// phone. Nor does anybody spend that ceiling for its owner. Of an account's codes a day, the
// requesters it does not know (AttemptLimits::standingOf) get a few from each address and
// together leave a reserve to the account's own; and those it knows by the password alone (a
// signed-in session, an address or device that signed in) leave the last few to the devices that
// proved its phone by a code, so that whoever holds the phone can still recover the account or
// end a pay-password hold the same day from its own device. Wrong codes also count towards the
// attempt limits (AttemptLimits) of the phone number or mailbox and of the source the requests
// come from, across codes. A code is forgotten a day after it was sent.
class VerificationCodes {
public:
    static constexpr double kValidSeconds = 600;
    static constexpr double kResendSeconds = 60;
    static constexpr int kMaxAttempts = 5;
    // A person asks for a code or two in a day, a few more when a message is slow to come.
    static constexpr int kMostPerDay = 10;
    // Of those, what an address that is not the account's own may have for one phone or mailbox,
    // and what the account's own keep for themselves; and the day's last, which only the devices
    // that proved the phone get: a code to recover the account and one to end a pay-password hold.
    static constexpr int kMostPerStranger = 3;
    static constexpr int kOwnersReserve = 4;
    static constexpr int kPhonesReserve = 2;
    static constexpr double kDaySeconds = 86'400;

    // Purposes.
    static constexpr const char* kRegister = "register";
    static constexpr const char* kPasswordReset = "password";
    static constexpr const char* kBindEmail = "bindemail";
    static constexpr const char* kPayPassword = "safepassword";
    static constexpr const char* kPayPasswordByMail = "safepasswordmail";

    // Sends a new code, asked for from `source` (AttemptLimits::sourceOf) of `standing` with the
    // account; nothing, or the refusal's message. A code for a number that has no account
    // (registration) has no owner to keep a reserve for.
    static std::optional<QString> issue(SQLite::Database& db, MessageOutbox::Channel channel, const QString& target,
                                        const QString& purpose, std::optional<qint64> userid,
                                        const AttemptLimits::Source& source, AttemptLimits::Standing standing);
    // Checks a code the user typed, sent from `source` (AttemptLimits::sourceOf), and, when it
    // is right, uses it up; nothing, or the refusal's message. A wrong code counts as a try.
    static std::optional<QString> redeem(SQLite::Database& db, const QString& target, const QString& purpose,
                                         const QString& code, std::optional<qint64> userid,
                                         const AttemptLimits::Source& source);
};

}  // namespace quvan::server

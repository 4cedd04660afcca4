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
// phone. Nor does anybody spend that ceiling for its owner: a requester that is not the
// account's own (a session signed in to it, or an address or device that signed in to it,
// AttemptLimits::isKnown) gets a few of them from its address, and all such requesters together
// leave the owner a reserve. Wrong codes also count towards the attempt limits (AttemptLimits) of
// the phone number or mailbox and of the source the requests come from, across codes. A code is
// forgotten a day after it was sent.
class VerificationCodes {
public:
    static constexpr double kValidSeconds = 600;
    static constexpr double kResendSeconds = 60;
    static constexpr int kMaxAttempts = 5;
    // A person asks for a code or two in a day, a few more when a message is slow to come.
    static constexpr int kMostPerDay = 10;
    // Of those, what an address that is not the account's own may have for one phone or mailbox,
    // and what the account's own keep for themselves.
    static constexpr int kMostPerStranger = 3;
    static constexpr int kOwnersReserve = 4;
    static constexpr double kDaySeconds = 86'400;

    // Purposes.
    static constexpr const char* kRegister = "register";
    static constexpr const char* kPasswordReset = "password";
    static constexpr const char* kBindEmail = "bindemail";
    static constexpr const char* kPayPassword = "safepassword";
    static constexpr const char* kPayPasswordByMail = "safepasswordmail";

    // Sends a new code, asked for from `source` (AttemptLimits::sourceOf), by the account's own
    // (`owner`) or not; nothing, or the refusal's message. A code for a number that has no
    // account (registration) has no owner to keep a reserve for.
    static std::optional<QString> issue(SQLite::Database& db, MessageOutbox::Channel channel, const QString& target,
                                        const QString& purpose, std::optional<qint64> userid,
                                        const AttemptLimits::Source& source, bool owner);
    // Checks a code the user typed, sent from `source` (AttemptLimits::sourceOf), and, when it
    // is right, uses it up; nothing, or the refusal's message. A wrong code counts as a try.
    static std::optional<QString> redeem(SQLite::Database& db, const QString& target, const QString& purpose,
                                         const QString& code, std::optional<qint64> userid,
                                         const AttemptLimits::Source& source);
};

}  // namespace quvan::server

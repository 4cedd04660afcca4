#pragma once

#include "ApiOutcome.h"

#include <QString>

#include <optional>

namespace quvan::server {

struct ApiCall;

// The account a request acts for, and the rules for what users type into account forms.
class AccountAccess {
public:
    // The app sends the stored user name (or phone number) and password hash with most account
    // requests, and they name the account even when the session has moved on; a request without
    // them acts for the user its session is signed in as. Credentials that do not match refuse
    // the request rather than fall back to the session; they count as wrong passwords
    // (AttemptLimits), so any endpoint guesses no faster than the sign-in.
    static std::optional<qint64> caller(ApiCall& call, ApiOutcome* refusal);

    // The pay password (`safepassword`, the app's hash) of `userid`, as every request that moves
    // money or changes where it goes must carry it: a session alone does not. Checked through
    // AttemptLimits, so that these requests guess no faster than the pay-password check; a right
    // one clears the account's count. Ends the route with the refusal when it is missing or wrong,
    // or when the account has none, before anything is changed.
    static void requirePayPassword(ApiCall& call, qint64 userid);

    // A mainland mobile number: 11 digits starting with 13 to 19.
    static bool isMobile(const QString& text);
    static bool isEmail(const QString& text);
    // The app's password hash: 32 hexadecimal digits.
    static bool isPasswordHash(const QString& text);
    // An 18-character resident identity number with a valid birth date and check digit.
    static bool isIdentityNumber(const QString& text);
};

}  // namespace quvan::server

#pragma once

#include "Network/QVReplyCheck.h"
#include "kit/foundation/Value.h"

#include <QString>

#include <functional>

// The signed-in account as the device keeps it, and the one way to leave it. Every sign-out
// button (settings, personal settings) calls signOut(), so what a sign-out clears is decided here:
// the next user who signs in on the device finds nothing of the last one but the user name,
// which the sign-in screen offers again.
class AccountSession {
public:
    enum class SignOutOutcome {
        SignedOut,  // the server ended the session (or there was no complete account to end)
        Refused,  // the server said no; `message` is its text; the account stays
        Failed,  // no answer; the account stays
    };
    using SignOutDone = std::function<void(SignOutOutcome outcome, const QString& message)>;

    // Posts "user/loginout" with the stored account. When the server accepts, the account is
    // forgotten (forgetAccount) before `done` runs. An incomplete stored account, which the
    // server could not be asked about, is forgotten at once and reported as signed out. `done`
    // runs once, on the main thread, later than this call; a screen wraps it in kit::guarded.
    static void signOut(SignOutDone done = {});
    // What a screen's sign-out button tells of what signOut reported, as the reply check tells
    // a reply: the overlay goes; no answer shows `failureText`, a refusal the server's message
    // (`failureText` without one). True only once signed out.
    static bool acceptSignOut(SignOutOutcome outcome, const QString& message, const QString& failureText);

    // What a sign-in reply's `data` must be to sign anyone in: the user record, with a user id
    // (a whole number or a text of digits). Anything else leaves the user signed out.
    static QVReplyShape signInRecord();
    // The user record as the device keeps it (the settings file): its texts capped, the nickname
    // at the length the profile allows, nothing nested.
    static kit::Value recordToKeep(const kit::Value& record);
    static constexpr qsizetype kTextLimit = 256;
    static constexpr qsizetype kPictureAddressLimit = 2048;

    // Forgets the account on this device: the password hash, the login data, the session code it
    // signed in with, the unread counters and the pay-password flag; marks it signed out, ends
    // the chat stream, and tells the app (FROM 5) and the tab dot. The user name stays, so the
    // sign-in screen is filled with it next time.
    static void forgetAccount();

    static bool isSignedIn();
    // The account's user name while its credentials are kept (QVXMPPManager::signedInUserName);
    // empty once signed out (when the name stays only to fill the sign-in screen). What the chat
    // and its history take as "me", as the chat engine signs in with the same name and password.
    static QString signedInUserName();
    // The user id the login data keeps (a number or a text, as the sign-in reply gave it), nothing
    // when none is kept. Read as it stands: whether the account is signed in is isSignedIn's to say.
    static kit::Value signedInUserId();
};

#pragma once

namespace quvan::server {

class Router;

// The account endpoints beyond signing in and out (those are UserRoutes'). Requests act for the
// account their `username` and `password` (the app's hash) name, or else for the session's user
// (AccountAccess::caller); every change answers the account's record (UserTable::record) as
// `data`. Codes go out through the outbox (VerificationCodes, MessageOutbox).
//
// Registration and recovery, by text message to the phone number:
//   "user/verification"          `tel` (not yet registered): sends a registration code
//   "user/register"              `username` (the phone number), `password`, `verification`:
//                                creates the account; data: its record
//   "user/password/verification" `tel` (registered): sends a recovery code
//   "user/password/update"       `username` (name or phone), `verification`, `password` (the new
//                                hash): sets the password
// Signed in:
//   "user/updatepsd"             `oldpassword`, `newpassword` (hashes)
//   "user/sendemailcode"         `email`: sends a code to the address to be bound
//   "user/emailadd"              `email`, `verification`: binds the address; with the pay
//                                password `safepassword` once the account has one
//   "user/setcashaccount"        `cashaccount` (an Alipay account: phone number or e-mail), with
//                                the pay password `safepassword` (AccountAccess::requirePayPassword)
//   "user/userinfo"              `userid` (the caller's own): data: the record
//   "user/update"                `nickname`, `realname`, `sex` (1 male, 0 female), `phonenum`
//                                (the bound number; it cannot be changed here), `idnumber`,
//                                `address`
//   "user/userinfoadd"           `userid`, `pushcode`, `apptype`, `device`, `version`, `gps`,
//                                `mobilebrand`, `websitecode`: keeps the push registration
//   "user/addinvitees"           `inviter` (the caller's phone), `invitees` (the invitation
//                                code: the inviting user's id or phone number), once per account
// The pay security password:
//   "user/safepassword/verifysafepsd"        `safepassword`: checks it
//   "user/safepassword/safepsdverification"  `tel` (the account's): sends a code by text message
//   "user/safepassword/sendesafepsdmailcode" `email` (the bound one): sends a code by e-mail
//   "user/safepassword/update"               `newsafepsd`, `verification` (the text-message code)
//   "user/safepassword/emailupdate"          `safepsssword`, `verification` (the e-mail code):
//                                            resets a pay password, never sets the first
//   "user/updatesafepsd"                     `oldsafepsd`, `newsafepsd`
class AccountRoutes {
public:
    static void install(Router& router);
};

}  // namespace quvan::server
